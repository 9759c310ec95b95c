#pragma once
#include <array>

#include "engine/events/Hook.h"
#include "engine/physics/Physics.h"

namespace game {

// Tells the player controller when the character stands on something tagged
// "Ground" and when it leaves it, by a short ray straight down every frame.
class GroundChecker : public engine::Behaviour<GroundChecker> {
public:
    static inline engine::Hook<> OnGrounded;
    static inline engine::Hook<> OnLeavingGround;

    // The probe starts this far above the sensor, so a character sunk a little into
    // a slab still finds it.
    static constexpr float kProbeLift = 3.5f;
    static constexpr float kProbeLength = 3.8f;
    static constexpr float kProbeLengthSmall = 3.6f;

    bool IsGrounded = false;
    std::array<engine::RaycastHit, 5> m_Results{};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // One probe, as the frame runs it (tests call it directly).
    void Probe();

    // Whether the ray down from a sensor at `sensor` finds ground, "down" being
    // against `up`. The rivals' sensors probe the same way.
    static bool FindsGround(const glm::vec3& sensor, const glm::vec3& up, std::array<engine::RaycastHit, 5>& hits);

private:
    void OnLevelLoaded();
};

} // namespace game
