/*
 * Animates a material's named colour, or its alpha alone, through getter and setter callbacks
 * given to Tweens::To.
 */
#include "engine/render/RenderTweens.h"

#include <string>

#include "engine/render/Material.h"

namespace engine {

// Both callbacks own a copy of the property name, because they outlive this call and the caller's
// string_view may not.
Tweener<glm::vec4> RenderTweens::Color(Material* m, std::string_view property, const glm::vec4& to, float duration) {
    return Tweens::To(
        m, [m, p = std::string(property)] { return m->GetColor(p); },
        [m, p = std::string(property)](const glm::vec4& v) { m->SetColor(p, v); }, to, duration);
}

Tweener<float> RenderTweens::Fade(Material* m, std::string_view property, float alphaTo, float duration) {
    return Tweens::To(
        m, [m, p = std::string(property)] { return m->GetColor(p).a; },
        [m, p = std::string(property)](float a) {
            glm::vec4 c = m->GetColor(p);
            c.a = a;
            m->SetColor(p, c);
        },
        alphaTo, duration);
}

} // namespace engine
