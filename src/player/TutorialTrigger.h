#pragma once
#include "engine/core/Component.h"

namespace game {

// On the very first level, the first time the player passes it, stops the
// character until the player touches the screen.
class TutorialTrigger : public engine::Behaviour<TutorialTrigger> {
public:
    bool Activated = false;
    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
