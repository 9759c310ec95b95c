#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "util/ScreenPercent.h"

namespace game {

// Shows or hides an optional part of a template: a part the template left out is
// simply not there, which is no fault.
inline void Show(engine::Object* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}

// Conversions between screen percentages (0..100 from the left or bottom edge) and
// world units of the captured orthographic camera (ScreenUtils), x and y measured
// from the screen centre. PercentToX/Y/XY and WidthToPercent/HeightToPercent come
// from ScreenPercent.
class TransformUtils : public ScreenPercent<TransformUtils> {
public:
    // Always the capture, also in the editor (unlike ScreenUtils).
    static float ScreenWidth();
    static float ScreenHeight();

    static float XToPercent(float x) { return XToPercent(x, ScreenWidth()); }
    static float YToPercent(float y) { return YToPercent(y, ScreenHeight()); }
    static float XToPercent(float x, float sourceScreenWidth) {
        return (sourceScreenWidth / 2.0f + x) / sourceScreenWidth * 100.0f;
    }
    static float YToPercent(float y, float sourceScreenHeight) {
        return (sourceScreenHeight / 2.0f + y) / sourceScreenHeight * 100.0f;
    }

    static float XInPercent(const engine::Component& component);
    static float YInPercent(const engine::Component& component);
    static float GetPercentX(const engine::Component&, float p) { return PercentToX(p); }
    static float GetPercentY(const engine::Component&, float p) { return PercentToY(p); }
    static glm::vec2 GetPercentXY(const engine::Component&, float px, float py) { return PercentToXY(px, py); }
    static void SetPercentX(engine::Component& component, float p);
    static void SetPercentY(engine::Component& component, float p);
    static void SetPercentXY(engine::Component& component, float px, float py);

    static glm::vec2 PercentToScale(float pw, float ph) { return {PercentToScaleX(pw), PercentToScaleY(ph)}; }
    static float PercentToScaleX(float p) { return ScreenWidth() * p / 100.0f; }
    static float PercentToScaleY(float p) { return ScreenHeight() * p / 100.0f; }

    // True when an element of the list sits on the same scene object as component.
    template <class T>
    static bool ContainsComponent(const std::vector<T*>& list, const engine::Component& component) {
        for (const T* item : list)
            if (item != nullptr && item->GetObject() == component.GetObject()) return true;
        return false;
    }
};

} // namespace game
