/*
 * Runs the game manager through wins, losses, developer keys, a level change and helium haptics,
 * and checks the saved counters, hook order, dialogs and analytics lines that result. The main
 * fixture loads the main scene, waits for its level and then listens to the end and win hooks,
 * noting how many result dialogs exist as each one fires. Calls on the manager take effect at once
 * on counters and hooks, while dialogs need frames to pass, so tests alternate calls with frame
 * stepping. The throttle tests at the end use the plain game fixture and touch only static state.
 */
#include <climits>
#include <cstdint>

#include "GameFixture.h"
#include "engine/core/Time.h"
#include "engine/services/RatePrompt.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "screens/LevelFailedDialog.h"
#include "services/VibrationMgr.h"

using game::GMgr;
using game::Storage;

namespace {

class GMgrTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        // Loading the scene may already have fired hooks; clearing here, after the level is ready,
        // leaves each test only the entries it causes itself.
        game::GMgr::HookHistory().clear();
        // The owner and number form the key that TearDown passes to remove the callback, so both
        // places must change together.
        GMgr::OnLevelEnd.AddFn(this, 1, [this] { seenAtEnd_.push_back(Dialogs()); });
        GMgr::OnLevelWin.AddFn(this, 2, [this] { seenAtEnd_.push_back(Dialogs()); });
    }
    void TearDown() override {
        // The hooks are static and their lambdas hold this fixture, so they must go before it is
        // destroyed.
        GMgr::OnLevelEnd.RemoveFn(this, 1);
        GMgr::OnLevelWin.RemoveFn(this, 2);
        GameFixture::TearDown();
    }
    std::size_t Dialogs() const {
        return world_->FindObjectsOfType<game::LevelCompletedDialog_Full>(true).size() +
               world_->FindObjectsOfType<game::LevelFailedDialog>(true).size();
    }
    // Looked up on each call, so no pointer is kept across a scene load.
    GMgr& Gm() { return *GMgr::Instance(); }
    std::vector<std::size_t> seenAtEnd_;
};

// The analytics level is the count before the win plus one: with 0 levels won, both the start and
// the completion report 1, although the stored total is already 1 by then.
TEST_F(GMgrTest, WinningTheFirstLevelReportsLevelOneAndOpensTheDialogAfterTheHooks) {
    Gm().BeginLevel();
    Gm().OnWin(0, false);
    EXPECT_EQ(Storage::LevelTotal.Value(), 1);
    EXPECT_EQ(Storage::LevelAttempts.Value(), 1);
    EXPECT_FALSE(Gm().Game_Running);
    EXPECT_EQ(GMgr::HookHistory(), (std::vector<std::string>{"OnLevelBegin", "OnLevelEnd", "OnLevelWin"}));
    EXPECT_EQ(seenAtEnd_, (std::vector<std::size_t>{0, 0})); // no dialog while the hooks run
    Gm().SetCollectedGems(42);                                // the finish multiplies after the win
    // The dialog must show 42, which was set after OnWin returned, so it has to read the gems when
    // it opens and not when the win is declared.
    Frames(2);
    auto dialogs = world_->FindObjectsOfType<game::LevelCompletedDialog_Full>(true);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->CollectedGems(), 42);
    EXPECT_TRUE(dialogs[0]->IsActive());
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[1]["level"], 1);
}

TEST_F(GMgrTest, FailingKeepsTheLevelCountAndCountsTheAttempt) {
    Gm().OnFail(1.0f);
    EXPECT_EQ(Storage::LevelTotal.Value(), 0);
    EXPECT_EQ(Storage::LevelAttempts.Value(), 1);
    EXPECT_EQ(GMgr::HookHistory(), (std::vector<std::string>{"OnLevelEnd", "OnLevelFail"}));
    Frames(30);
    EXPECT_EQ(world_->FindObjectsOfType<game::LevelFailedDialog>(true).size(), 0u); // after its delay only
    // The fail was given a delay of 1.0: the first 30 frames fall short of it, and 65 in all pass
    // it.
    Frames(35);
    EXPECT_EQ(world_->FindObjectsOfType<game::LevelFailedDialog>(true).size(), 1u);
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "level_failed");
    EXPECT_EQ(lines[0]["level"], 1);
    // A win after the loss raises the attempts from 1 to 2, so both outcomes count as an attempt.
    Gm().OnWin(0, true);
    EXPECT_EQ(Storage::LevelAttempts.Value(), 2);
}

