/*
 * Checks how the balloon's size, colour and label follow the fill. PlayerFixture supplies a
 * running world: SetAmount sets the target and the stepped frames ease the display towards it, so
 * frames must pass before a scale is read. The run-up uses a second size range, which
 * CalculateFinishScaleValues takes from the balloon's scale at that moment.
 */
#include "PlayerFixture.h"

namespace {

using test::PlayerFixture;
using BalloonDisplay = PlayerFixture;

// The label is ten times the fill with the fraction dropped, never rounded: 0.25 gives 2.5 and
// shows 2, 9.999 gives 99.99 and shows 99.
TEST(BalloonLabel, CountsTenBalloonsPerUnitCutTowardsZero) {
    struct Case {
        float fill;
        const char* label;
    };
    for (const Case c : {Case{0.0f, "0"}, Case{0.1f, "1"}, Case{0.25f, "2"}, Case{9.999f, "99"}, Case{10.0f, "100"},
                         Case{12.34f, "123"}})
        EXPECT_EQ(game::PumpController::LabelFor(c.fill), c.label) << c.fill;
}

TEST_F(BalloonDisplay, TheBalloonGrowsWithTheFillUpToFullWhileItsColourGoesOn) {
    // A gradient that runs past 1, so a colour beyond a full balloon can be told apart.
    pump_->balloonGradient = {{{0.0f, {0, 0, 0, 1}}, {1.5f, {1, 1, 1, 1}}}};
    Load();
    struct Case {
        float fill;
        float size;   // fraction of the way from the smallest to the largest balloon
        float colour; // gradient position
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.0f}, Case{5.0f, 0.5f, 0.5f}, Case{10.0f, 1.0f, 1.0f}, Case{12.0f, 1.0f, 1.2f}}) {
        SCOPED_TRACE(c.fill);
        pump_->SetAmount(c.fill);
        // Each frame closes a sixth of the gap (10/60), so after ninety only (5/6)^90 of it is
        // left, far below the tolerance.
        Frames(90);
        const glm::vec3 expected = pump_->balloonMinScale + (pump_->balloonMaxScale - pump_->balloonMinScale) * c.size;
        const glm::vec3 s = pump_->balloon->transform()->LocalScale();
        EXPECT_NEAR(s.x, expected.x, 1e-3f);
        EXPECT_NEAR(s.y, expected.y, 1e-3f);
        // Red rises from 0 to 1 over positions 0 to 1.5, so fill 12 at position 1.2 reads 0.8.
        EXPECT_NEAR(pump_->balloonMaterial->GetColor("_Color").r, c.colour / 1.5f, 1e-4f);
        EXPECT_EQ(pump_->balloonHpText->text, game::PumpController::LabelFor(c.fill));
    }
}

TEST_F(BalloonDisplay, TheSizeFollowsByATenthOfTheGapPerTenthOfASecond) {
    Load();
    pump_->SetAmount(10.0f);
    const glm::vec3 before = pump_->balloon->transform()->LocalScale();
    Frames(1);
    const glm::vec3 after = pump_->balloon->transform()->LocalScale();
    const float k = std::clamp(kDt * 10.0f, 0.0f, 1.0f);
    EXPECT_NEAR(after.y, before.y + (pump_->balloonMaxScale.y - before.y) * k, 1e-4f);
}

TEST_F(BalloonDisplay, OnTheRunUpTheLabelCountsAtMostFiftyBalloonsASecond) {
    StartRunning(1.0f);
    Frames(5);
    // Must run before the fill is raised, as the range starts from the balloon's size now.
    pump_->CalculateFinishScaleValues();
    EXPECT_EQ(pump_->balloonMaxScaleFinish, pump_->balloon->transform()->LocalScale() * 2.0f);
    player_->IsRunningOnFinish = true;
    pump_->SetAmount(3.0f); // a finish block adds twenty balloons at once
    int last = std::stoi(pump_->balloonHpText->text);
    int frames = 0;
    while (last < 30 && frames < 120) {
        Frames(1);
        ++frames;
        const int now = std::stoi(pump_->balloonHpText->text);
        // Fifty a second is 50/60 of a balloon per frame, so the whole number shown can rise by
        // one at most.
        EXPECT_LE(now - last, 1);
        last = now;
    }
    EXPECT_EQ(last, 30);
    EXPECT_NEAR(frames * kDt, 0.4f, 2 * kDt); // 20 balloons at 50 a second
    // Meanwhile the balloon grows towards twice its run-up size, by the fill gained.
    const glm::vec3 s = pump_->balloon->transform()->LocalScale();
    EXPECT_GT(s.y, pump_->balloonMinScaleFinish.y);
    EXPECT_LT(s.y, pump_->balloonMaxScaleFinish.y);
}

TEST_F(BalloonDisplay, AFlyingFinishWithoutItsRangeShrinksTheBalloonAway) {
    Load();
    player_->IsFlyingOnFinish = true;
    Frames(120);
    EXPECT_NEAR(pump_->balloon->transform()->LocalScale().y, 0.0f, 1e-3f);
}

} // namespace
