#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace game {

// Cycles the landing cube's material through a list of colours, blending from one to
// the next changeSpeed times a second.
class FinishCubeRainbowAnimator : public engine::Behaviour<FinishCubeRainbowAnimator> {
public:
    engine::Ref<engine::Material> rainbowCubeMaterial;
    std::vector<glm::vec4> colors;
    float changeSpeed = 1.0f;

    glm::vec4 currentColor{1.0f};
    glm::vec4 targetColor{1.0f};
    int index = 0;
    float nextColorChange = 0.0f;
    float t = 0.0f;

    void Update() override;
};

} // namespace game
