/*
 * Plays a lost level through whole frames of the main scene and checks what each way out leaves
 * behind. One fixture loses the level by calling OnFail and then taps the dialog's buttons; the
 * other loses it with the M key and watches the fade. Outcomes are read from stored counters, the
 * build count, analytics lines, quest increments and hooks, partly as differences from snapshots
 * taken after the loss.
 */
#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "screens/FailPanel.h"
#include "screens/LevelFailedDialog.h"
#include "screens/QuestManager.h"
#include "ui/DialogMgr.h"

namespace {

using game::LevelFailedDialog;
using game::Storage;

// The main scene with level 1 just lost: the failed dialog is up.
class LevelFailedDialogTest : public test::GameFixture {
protected:
    // The snapshots and ClearIncrements come after the 30 frames of losing, so that what loading
    // and losing recorded stays out of the tests' counts.
    void SetUp() override {
        GameFixture::SetUp();
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        game::GMgr::Instance()->OnFail(0.0f);
        Frames(30);
        game::QuestManager::ClearIncrements();
        buildsBefore_ = game::LevelMgr::Instance()->BuildCount();
        attemptsBefore_ = Storage::LevelAttempts.Value();
    }
    // Null stands for no dialog and also for two or more, so a tap fails as well when the loss has
    // opened a duplicate.
    LevelFailedDialog* Dialog() const {
        auto all = world_->FindObjectsOfType<LevelFailedDialog>(false);
        return all.size() == 1 ? all[0] : nullptr;
    }
    engine::Object* Button(const std::string& name) const {
        LevelFailedDialog* d = Dialog();
        engine::Transform* t = d != nullptr ? d->transform()->Find("Panel/" + name) : nullptr;
        return t != nullptr ? t->GetObject() : nullptr;
    }
    // A real tap at the button's place, through the event system.
    void Tap(const std::string& name) {
        engine::Object* b = Button(name);
        // A failed ASSERT leaves Tap but not the calling test, which runs on, so tests check the
        // dialog again before they use it.
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(engine::ui::EventSystem::Current()->ScriptClick(*b)) << name;
        Frames(3);
    }
    int Builds() const { return game::LevelMgr::Instance()->BuildCount() - buildsBefore_; }
    int CompletedNotices() const {
        int n = 0;
        for (const auto& line : AnalyticsLines())
            if (line.value("event", "") == "level_completed") ++n;
        return n;
    }
    int buildsBefore_ = 0;
    int attemptsBefore_ = 0;
};

TEST_F(LevelFailedDialogTest, ASkipGrantedByTheVideoCountsTheLevelAsCompletedAndBuildsTheNext) {
    engine::Application::platform() = engine::Platform::LinuxPlayer; // the desktop grants at once
    engine::Ref<LevelFailedDialog> dialog(Dialog());
    Tap("SkipLevelButton");
    ASSERT_TRUE(dialog) << "still closing";
    // Called directly, with no button or hit test in between: the handler itself has to ignore the
    // second press.
    dialog->SkipLevelClicked(); // a second press while it closes skips nothing more
    Frames(30);

    EXPECT_EQ(Storage::LevelTotal.Value(), 1);
    // The attempts were sampled after the loss, so the one added here belongs to the skip; the
    // retry test expects no increase.
    EXPECT_EQ(Storage::LevelAttempts.Value(), attemptsBefore_ + 1);
    EXPECT_EQ(CompletedNotices(), 1);
    const auto& quests = game::QuestManager::Increments();
    using Q = game::QuestManager::QuestType;
    EXPECT_EQ(std::count(quests.begin(), quests.end(), std::pair{Q::WIN_X_LEVELS, 1}), 1);
    EXPECT_EQ(std::count(quests.begin(), quests.end(), std::pair{Q::ACHIEVE_LEVEL_X, 1}), 1);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Builds(), 1);
    EXPECT_EQ(CountHook("OnLevelWin"), 0u) << "a skip pays nothing and raises no win";
}

TEST_F(LevelFailedDialogTest, WithoutAVideoTheSkipDoesNothingAndTheRetryRemainsTheWayOn) {
    // The fixture plays on a phone, where no video is loaded.
    Tap("SkipLevelButton");
    Frames(30);
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_EQ(Storage::LevelTotal.Value(), 0);
    EXPECT_EQ(Builds(), 0);

    // Setup's 30 frames, the tap's 3, the 30 above and these 180 make 243, about four seconds at
    // 60 frames a second, which outlasts the retry's delay.
    Frames(180);
    Tap("NoThanksButton");
    Frames(30);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Builds(), 1);
}

TEST_F(LevelFailedDialogTest, TheRetryIsOutOfReachForThreeSecondsThenRebuildsTheSameLevel) {
    engine::Object* retry = Button("NoThanksButton");
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->transform()->LocalScale(), glm::vec3(0.0f));
    // A tap where it will be: the panel under it takes the tap.
    const glm::vec2 at(engine::ui::RectOf(retry)->WorldCenter());
    // Queued by hand because Tap asserts that the button takes the click, and here it must not.
    // Down and up fall in different frames.
    engine::Input::QueueTouchDown(0, at);
    Frames(1);
    engine::Input::QueueTouchUp(0, at);
    Frames(60);
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_EQ(Builds(), 0);

    Frames(120); // past three seconds and the pop-up
    EXPECT_NEAR(retry->transform()->LocalScale().x, 1.0f, 1e-4f);
    engine::Ref<LevelFailedDialog> dialog(Dialog());
    Tap("NoThanksButton");
    ASSERT_TRUE(dialog) << "still closing";
    dialog->NoThanksClicked();
    Frames(30);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Builds(), 1) << "one rebuild, however often it is tapped";
    EXPECT_EQ(Storage::LevelTotal.Value(), 0);
    EXPECT_EQ(Storage::LevelAttempts.Value(), attemptsBefore_);
    EXPECT_EQ(CompletedNotices(), 0);
}

} // namespace

namespace {

class FailPanelTest : public test::GameFixture {
protected:
    // Press and release each get a frame, so a second call is a new press and not a key still
    // held.
    void PressM() {
        engine::Input::QueueKey(engine::Key::M, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::M, false);
        Frames(1);
    }
};

TEST_F(FailPanelTest, TheDeveloperKeyFailsARunningLevelOnceAndTheFadeClearsWithTheNextLevel) {
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    UntilLevelReady();
    game::FailPanel* panel = game::FailPanel::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(game::GMgr::Instance()->Game_Running);
    PressM();
    PressM(); // the level is already lost
    Frames(30);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_NEAR(panel->CanvasGroup->alpha, 1.0f, 1e-4f);
    EXPECT_EQ(world_->FindObjectsOfType<LevelFailedDialog>(true).size(), 1u);

    // Loads through LevelMgr with no button tapped, so the cleared fade is owed to the load and
    // not to the dialog's handlers.
    game::LevelMgr::Instance()->LoadLevel();
    UntilLevelReady();
    EXPECT_EQ(panel->CanvasGroup->alpha, 0.0f);
}

} // namespace
