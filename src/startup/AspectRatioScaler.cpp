/*
 * Gives its object one uniform scale chosen by the screen's shape. Initialize records the screen
 * size it worked from and sets the local scale; Update, in the editor only, compares that record
 * with the current size and runs Initialize again when they differ.
 */
#include "startup/AspectRatioScaler.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

namespace game {

float AspectRatioScaler::ScaleFor(AspectRatio ratio) const {
    switch (ratio) {
    case AspectRatio::RATIO_9_16: return RATIO_9_16;
    case AspectRatio::RATIO_3_5: return RATIO_3_5;
    case AspectRatio::RATIO_3_4: return RATIO_3_4;
    case AspectRatio::RATIO_2_3: return RATIO_2_3;
    case AspectRatio::RATIO_5_8: return RATIO_5_8;
    case AspectRatio::RATIO_2_2: return RATIO_2_2;
    case AspectRatio::RATIO_IPADPRO11: return RATIO_IPADPRO11;
    default: return RATIO_19x5_9;
    }
}

void AspectRatioScaler::Initialize() {
    // Without this record Update would see a difference on every editor frame and rescale each
    // time.
    appliedScreen_ = {engine::Screen::Width(), engine::Screen::Height()};
    const float s = ScaleFor(PlatformUtils::GetAspectRatio());
    transform()->SetLocalScale({s, s, s});
}

void AspectRatioScaler::Update() {
    // Only the editor's game view changes shape while running.
    if (!PlatformUtils::IsEditorPlatform()) return;
    if (appliedScreen_ != glm::ivec2(engine::Screen::Width(), engine::Screen::Height())) Initialize();
}

} // namespace game