TEST_F(GMgrTest, RatePromptAfterTheFourthAndTwentiethWinOnly) {
    int prompts = 0;
    engine::RatePrompt::SetPresenter([&prompts] { ++prompts; });
    std::vector<int> logged;
    for (int total = 0; total < 21; ++total) {
        // OnWin adds one to this value, so a total of 3 is logged as win 4 and 19 as win 20.
        Storage::LevelTotal.SetValue(total);
        // Without clearing on each pass, the line from win 4 would still be found for every later
        // win.
        engine::Log::ClearCaptured();
        Gm().OnWin(0, true);
        if (engine::Log::Contains("Showing rate popup")) logged.push_back(Storage::LevelTotal.Value());
    }
    // The presenter refers to a local counter, so it must be removed before the test returns.
    engine::RatePrompt::ClearPresenter();
    EXPECT_EQ(logged, (std::vector<int>{4, 20}));
    EXPECT_EQ(prompts, 1); // the prompt itself shows once per installation
    EXPECT_TRUE(engine::RatePrompt::AlreadyShown());
}

TEST_F(GMgrTest, DeveloperKeyWShowsTheWinDialogWithoutThePrompt) {
    game::DeveloperTools::CommandLineKeys = true;
    // The win makes the total 4, a count at which an ordinary win logs the prompt, so its absence
    // here is down to the key.
    Storage::LevelTotal.SetValue(3);
    engine::Log::ClearCaptured();
    engine::Input::QueueKey(engine::Key::W, true);
    Frames(1);
    engine::Input::QueueKey(engine::Key::W, false);
    Frames(1);
    EXPECT_EQ(Storage::LevelTotal.Value(), 4);
    EXPECT_FALSE(engine::Log::Contains("Showing rate popup"));
    EXPECT_EQ(world_->FindObjectsOfType<game::LevelCompletedDialog_Full>(true).size(), 1u);
}

// A desktop or browser player has a keyboard: the developer keys of the main screen
// (W win, Q and M fail, C chests, T double speed) act only in developer mode.
TEST_F(GMgrTest, DeveloperKeysActOnlyInDeveloperMode) {
    // Press and release are queued a frame apart, so each is processed in a frame of its own.
    auto press = [this](engine::Key k) {
        engine::Input::QueueKey(k, true);
        Frames(1);
        engine::Input::QueueKey(k, false);
        Frames(1);
    };
    ASSERT_TRUE(Gm().Game_Running);
    for (engine::Key k : {engine::Key::W, engine::Key::Q, engine::Key::M, engine::Key::C, engine::Key::T}) press(k);
    // Extra frames give a delayed effect of a key time to appear before the checks.
    Frames(30);
    EXPECT_EQ(Storage::LevelTotal.Value(), 0);
    EXPECT_EQ(Dialogs(), 0u);
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);
    EXPECT_EQ(Storage::Keys(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Gm().Game_Running);

    // Developer mode as the stored flag turns it on at start-up.
    game::DeveloperTools::DebugMode = true;
    press(engine::Key::T);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    press(engine::Key::T);
    press(engine::Key::M);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
}

