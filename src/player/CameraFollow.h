#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

// Marks the object the gameplay cameras film around.
class CameraFollow : public engine::Behaviour<CameraFollow, SceneSingleton<CameraFollow>> {
public:
    void Awake() override { SceneSingleton<CameraFollow>::Awake(); }
    bool WantsTicks() const override { return false; }
};

} // namespace game
