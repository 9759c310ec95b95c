#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Where the player's two finish cameras stand for this finish: the entrance camera
// films the run-up from the side, the jump camera the flight from below and behind.
// Applied whenever the finish comes on, so each finish frames its own layout.
class SkyFinishCameras : public engine::Behaviour<SkyFinishCameras> {
public:
    glm::vec3 entranceFollowOffset{0.0f};
    glm::vec3 entranceLookOffset{0.0f};
    glm::vec3 jumpFollowOffset{0.0f};
    glm::vec3 jumpLookOffset{0.0f};
    float jumpFieldOfView = 60.0f;

    bool WantsTicks() const override { return false; }
    void OnEnable() override;
};

} // namespace game
