#pragma once

namespace engine {
class Object;
class Renderer;
class World;
} // namespace engine

namespace game {
class PlayerController;
}

namespace game::content {

// The player's racer with everything it carries: the primitive-built character, the
// balloon on its string with the count label, the effects, the sensors, and the
// gameplay cameras. Returns the controller; its track follower is the parent object,
// left active.
PlayerController* BuildPlayer(engine::World& w);

// A rival's racer: the same character and balloon, without the player's sensors
// and cameras. `body` receives its shirt renderer. Returns the racer (under its
// track follower, which is left inactive for the caller to finish).
engine::Object* BuildRivalRacer(engine::World& w, const char* trackName, const char* name, engine::Renderer** body);

} // namespace game::content
