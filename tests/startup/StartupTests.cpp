/*
 * Runs the game's start-up frame by frame in the fixture's world and checks the active scene, the
 * loading bar, the log and the saved keys along the way. The routines under test start when the
 * first scene loads, so a test sets the screen size, the forcing key or the publisher's delay
 * before that call. It then steps with Frames or FramesUntilScene and looks up the live
 * ResolutionScript and DeveloperTools in the world. The loading canvas, the log and the preference
 * store are reached through static calls, not through the world.
 */
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "persistence/Storage.h"
#include "startup/DeveloperTools.h"
#include "startup/LoadingCanvas.h"
#include "startup/ResolutionScript.h"

using game::LoadingCanvas;

namespace {

class StartupTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        // The history is static: texts left by an earlier test in the same process would shift the
        // entries that the normal start reads by position.
        LoadingCanvas::History().clear();
    }
    std::string Scene() const { return world_->Scenes().ActiveSceneName(); }
    // Looks at the scene before each step, so it runs no frame if the scene is already active. It
    // also returns quietly after max frames, so a test that depends on the arrival has to check
    // Scene() itself.
    void FramesUntilScene(const std::string& scene, int max = 200) {
        for (int i = 0; i < max && Scene() != scene; ++i) Frames(1);
    }
};

// Percents are cut, not rounded: 0.456 gives 45, not 46. By that rule 0.995 would read 99, but a
// value this close to one counts as done and reads 100.
TEST(LoadingTexts, WholePercentsAndADoneBarNearOne) {
    EXPECT_EQ(LoadingCanvas::TextFor(0.456f), "Loading 45%");
    EXPECT_EQ(LoadingCanvas::TextFor(0.995f), "Loading 100%");
    EXPECT_EQ(LoadingCanvas::TextFor(0.1f), "Loading 10%");
    EXPECT_EQ(LoadingCanvas::TextFor(0.0f), "Loading 0%");
    LoadingCanvas::SetProgress(0.5f); // no canvas: nothing happens
}

// The fill keeps the exact fraction (0.456) while the text shows the cut percent, and near one
// both jump to full. No frame is stepped here, so SetProgress has to change the canvas at once.
TEST_F(StartupTest, ProgressBarAndTextFollowSetProgress) {
    engine::Screen::SetSize(1080, 1920);
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    LoadingCanvas* canvas = LoadingCanvas::Instance();
    ASSERT_NE(canvas, nullptr);
    LoadingCanvas::SetProgress(0.456f);
    EXPECT_EQ(canvas->text->text, "Loading 45%");
    EXPECT_FLOAT_EQ(canvas->fill->fillAmount, 0.456f);
    LoadingCanvas::SetProgress(0.995f);
    EXPECT_EQ(canvas->text->text, "Loading 100%");
    EXPECT_FLOAT_EQ(canvas->fill->fillAmount, 1.0f);
}

TEST_F(StartupTest, NormalStartRunsThroughAllThreeScenesInOrder) {
    engine::Screen::SetSize(1080, 1920);
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    FramesUntilScene("Brelok_MainScene");
    ASSERT_EQ(Scene(), "Brelok_MainScene");
    // The scene being active is not enough for the next check: its objects get two frames to take
    // the loading canvas down.
    Frames(2);
    EXPECT_EQ(LoadingCanvas::Instance(), nullptr); // the game manager took it down
    const std::vector<std::string> order{"Initial screen resolution: 1080/1920",
                                         "Resolution change disabled.",
                                         "Resolution change ended. Loading InitialScene",
                                         "Set application settings",
                                         "Vorendale Init",
                                         "Waiting for VORENDALE Remote Config to be fetched",
                                         "VorendaleReady: False",
                                         "Waiting for VorendaleToInitialize",
                                         "OnVorendaleReadyEvent, setting VorendaleReady to true",
                                         "GA Remote Config Fetch Completed: False",
                                         "Load next scene"};
    // Matches the lines as a subsequence: other lines may come between, but each one has to follow
    // the one before it in the list. The cursor stays on the first line not found, so without
    // "Vorendale Init" next would stop at 4 and the failure would name that line.
    std::size_t next = 0;
    for (const auto& line : engine::Log::Captured())
        if (next < order.size() && line.text == order[next]) ++next;
    EXPECT_EQ(next, order.size()) << "missing or out of order: " << (next < order.size() ? order[next] : "");
    // Developer mode is off: the log is silenced after the settings are applied.
    EXPECT_FALSE(game::DeveloperTools::DebugMode);
    EXPECT_FALSE(engine::Log::Enabled());
    const auto& h = LoadingCanvas::History();
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h[1], "Loading 10%");
    EXPECT_EQ(h.back(), "Loading 100%");
    EXPECT_TRUE(AnalyticsLines().empty()); // nothing is recorded before a level begins
}

TEST_F(StartupTest, SmallScreensNeedNoResolutionChange) {
    // Replaces the fixture's 1080x1920 before the load. The resolution is settled before the
    // second scene comes up, so the test can stop there.
    engine::Screen::SetSize(720, 1280);
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    FramesUntilScene("Brelok_SecondScene");
    EXPECT_TRUE(engine::Log::Contains("No need to change resolution."));
    EXPECT_FALSE(engine::Log::Contains("Resolution change disabled."));
}

