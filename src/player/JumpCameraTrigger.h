#pragma once
#include "engine/core/Component.h"

namespace game {

// Before the sky finish's launch: shows the finish panel, turns the balloon for the
// flight, ends touch-driven flying and cuts to the jump camera.
class JumpCameraTrigger : public engine::Behaviour<JumpCameraTrigger> {
public:
    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
