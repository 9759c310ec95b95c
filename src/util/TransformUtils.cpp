/*
 * Reads and writes a component's position as percentages of the captured screen, leaving the
 * arithmetic to the conversions in the header and in ScreenPercent.
 */
#include "util/TransformUtils.h"

#include "engine/core/Transform.h"
#include "util/ScreenUtils.h"

namespace game {

float TransformUtils::ScreenWidth() { return ScreenUtils::CapturedWidth(); }
float TransformUtils::ScreenHeight() { return ScreenUtils::CapturedHeight(); }

// With a captured width of 10, x = 2.5 gives (5 + 2.5) / 10 * 100 = 75. Nothing clamps it, so a
// position off screen falls below 0 or above 100.
float TransformUtils::XInPercent(const engine::Component& component) {
    return XToPercent(component.transform()->Position().x);
}
float TransformUtils::YInPercent(const engine::Component& component) {
    return YToPercent(component.transform()->Position().y);
}

void TransformUtils::SetPercentX(engine::Component& component, float p) {
    glm::vec3 pos = component.transform()->Position();
    pos.x = PercentToX(p);
    component.transform()->SetPosition(pos);
}
void TransformUtils::SetPercentY(engine::Component& component, float p) {
    glm::vec3 pos = component.transform()->Position();
    pos.y = PercentToY(p);
    component.transform()->SetPosition(pos);
}
// Changes both axes with a single write and keeps z.
void TransformUtils::SetPercentXY(engine::Component& component, float px, float py) {
    glm::vec3 pos = component.transform()->Position();
    pos.x = PercentToX(px);
    pos.y = PercentToY(py);
    component.transform()->SetPosition(pos);
}

} // namespace game