TEST_F(StartupTest, ForcedDeveloperModeWaitsForTheConfirmationButton) {
    engine::Prefs::Store().SetInt("DeveloperModeForcedByUserKey", 1);
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    // Sixty frames show that start-up stands still and is not just slow: the first resolution line
    // is logged, the closing one is not, and the bar rests at 10%.
    Frames(60);
    EXPECT_EQ(Scene(), game::kFirstSceneName);
    EXPECT_TRUE(game::DeveloperTools::DebugMode);
    EXPECT_TRUE(engine::Log::Contains("Initial screen resolution: 1080/1920"));
    EXPECT_FALSE(engine::Log::Contains("Resolution change ended. Loading InitialScene"));
    EXPECT_EQ(LoadingCanvas::Instance()->TextValue(), "Loading 10%");
    auto* script = world_->FindObjectOfType<game::ResolutionScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->developerConfirmationButton);
    EXPECT_TRUE(script->developerConfirmationButton->ActiveSelf());
    // Calls the handler directly; the panel test below presses the real button instead.
    script->SetDeveloperConfirmed();
    FramesUntilScene("Brelok_MainScene");
    EXPECT_EQ(Scene(), "Brelok_MainScene");
    // In a normal start the log is off by this point; developer mode keeps it on.
    EXPECT_TRUE(engine::Log::Enabled());
    // The developer panel came along and can wipe the saved game.
    auto* tools = world_->FindObjectOfType<game::DeveloperTools>(true);
    ASSERT_NE(tools, nullptr);
    tools->DeleteAllPrefs();
    EXPECT_FALSE(engine::Prefs::Store().HasKey("DeveloperModeForcedByUserKey"));
}

// The panel's buttons are clicked the way a tester does: through the event system.
TEST_F(StartupTest, DeveloperPanelButtonsToggleTheButtonsAndWipeTheSavedGame) {
    engine::Prefs::Store().SetInt("DeveloperModeForcedByUserKey", 1);
    // A second key beside the forcing one, so the check after the delete shows that the wipe
    // reaches other saved values too.
    engine::Prefs::Store().SetInt("level_total", 7);
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    Frames(2);
    auto* tools = world_->FindObjectOfType<game::DeveloperTools>(true);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->buttonsWrapper);
    engine::Object* wrapper = tools->buttonsWrapper.Get();
    // The toggle sits on the panel itself and the delete button inside the wrapper. Hiding the
    // wrapper therefore takes the delete button away but leaves the toggle there to bring it back.
    engine::Transform* toggle = tools->transform()->Find("ToggleButton");
    engine::Transform* deleteAll = wrapper->transform()->Find("DeleteAllButton");
    ASSERT_TRUE(toggle != nullptr && deleteAll != nullptr);
    auto click = [&](engine::Transform* button) {
        EXPECT_TRUE(engine::ui::EventSystem::Current()->ScriptClick(*button->GetObject())) << button->GetObject()->name;
        Frames(3);
    };

    ASSERT_TRUE(wrapper->ActiveSelf());
    click(toggle);
    EXPECT_FALSE(wrapper->ActiveSelf());
    // A hidden delete button cannot be pressed.
    EXPECT_FALSE(engine::ui::EventSystem::Current()->ScriptClick(*deleteAll->GetObject()));
    // The wrapper has to be showing again, or the delete click below would be refused like the one
    // above.
    click(toggle);
    EXPECT_TRUE(wrapper->ActiveSelf());

    click(deleteAll);
    EXPECT_FALSE(engine::Prefs::Store().HasKey("DeveloperModeForcedByUserKey"));
    EXPECT_FALSE(engine::Prefs::Store().HasKey("level_total"));
    EXPECT_TRUE(engine::Log::Contains("DeveloperTools: deleting every saved key"));

    // The confirmation button lets start-up go on.
    auto* script = world_->FindObjectOfType<game::ResolutionScript>();
    ASSERT_NE(script, nullptr);
    engine::Object* confirm = script->developerConfirmationButton.Get();
    ASSERT_NE(confirm, nullptr);
    // This click must succeed, so the confirmation is still up although the key that forced
    // developer mode was just deleted: wiping the store does not release the wait.
    click(confirm->transform()->Find("ConfirmButton"));
    EXPECT_FALSE(confirm->ActiveSelf());
    FramesUntilScene("Brelok_MainScene");
    EXPECT_EQ(Scene(), "Brelok_MainScene");
}

// The lookup that finds the panel in the developer tests gives null here after one frame, so the
// panel is not merely switched off.
TEST_F(StartupTest, WithoutDeveloperModeThePanelIsGone) {
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    Frames(1);
    EXPECT_EQ(world_->FindObjectOfType<game::DeveloperTools>(true), nullptr);
}

TEST_F(StartupTest, ASlowPublisherKeepsTheLoadingScreenAt60Percent) {
    engine::PublisherSdk::Reset();
    // Has to be in place before the first scene loads, as the publisher is started during
    // start-up. The second scene then waits at 60%, and the later FramesUntilScene gives the delay
    // time to run out.
    engine::PublisherSdk::DefaultSettings().readyDelaySeconds = 2.0;
    world_->Scenes().LoadSceneNow(game::kFirstSceneName);
    FramesUntilScene("Brelok_SecondScene");
    Frames(60);
    EXPECT_EQ(Scene(), "Brelok_SecondScene");
    EXPECT_EQ(LoadingCanvas::Instance()->TextValue(), "Loading 60%");
    FramesUntilScene("Brelok_MainScene", 200);
    EXPECT_EQ(Scene(), "Brelok_MainScene");
}

} // namespace
