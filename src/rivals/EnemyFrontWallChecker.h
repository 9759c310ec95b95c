#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace game {

class EnemyController;

// A rival's wall sensor: the player's short ray ahead, along the rival's forward.
class EnemyFrontWallChecker : public engine::Behaviour<EnemyFrontWallChecker> {
public:
    engine::Ref<EnemyController> enemyController;
    std::array<engine::RaycastHit, 5> m_Results{};

    void Update() override;
    // One probe; true when a wall was reported to the rival.
    bool Probe();
};

} // namespace game