TEST_F(GMgrTest, DeveloperKeyWAtTheLargestLevelCountNeverWraps) {
    game::DeveloperTools::CommandLineKeys = true;
    // Written straight to the preference store, so the largest int is in place when the win tries
    // to add one to it.
    engine::Prefs::Store().SetInt("level_total", INT_MAX);
    engine::Input::QueueKey(engine::Key::W, true);
    Frames(1);
    engine::Input::QueueKey(engine::Key::W, false);
    Frames(1);
    EXPECT_EQ(Storage::LevelTotal.Value(), Storage::kMaxLevelTotal);
    // Reads the raw saved number, since a negative one could be hidden by the limit applied on
    // reading.
    EXPECT_GT(engine::Prefs::Store().GetInt("level_total"), 0);
}

TEST_F(GMgrTest, TheEditorsStartingGemsStopAtTheLargestAmount) {
    // Must be set before the scene loads again, because the grant is made during that load.
    engine::Application::platform() = engine::Platform::WindowsEditor;
    Storage::SetCurrencyMain(Storage::kMaxGems - 10);
    world_->Scenes().LoadSceneNow("Brelok_MainScene"); // the grant comes with the game manager
    UntilLevelReady();
    EXPECT_EQ(Storage::CurrencyMain(), Storage::kMaxGems);
}

// Every counter starts away from its reset value so that a missed reset shows. The saved 250
// becomes the new round's starting amount, and the 30 gems collected are not added to it.
TEST_F(GMgrTest, NextLevelLoadResetsTheRoundCounters) {
    Gm().CollectedHeliumThisRound = 5;
    Gm().KeyCollectedOnThisLevel = true;
    Gm().FlyDistanceThisRound = 12;
    Gm().SetCollectedGems(30);
    Storage::SetCurrencyMain(250);
    game::LevelMgr::Instance()->LoadNextLevel();
    UntilLevelReady();
    EXPECT_EQ(Gm().CollectedHeliumThisRound, 0);
    EXPECT_FALSE(Gm().KeyCollectedOnThisLevel);
    EXPECT_EQ(Gm().FlyDistanceThisRound, 0);
    EXPECT_EQ(Gm().CollectedGems(), 0);
    EXPECT_EQ(Gm().BeforeBattleCollectedGems, 250);
}

struct ThrottleCase {
    engine::Platform platform;
    // Seconds between the two requests; the field below is the total number of pulses expected
    // from both.
    float gap;
    std::size_t pulses;
};

class ThrottleTest : public test::GameFixture, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleTest, HeliumPulsesAreThrottledPerPlatform) {
    engine::Application::platform() = GetParam().platform;
    // This static time outlasts a test, so a value left by an earlier case could suppress the
    // first pulse.
    GMgr::nextVibrationHelium = 0;
    Frames(1);
    game::VibrationMgr::ClearRecorded();
    GMgr::VibrateHelium();
    // Steps of 0.05 s make 0.25 s five frames; rounding keeps a quotient just under a whole number
    // from losing one.
    Frames(static_cast<int>(std::lround(GetParam().gap / 0.05f)), 0.05f);
    GMgr::VibrateHelium();
    EXPECT_EQ(game::VibrationMgr::Recorded().size(), GetParam().pulses);
    // The size check above does not stop the test, so an empty record must not be indexed.
    if (!game::VibrationMgr::Recorded().empty()) {
        EXPECT_FLOAT_EQ(game::VibrationMgr::Recorded()[0].intensity, 0.4f);
    }
}

// The gaps bracket each limit: on the iPhone a second pulse is dropped after 0.1 s and passes
// after 0.25 s, while on desktop 0.5 s is too soon and 1.1 s is enough.
INSTANTIATE_TEST_SUITE_P(Platforms, ThrottleTest,
                         ::testing::Values(ThrottleCase{engine::Platform::IPhone, 0.1f, 1},
                                           ThrottleCase{engine::Platform::IPhone, 0.25f, 2},
                                           ThrottleCase{engine::Platform::WindowsPlayer, 0.5f, 1},
                                           ThrottleCase{engine::Platform::LinuxPlayer, 1.1f, 2}));

} // namespace
