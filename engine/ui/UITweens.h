#pragma once
// Tween shortcuts for widgets. Each tween's target is the widget it animates, so
// Tweens::Kill(image) stops the image's tweens and a destroyed widget kills its own.
//
//     UITweens::AnchorPosY(rect, 250, 0.65f).SetRelative();           // up by 250
//     UITweens::Fade(text, 0.0f, 0.4f);
//     UITweens::Fade(group, 1.0f, 0.2f).OnComplete([g = Ref<CanvasGroup>(group)] { if (g) g->interactable = true; });
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct UITweens {
    static Tweener<glm::vec2> AnchorPos(RectTransform* r, glm::vec2 to, float duration) {
        return Tweens::To(r, [r] { return r->AnchoredPosition(); }, [r](const glm::vec2& v) { r->SetAnchoredPosition(v); }, to,
                          duration);
    }
    static Tweener<float> AnchorPosX(RectTransform* r, float to, float duration) {
        return Tweens::To(r, [r] { return r->AnchoredPosition().x; },
                          [r](const float& x) { r->SetAnchoredPosition({x, r->AnchoredPosition().y}); }, to, duration);
    }
    static Tweener<float> AnchorPosY(RectTransform* r, float to, float duration) {
        return Tweens::To(r, [r] { return r->AnchoredPosition().y; },
                          [r](const float& y) { r->SetAnchoredPosition({r->AnchoredPosition().x, y}); }, to, duration);
    }
    static Tweener<glm::vec2> SizeDelta(RectTransform* r, glm::vec2 to, float duration) {
        return Tweens::To(r, [r] { return r->SizeDelta(); }, [r](const glm::vec2& v) { r->SetSizeDelta(v); }, to, duration);
    }

    static Tweener<glm::vec4> Color(Graphic* g, const glm::vec4& to, float duration) {
        return Tweens::To(g, [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, to, duration);
    }
    // Alpha only; the colour's other channels are left to whatever else changes them.
    static Tweener<float> Fade(Graphic* g, float to, float duration) {
        return Tweens::To(g, [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, to, duration);
    }
    static Tweener<float> FillAmount(Image* i, float to, float duration) {
        return Tweens::To(i, [i] { return i->fillAmount; }, [i](const float& f) { i->fillAmount = f; }, to, duration);
    }
    static Tweener<float> Fade(CanvasGroup* g, float to, float duration) {
        return Tweens::To(g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, to, duration);
    }
    // Through SetValue: clamped, and onValueChanged hears every step.
    static Tweener<float> Value(Slider* s, float to, float duration) {
        return Tweens::To(s, [s] { return s->Value(); }, [s](const float& v) { s->SetValue(v); }, to, duration);
    }
};

} // namespace engine::ui
