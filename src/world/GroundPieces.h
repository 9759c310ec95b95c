#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace game {

class GroundJumpTrigger;
class GroundJumpDestinationPoint;

// Dresses a stretch of road for the wide track or the normal one when it is made:
// the slab's material and width, and which rails and window decoration show.
class GroundABSelector : public engine::Behaviour<GroundABSelector> {
public:
    engine::Ref<engine::Object> mainGroundObject;
    engine::Ref<engine::MeshRenderer> mainGroundMR;
    engine::Ref<engine::Object> leftRailNormal, rightRailNormal;
    engine::Ref<engine::Object> leftRailAB, rightRailAB;
    engine::Ref<engine::Object> windowGobNormal, windowGobAB;

    static constexpr float kWideSlabWidth = 1.2f;
    static constexpr float kNormalSlabWidth = 1.0f;
    // The normal rails stand a little proud of the slab; the wide ones lie level with it.
    static constexpr float kNormalRailRise = 0.175f;

    void Awake() override;
    bool WantsTicks() const override { return false; }

    // Applies one variant; Awake applies the one the saved flag asks for.
    void Apply(bool wide);
};

// Markers for a platform-to-platform jump the game does not make; kept so level
// templates can carry them.
class Ground : public engine::Behaviour<Ground> {
public:
    engine::Ref<GroundJumpTrigger> jumpTrigger;
    engine::Ref<GroundJumpDestinationPoint> destinationPoint;
    engine::Ref<engine::Object> bodyScaler;
    bool IsNextLongJump = false;
    bool DontSpawnGems = false;
    bool WantsTicks() const override { return false; }
};

class GroundJumpTrigger : public engine::Behaviour<GroundJumpTrigger> {
public:
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<Ground> ground;
    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }
};

class GroundJumpDestinationPoint : public engine::Behaviour<GroundJumpDestinationPoint> {
public:
    bool WantsTicks() const override { return false; }
};

} // namespace game
