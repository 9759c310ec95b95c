#pragma once
#include <array>

#include "engine/physics/Physics.h"

namespace game {

// Reports a wall (anything tagged "Ground") just ahead of the character to the
// player controller, in every frame the wall is within reach.
class FrontWallChecker : public engine::Behaviour<FrontWallChecker> {
public:
    static constexpr float kReach = 0.5f;

    std::array<engine::RaycastHit, 5> m_Results{};
    // Whether the last probe found a wall (for the dump).
    bool LastProbeHitWall = false;

    void Update() override;
    // One probe; true when a wall was reported.
    bool Probe();

    // Whether a wall stands within reach ahead of `origin` along `forward`; the
    // rivals' wall sensors look the same way.
    static bool FindsWall(const glm::vec3& origin, const glm::vec3& forward, std::array<engine::RaycastHit, 5>& hits);
};

} // namespace game
