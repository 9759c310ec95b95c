#pragma once

namespace engine {
class Object;
class Renderer;
class World;
} // namespace engine

namespace game {
class EnemyController;
class PlayerController;
} // namespace game

namespace game::content {

// The player's racer with everything it carries: the primitive-built character, the
// balloon on its string with the count label, the effects, the sensors, and the
// gameplay cameras. Returns the controller; its track follower is the parent object,
// left active.
PlayerController* BuildPlayer(engine::World& w);

// A rival: the same character and balloon with its own pump, sensors and effects,
// and no cameras. Returns the controller; its track follower (the parent object) is
// left inactive for the caller to finish.
EnemyController* BuildRival(engine::World& w, const char* trackName, const char* name);

// The rival input triggers level files place: "Pieces/EnemyDrag", "EnemyDragLong",
// "EnemyDragSkippable" (fires on every other encounter) and "EnemyRelease".
void RegisterRivalTriggerTemplates();

} // namespace game::content
