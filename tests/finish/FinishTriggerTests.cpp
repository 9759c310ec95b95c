/*
 * Checks how touching the finish turns collected gems into a final sum and a win. MultipliedGems
 * is tested alone as plain arithmetic; the flow tests set the gems, call one of the two touch
 * methods, then advance time to either side of the delay. A first touch shuts out later ones
 * through either method until the next level load.
 */
#include <cstdint>
#include <limits>

#include "finish/FinishTriggerFixture.h"

namespace test {
namespace {

using game::FinishTrigger;

TEST(FinishGems, TheBonusIsAppliedInSinglePrecisionAndCutTowardZero) {
    struct Case {
        std::int64_t gems;
        float bonus;
        std::int64_t expected;
    };
    const Case cases[] = {
        {7, 1.5f, 10},   // 10.5
        {10, 2.2f, 22},  // the lowest cube of the row
        {7, 2.2f, 15},   // 15.4
        {10, 0.5f, 5},   // a bonus below 1 takes gems away
        {3, 0.9f, 2},    // 2.7
        {10, 0.7f, 7},   // 6.99999988 in double, 7 once rounded to a float
        {0, 10.6f, 0},
        {1, 1.0f, 1},
        {-7, 1.5f, -10}, // toward zero, not down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gems << " x " << c.bonus);
        EXPECT_EQ(FinishTrigger::MultipliedGems(c.gems, c.bonus), c.expected);
    }
    // The counter is 32 bits wide at this step: far past it saturates, never wraps.
    EXPECT_EQ(FinishTrigger::MultipliedGems(3'000'000'000LL, 1.0f), std::numeric_limits<std::int32_t>::max());
    // Converting NaN to an integer is undefined in C++, so a NaN bonus needs a fixed answer of its
    // own: no gems.
    EXPECT_EQ(FinishTrigger::MultipliedGems(5, std::numeric_limits<float>::quiet_NaN()), 0);
}

using FinishTriggerFlow = FinishTriggerFixture;

TEST_F(FinishTriggerFlow, TheWinComesOneSecondAfterTheTouchWithTheGemsMultiplied) {
    Collected(7);
    trigger_->OnNewFinishTouched(1.5f);
    EXPECT_TRUE(trigger_->AlreadyTouched);
    // 0.9 s and then 0.2 s more bracket the one-second wait: nothing may change before it, and 7 x
    // 1.5 = 10.5 must have become 10 after it.
    Seconds(0.9f);
    EXPECT_EQ(Gems(), 7);
    EXPECT_EQ(Wins(), 0);
    EXPECT_TRUE(gm_->Game_Running);
    Seconds(0.2f);
    EXPECT_EQ(Gems(), 10);
    EXPECT_EQ(Wins(), 1);
    EXPECT_FALSE(gm_->Game_Running);
    EXPECT_EQ(CountHook("OnLevelWin"), 1u);
}

TEST_F(FinishTriggerFlow, ASecondFinishTouchInTheSameLevelChangesNothing) {
    Collected(10);
    trigger_->OnNewFinishTouched(2.2f);
    Seconds(0.5f);
    // Made halfway through the first touch's wait. Had either late call counted, the sum would
    // differ from 10 x 2.2 = 22, and 4 s is long enough for even a three-second delay to show it.
    trigger_->OnNewFinishTouched(10.6f);
    trigger_->OnFinishMultiplierTouched(3.0f);
    Seconds(4.0f);
    EXPECT_EQ(Gems(), 22);
    EXPECT_EQ(Wins(), 1);
    EXPECT_EQ(CountHook("OnLevelWin"), 1u);
    // The bonus path would have stopped the player and rung the coin.
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::COINPICKUP), 0u);
}

TEST_F(FinishTriggerFlow, EachLevelLoadOpensTheFinishAgain) {
    Collected(10);
    trigger_->OnNewFinishTouched(2.0f);
    Seconds(1.5f);
    ASSERT_EQ(Wins(), 1);
    StartRunning(1.0f);
    EXPECT_FALSE(trigger_->AlreadyTouched);
    Collected(4);
    trigger_->OnNewFinishTouched(3.0f);
    Seconds(1.5f);
    EXPECT_EQ(Gems(), 12);
    EXPECT_EQ(Wins(), 2);
}

TEST_F(FinishTriggerFlow, ALevelLostDuringTheWaitStillMultipliesButIsNotWon) {
    Collected(6);
    trigger_->OnNewFinishTouched(2.5f);
    Seconds(0.4f);
    gm_->OnFail(1.0f);
    // Runs to 1.4 s, past the moment the win was due: 6 x 2.5 = 15 is still credited, while the
    // fail at 0.4 s keeps the win from counting.
    Seconds(1.0f);
    EXPECT_EQ(Gems(), 15);
    EXPECT_EQ(Wins(), 0);
    EXPECT_EQ(CountHook("OnLevelWin"), 0u);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
}

TEST_F(FinishTriggerFlow, ABonusBlockRingsTheCoinStopsThePlayerAndWaitsLongerAfterGlass) {
    struct Case {
        bool glass;
        float delay;
    };
    for (const Case c : {Case{false, 1.0f}, Case{true, 3.0f}}) {
        SCOPED_TRACE(c.glass ? "after glass" : "no glass");
        StartRunning(1.0f);
        game::AudioManager::ClearRequests();
        gm_->GlassTriggeredThisRound = c.glass;
        Collected(8);
        const int before = Wins();
        const float at = Distance();
        trigger_->OnFinishMultiplierTouched(1.5f);
        ASSERT_EQ(game::AudioManager::RequestCount(game::FxType::COINPICKUP), 1u);
        const auto& coin = game::AudioManager::Recent(game::AudioManager::RecentCount() - 1);
        EXPECT_EQ(coin.mode, game::FxPlayMode::FRAME);
        EXPECT_FLOAT_EQ(coin.pitch, 1.5f);
        EXPECT_FALSE(player_->MovementEnabled);
        EXPECT_TRUE(player_->rb->isKinematic);
        // Stops 0.1 s short of the delay, at 0.9 or 2.9 s, with the player held in place and the 8
        // gems untouched; 0.2 s later they are 8 x 1.5 = 12.
        Seconds(c.delay - 0.1f);
        EXPECT_EQ(Wins(), before);
        EXPECT_EQ(Gems(), 8);
        EXPECT_FLOAT_EQ(Distance(), at);
        Seconds(0.2f);
        EXPECT_EQ(Wins(), before + 1);
        EXPECT_EQ(Gems(), 12);
    }
}

} // namespace
} // namespace test
