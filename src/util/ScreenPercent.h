#pragma once
#include <glm/vec2.hpp>

namespace game {

// Screen percentages (0..100 from the left or bottom edge) to world units measured
// from the screen centre, and sizes back to percentages, for any screen that
// answers Screen::ScreenWidth() and Screen::ScreenHeight() in world units.
// TransformUtils measures the captured camera and ScreenUtils the live one in the
// editor; the arithmetic is the same and lives only here.
template <class Screen>
struct ScreenPercent {
    static float PercentToX(float p) { return Screen::ScreenWidth() / 100.0f * p - Screen::ScreenWidth() / 2.0f; }
    static float PercentToY(float p) { return Screen::ScreenHeight() / 100.0f * p - Screen::ScreenHeight() / 2.0f; }
    static glm::vec2 PercentToXY(float px, float py) { return {PercentToX(px), PercentToY(py)}; }
    static float WidthToPercent(float w) { return w / Screen::ScreenWidth() * 100.0f; }
    static float HeightToPercent(float h) { return h / Screen::ScreenHeight() * 100.0f; }
};

} // namespace game
