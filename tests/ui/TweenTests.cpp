/*
 * Runs tweens on an image, a canvas group and a slider, and checks that they reach their end
 * values and stop when killed or when their target is destroyed.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/UITweens.h"

namespace uitest {
namespace {

using UiTweenTest = UiFixture;

TEST_F(UiTweenTest, ShortcutsDriveWidgetsAndDieWithTheirTarget) {
    Image* bar = Box("Bar", {200, 50});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    auto* group = bar->GetObject()->AddComponent<CanvasGroup>();
    Slider* slider = CreateSlider(root, "S", {400, 40}, {0, -300}, 0, 10, 0);
    float reported = -1;
    slider->onValueChanged.AddListener([&](float v) { reported = v; });

    UITweens::FillAmount(bar, 1.0f, 0.5f).SetEase(Ease::Linear);
    UITweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
    UITweens::AnchorPosY(bar->Rect(), 250, 0.5f).SetRelative().SetEase(Ease::Linear);
    UITweens::Value(slider, 20, 0.5f); // beyond the range: clamped on the way
    // 40 frames at 1/60 s are about 0.67 s, past the 0.5 s durations, so the end values must be
    // exact and held.
    Step(40);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(bar->Rect()->AnchoredPosition().y, 250, 1e-3f);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_FLOAT_EQ(reported, 10);

    UITweens::Fade(bar, 0.0f, 1.0f);
    // One frame starts the fade; the alpha read after the kill must then stay put for ten more.
    Step();
    Tweens::Kill(bar);
    const float a = bar->color.a;
    Step(10);
    EXPECT_FLOAT_EQ(bar->color.a, a);

    UITweens::Color(bar, {1, 0, 0, 1}, 1.0f);
    world.Destroy(bar->GetObject());
    Step(10); // the tween dies with the image instead of touching it
    SUCCEED();
}

} // namespace
} // namespace uitest
