#include <nlohmann/json.hpp>

#include "LevelCompletedFixture.h"
#include "engine/app/Dump.h"
#include "startup/Boot.h"

namespace {

using game::GMgr;
using game::LevelCompletedDialog_Full;
using game::Storage;
using screentest::LevelCompletedFixture;
using Dialog = LevelCompletedDialog_Full;

// Six won levels from a fresh save, each ended through the game manager with what a
// player would have gathered, every video declined, every page left by its plain
// button; the dump then tells the gems and the bars.
class LevelLoopScenario : public LevelCompletedFixture {
protected:
    // Wins the standing level and walks its dialog to the next level's start.
    void WinAndMoveOn(std::int64_t gems, int helium, float flight, bool takeVideo = false) {
        GMgr* g = GMgr::Instance();
        g->BeginLevel();
        g->OnWin(0.0f, false);
        g->CollectedHeliumThisRound = helium;
        g->FlyDistanceThisRound = flight;
        g->SetCollectedGems(gems);
        Seconds(0.4f);
        auto dialogs = world_->FindObjectsOfType<Dialog>(false);
        ASSERT_EQ(dialogs.size(), 1u);
        engine::Ref<Dialog> d(dialogs[0]);
        if (takeVideo) {
            Seconds(0.5f);
            ASSERT_TRUE(Click(d->buttonPhase1.Get()));
            Seconds(1.5f);
        } else {
            Decline(d.Get());
        }
        Seconds(1.0f);
        ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
        if (std::string(d->PageName()) == "gift") {
            Seconds(1.5f);
            ASSERT_TRUE(Click(d->giftClaimButton.Get()));
        }
        Seconds(0.5f);
        EXPECT_FALSE(Alive(d));
        UntilLevelReady(300);
    }
};

TEST_F(LevelLoopScenario, SixWonLevelsPayTheirLinesAndMoveTheGiftAndWorldBars) {
    game::AddDumpSections();
    struct Level {
        std::int64_t gems;
        int helium;
        float flight;
        int earned; // 2 x gems + helium tens + flight tens
    };
    const Level levels[] = {
        {2, 13, 50.5f, 4 + 2 + 6},     {3, 23, 101.0f, 6 + 3 + 11},  {4, 33, 151.5f, 8 + 4 + 16},
        {5, 43, 202.0f, 10 + 5 + 21},  {6, 53, 252.5f, 12 + 6 + 26}, {7, 63, 303.0f, 14 + 7 + 31},
    };
    std::int64_t total = 0;
    int world = 0;
    for (int i = 0; i < 6; ++i) {
        const Level& l = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const int before = Storage::ABProgressionProgress.Value();
        WinAndMoveOn(l.gems, l.helium, l.flight);
        total += l.earned;
        const Dialog::Record& r = Dialog::LastRecord();
        EXPECT_EQ(r.earned, l.earned);
        EXPECT_EQ(r.multiplierPaid, 1);
        EXPECT_EQ(r.coinsFlown, 10);
        EXPECT_EQ(Storage::CurrencyMain(), total);
        // The gift bar moves from the fourth level on (the first three go straight on).
        EXPECT_EQ(r.giftEnabled, i + 1 > 3);
        EXPECT_EQ(Storage::GiftProgress.Value(), std::max(0, i + 1 - 3) * 20);
        // Every level moves the world by 15 to 24; the fifth completes it.
        EXPECT_EQ(r.worldStart, before);
        if (i + 1 == 5) {
            EXPECT_EQ(Storage::ABProgressionProgress.Value(), 0);
        } else {
            EXPECT_GE(r.worldAdded, 15);
            EXPECT_LE(r.worldAdded, 24);
            EXPECT_EQ(Storage::ABProgressionProgress.Value(), before + r.worldAdded);
        }
        world = Storage::ABProgressionProgress.Value();
    }
    EXPECT_EQ(Storage::LevelTotal.Value(), 6);

    const nlohmann::json dump = engine::Dump::Collect();
    const nlohmann::json& lc = dump["levelCompleted"];
    EXPECT_EQ(lc["dialogs"], 6);
    EXPECT_EQ(lc["completedLevel"], 5);
    EXPECT_EQ(lc["earnings"]["collected"], 14);
    EXPECT_EQ(lc["earnings"]["balloons"], 7);
    EXPECT_EQ(lc["earnings"]["height"], 31);
    EXPECT_EQ(lc["earnings"]["total"], 52);
    EXPECT_EQ(lc["earnings"]["multiplierPaid"], 1);
    EXPECT_EQ(lc["gems"], 192);
    EXPECT_EQ(lc["lifetimeGems"], 192);
    EXPECT_EQ(lc["gift"]["stored"], 60);
    EXPECT_EQ(lc["world"]["stored"], world);
    EXPECT_EQ(dump["saved"]["GiftProgress"], 60);
    EXPECT_EQ(dump["saved"]["level_total"], 6);
}

// On a desktop the video is granted at once: every level pays its earnings times the
// multiplier the needle stood on, and ten gems fly per step of it.
TEST_F(LevelLoopScenario, OnADesktopEveryVideoIsTakenAndPaysTheNeedlesMultiplier) {
    SetPlatform(engine::Platform::LinuxPlayer);
    const int earned[] = {12, 20, 28};
    std::int64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        WinAndMoveOn(i + 2, 10 * (i + 1) + 3, 50.5f * static_cast<float>(i + 1), true);
        const Dialog::Record& r = Dialog::LastRecord();
        EXPECT_EQ(r.earned, earned[i]);
        EXPECT_GE(r.multiplierPaid, 2);
        EXPECT_LE(r.multiplierPaid, 5);
        EXPECT_EQ(r.paid, earned[i] * r.multiplierPaid);
        EXPECT_EQ(r.coinsFlown, 10 * r.multiplierPaid);
        total += r.paid;
        EXPECT_EQ(Storage::CurrencyMain(), total);
        EXPECT_EQ(Storage::PlayerGemsCollectedTotal.Value(), total);
    }
}

} // namespace
