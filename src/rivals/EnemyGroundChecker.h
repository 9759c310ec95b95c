#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "engine/events/Hook.h"
#include "engine/physics/Physics.h"

namespace game {

class EnemyController;

// A rival's ground sensor: the player's probe along the rival's own up, reporting
// to this rival alone, so two rivals never hear each other land.
class EnemyGroundChecker : public engine::Behaviour<EnemyGroundChecker> {
public:
    EnemyGroundChecker() = default;
    // A copied sensor (a cloned racer) starts with no listeners of its own.
    EnemyGroundChecker(const EnemyGroundChecker& other)
        : Behaviour(other), IsGrounded(other.IsGrounded), enemyController(other.enemyController),
          m_Results(other.m_Results) {}
    EnemyGroundChecker& operator=(const EnemyGroundChecker&) = delete;

    engine::Hook<> OnGrounded;
    engine::Hook<> OnLeavingGround;
    bool IsGrounded = false;
    engine::Ref<EnemyController> enemyController;
    std::array<engine::RaycastHit, 5> m_Results{};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Probe();

private:
    void OnLevelLoaded();
};

} // namespace game
