#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "persistence/SceneSingleton.h"
#include "screens/ProgressionBalloon.h"

namespace game {

// The little 3D scene of the world page: the player's character dances on a floating
// platform that a cluster of balloons holds up on a line. Each won level adds
// balloons; a finished world sends the platform away upwards.
class ProgressionRender : public engine::Behaviour<ProgressionRender, SceneSingleton<ProgressionRender>> {
public:
    static constexpr int kWorldCount = 5;
    static constexpr int kLevelsPerWorld = 5;

    engine::Ref<engine::Object> wrapper;
    engine::Ref<engine::Object> platform;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Object> topPoint;
    engine::Ref<engine::Object> bottomPoint;
    std::vector<engine::Ref<ProgressionBalloon>> balloons;
    engine::Ref<engine::Animator> playerAnimator;
    std::vector<engine::Ref<engine::Object>> bgs;
    engine::Ref<engine::Material> bgColorMat;
    std::vector<glm::vec4> bgColors;
    glm::vec3 topPointDefaultLocalPos{0.0f};
    glm::vec3 platformDefaultLocalPos{0.0f};

    void Awake() override;
    void Update() override;

    void Initialize();
    void AddBalloons(int amount);
    void AnimateFly();

    // Which of the five backdrops a level counter shows.
    static int WorldIndex(int levelTotal);
    int VisibleBalloonCount() const;
};

} // namespace game
