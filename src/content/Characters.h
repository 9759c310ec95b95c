#pragma once

namespace engine {
class Animator;
class Material;
class Object;
class Renderer;
class Transform;
class World;
} // namespace engine

namespace game {
class EnemyController;
class PlayerController;
class SkinPreview_ActiveInactive;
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

// The character alone, for showcases such as the shop's preview: no track, physics
// or sensors. It wears the worn helmet (following every change) and its shirt
// (nullptr: the trousers' colour).
struct ShowcaseCharacter {
    engine::Object* model = nullptr; // carries the animator and the pose
    engine::Animator* animator = nullptr;
    SkinPreview_ActiveInactive* helmet = nullptr;
};
ShowcaseCharacter BuildShowcaseCharacter(engine::World& w, engine::Transform* parent, engine::Material* shirt);

// The rival input triggers level files place: "Pieces/EnemyDrag", "EnemyDragLong",
// "EnemyDragSkippable" (fires on every other encounter) and "EnemyRelease".
void RegisterRivalTriggerTemplates();

} // namespace game::content
