/*
 * Keeps the bottom edge of the object's rect at the height of the shown banner, writing it only
 * when it is over 0.01 off.
 */
#include "ui/BannerSafeArea.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "services/AdStandIn.h"

namespace game {

void BannerSafeArea::Apply() {
    engine::ui::RectTransform* rect = engine::ui::RectOf(GetObject());
    if (rect == nullptr) return;
    const float inset = AdStandIn::ShownBannerHeight();
    const glm::vec2 min = rect->OffsetMin();
    if (std::abs(min.y - inset) > 0.01f) rect->SetOffsetMin({min.x, inset});
}

} // namespace game
