#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AB52_FlyTrigger;

// The button on the run-up's floor: the player stepping on it launches the flight.
class FinishFlyButton : public engine::Behaviour<FinishFlyButton> {
public:
    engine::Ref<AB52_FlyTrigger> finishFlyTrigger;
    // The cap that sinks when the button is pressed (may be empty).
    engine::Ref<engine::Transform> cap;
    // The sign over the button, taken down once pressed so it does not hide the launch.
    engine::Ref<engine::Object> sign;

    bool Activated() const { return activated_; }

    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool activated_ = false;
};

} // namespace game
