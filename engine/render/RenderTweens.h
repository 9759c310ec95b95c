#pragma once
// Tween shortcuts for materials. Each tween's target is the material, so
// Tweens::Kill(material) stops them and a destroyed material kills its own.
//
//     RenderTweens::Fade(material, "_Color", 0.0f, 0.5f);
//     RenderTweens::Color(material, "_Color2", {1, 0, 0, 1}, 0.3f).SetEase(Ease::Linear);
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Material;

struct RenderTweens {
    // A property the material lacks starts from the white it reads as.
    static Tweener<glm::vec4> Color(Material* m, std::string_view property, const glm::vec4& to, float duration);
    // Alpha only; the colour's other channels are left to whatever else changes them.
    static Tweener<float> Fade(Material* m, std::string_view property, float alphaTo, float duration);
};

} // namespace engine
