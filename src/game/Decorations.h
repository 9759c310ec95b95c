#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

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

// A warp that keeps stretching: local scale x and y each grow by one over their time
// along the configured warp curves, then start again.
class FloatingWarpAnimation : public engine::Behaviour<FloatingWarpAnimation> {
public:
    float timeX = 1.0f;
    float timeY = 1.0f;
    void Start() override;

    engine::Tween TweenX() const { return x_; }
    engine::Tween TweenY() const { return y_; }

private:
    engine::Tween x_, y_;
};

// The "!" on a button that wants attention: a double pulse every 1.9 s.
class ExclamationMarkAnimation : public engine::Behaviour<ExclamationMarkAnimation> {
public:
    void Start() override;
    engine::Sequence Loop() const { return seq_; }

private:
    engine::Sequence seq_;
};

// The arrow over an affordable upgrade: a hop of 3 units every 1.55 s.
class IncremenatalArrow : public engine::Behaviour<IncremenatalArrow> {
public:
    void Start() override;
    engine::Sequence Loop() const { return seq_; }

private:
    engine::Sequence seq_;
};

} // namespace game
