#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Spinning, bobbing and pulsing gems and pickups.
class GemAnimation : public engine::Behaviour<GemAnimation> {
public:
    bool isAnimated = true, isRotating = false, isFloating = false, isScaling = false;
    glm::vec3 rotationAngle{0, 1, 0};
    float rotationSpeed = 90;
    float floatSpeed = 0.01f, floatRate = 1.0f;
    bool goingUp = true;
    float floatTimer = 0;
    glm::vec3 startScale{1.0f}, endScale{1.2f};
    float scaleSpeed = 2.0f, scaleRate = 1.0f;
    bool scalingUp = true;
    float scaleTimer = 0;

    void Update() override;
};

// A planet of the backdrop turning at a random speed.
class PlanetRotator : public engine::Behaviour<PlanetRotator> {
public:
    glm::vec3 speed{0.0f};
    void Awake() override;
    void Update() override;
};

// A glow turning at a fixed speed (degrees per second).
class GlowRotator : public engine::Behaviour<GlowRotator> {
public:
    glm::vec3 speed{0.0f, 0.0f, 30.0f};
    void Update() override;
};

} // namespace game
