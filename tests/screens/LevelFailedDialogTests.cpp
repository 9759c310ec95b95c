/*
 * Plays level 1 in the game's main scene until it is lost, then checks what the player is shown
 * and what each way out changes. The first fixture loses the level during setup and records
 * counters, so its tests measure only what the skip or retry adds. The second presses the
 * developer key on a running level and follows the fade until the next load. The last loses one
 * level after another in different ways and reads the dialog's message, reloading between cases.
 * Time passes only through the fixture's frame calls, so the frame counts stand for the delays
 * being tested.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "finish/EntranceCameraTrigger.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "rivals/EnemyController.h"
#include "screens/FailPanel.h"
#include "screens/LevelFailedDialog.h"
#include "screens/QuestManager.h"
#include "ui/DialogMgr.h"
#include "ui/GameProgressPanel.h"
#include "world/Obstacles.h"

namespace {

using game::LevelFailedDialog;
using game::Storage;

// The main scene with level 1 just lost: the failed dialog is up.
class LevelFailedDialogTest : public test::GameFixture {
protected:
    // The order matters: the level must be ready before it is failed, and the dialog needs the
    // frames after it to come up. The baselines are taken last, so whatever the loss itself
    // counted is not charged to the test.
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
    // Gives null for several dialogs as well as for none, so a non-null result also shows that
    // there is exactly one.
    LevelFailedDialog* Dialog() const {
        auto all = world_->FindObjectsOfType<LevelFailedDialog>(false);
        return all.size() == 1 ? all[0] : nullptr;
    }
    // Searches below the dialog's Panel and gives null once the dialog is gone, which Tap reports
    // by the button's name.
    engine::Object* Button(const std::string& name) const {
        LevelFailedDialog* d = Dialog();
        engine::Transform* t = d != nullptr ? d->transform()->Find("Panel/" + name) : nullptr;
        return t != nullptr ? t->GetObject() : nullptr;
    }
    // A real tap at the button's place, through the event system.
    void Tap(const std::string& name) {
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        engine::Object* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(engine::ui::EventSystem::Current()->ScriptClick(*b)) << name;
        // Long enough for the press to be handled, yet short enough that a closing dialog still
        // exists for the tests that press it again.
        Frames(3);
    }
    int Builds() const { return game::LevelMgr::Instance()->BuildCount() - buildsBefore_; }
    int CompletedNotices() const {
        int n = 0;
        // Lines without an "event" entry fall back to an empty string and are not counted.
        for (const auto& line : AnalyticsLines())
            if (line.value("event", "") == "level_completed") ++n;
        return n;
    }
    int buildsBefore_ = 0;
    int attemptsBefore_ = 0;
};

TEST_F(LevelFailedDialogTest, ASkipGrantedByTheVideoCountsTheLevelAsCompletedAndBuildsTheNext) {
    engine::Application::platform() = engine::Platform::LinuxPlayer; // the desktop grants at once
    // Held as a Ref so that the test can ask, after the tap, whether the dialog still exists
    // before calling into it.
    engine::Ref<LevelFailedDialog> dialog(Dialog());
    Tap("SkipLevelButton");
    ASSERT_TRUE(dialog) << "still closing";
    dialog->SkipLevelClicked(); // a second press while it closes skips nothing more
    Frames(30);

    EXPECT_EQ(Storage::LevelTotal.Value(), 1);
    EXPECT_EQ(Storage::LevelAttempts.Value(), attemptsBefore_ + 1);
    EXPECT_EQ(CompletedNotices(), 1);
    const auto& quests = game::QuestManager::Increments();
    using Q = game::QuestManager::QuestType;
    // Exactly one entry of each kind is expected; if the second press were honoured, there would
    // be two.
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

    // With the 33 frames since the tap, this takes the dialog past the three seconds during which
    // the retry cannot be pressed.
    Frames(180);
    Tap("NoThanksButton");
    Frames(30);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Builds(), 1);
}

TEST_F(LevelFailedDialogTest, TheRetryIsOutOfReachForThreeSecondsThenRebuildsTheSameLevel) {
    engine::Object* retry = Button("NoThanksButton");
    ASSERT_NE(retry, nullptr);
    // The button exists from the start but at zero scale, so it has no area to hit.
    EXPECT_EQ(retry->transform()->LocalScale(), glm::vec3(0.0f));
    // A tap where it will be: the panel under it takes the tap.
    const glm::vec2 at(engine::ui::RectOf(retry)->WorldCenter());
    // Raw touches are queued at the position instead of using Tap, which aims at the button
    // itself. What lies at that point then decides who receives the press.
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
    // Called directly, past the event system, so the dialog itself has to ignore the repeat.
    dialog->NoThanksClicked();
    Frames(30);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Builds(), 1) << "one rebuild, however often it is tapped";
    EXPECT_EQ(Storage::LevelTotal.Value(), 0);
    // Unlike the skip, a retry leaves the attempt count where the loss put it.
    EXPECT_EQ(Storage::LevelAttempts.Value(), attemptsBefore_);
    EXPECT_EQ(CompletedNotices(), 0);
}

} // namespace

namespace {

// Has no setup of its own, because the test must switch the developer keys on before it loads the
// scene.
class FailPanelTest : public test::GameFixture {
protected:
    // Press and release each get a frame, so a second call is a new press and not a key still held
    // down.
    void PressM() {
        engine::Input::QueueKey(engine::Key::M, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::M, false);
        Frames(1);
    }
};

TEST_F(FailPanelTest, TheDeveloperKeyFailsARunningLevelOnceAndTheFadeClearsWithTheNextLevel) {
    game::DeveloperTools::CommandLineKeys = true;
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    UntilLevelReady();
    game::FailPanel* panel = game::FailPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // Without a running level the key would have nothing to fail, and the single hook expected
    // below would prove nothing.
    ASSERT_TRUE(game::GMgr::Instance()->Game_Running);
    PressM();
    PressM(); // the level is already lost
    Frames(30);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_NEAR(panel->CanvasGroup->alpha, 1.0f, 1e-4f);
    EXPECT_EQ(world_->FindObjectsOfType<LevelFailedDialog>(true).size(), 1u);

    // Loads directly instead of going through the dialog's buttons, so the cleared fade is tied to
    // the load.
    game::LevelMgr::Instance()->LoadLevel();
    UntilLevelReady();
    EXPECT_EQ(panel->CanvasGroup->alpha, 0.0f);
}

} // namespace

namespace level_failed_message_tests {

// Level 1 running, the runner put at a share of its track, then lost the way a
// player loses it; the failed dialog says what happened and how far the run got.
class FailMessage : public test::GameFixture {
protected:
    // Ends with the level begun, because each loss is meant to strike a run in progress.
    void SetUp() override {
        GameFixture::SetUp();
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        game::GMgr::Instance()->BeginLevel();
        Frames(2);
    }
    // Shares are measured from the player's start to a little before the last control point, using
    // the progress panel's own constant. With a start of 10 and an end of 210, a share of 0.475
    // puts the player at 105.
    static void PutPlayerAt(float share) {
        game::PlayerController* p = game::PlayerController::Instance();
        const float start = p->StartingAbsolutePos;
        const float end = game::LevelMgr::Instance()->LastControlPointAbsolutePos - game::GameProgressPanel::kEndBeforeLastPoint;
        p->splineController->SetAbsolutePosition(start + share * (end - start));
    }
    // Returns a readable marker instead of failing, so a missing or doubled dialog shows up in the
    // comparison of messages.
    std::string Message() const {
        auto all = world_->FindObjectsOfType<LevelFailedDialog>(false);
        if (all.size() != 1 || !all[0]->messageText) return "<no failed dialog>";
        return all[0]->messageText->text;
    }
};

TEST_F(FailMessage, TheFailedDialogSaysWhatHappenedAndHowFarTheRunGot) {
    struct Loss {
        const char* name;
        float share;
        std::function<void(engine::World&)> lose;
        const char* message;
    };
    // Shares of 0.925 and 0.475 expect 92 and 47: the percentage is cut, not rounded, and the
    // spare half keeps small float errors from changing it. A full share still reads 99. The
    // developer key names neither a cause nor a distance.
    const Loss losses[] = {
        {"gap", 0.925f,
         [](engine::World& w) {
             // The trigger is called by hand with the player's collider, so the result does not
             // depend on physics bringing the two together.
             game::DeathZone* zone = w.CreateObject("Pit")->AddComponent<game::DeathZone>();
             zone->OnTriggerEnter(*game::PlayerController::Instance()->GetComponent<engine::Collider>());
         },
         "You fell into a gap!\nSo close! 92 %"},
        {"wall", 0.475f,
         [](engine::World&) {
             // The pump is emptied before the collision, since this case is about hitting a wall
             // with no helium left.
             game::PumpController::Instance()->SetAmount(0);
             game::PlayerController::Instance()->OnFrontGroundCollision();
         },
         "Out of helium at a wall!\nYou got 47 % of the way"},
        {"spiked pole", 0.1f, [](engine::World&) { game::PlayerController::Instance()->OnSpikedPoleContact(); },
         "A hazard got you!\nYou got 10 % of the way"},
        {"rival first", 1.0f,
         [](engine::World& w) {
             auto* gate = w.CreateObject("Gate")->AddComponent<game::EntranceCameraTrigger>();
             game::EnemyController* rival = game::LevelMgr::Instance()->enemyController1.Get();
             // ASSERT returns from the lambda alone, so on failure the loop still goes on to
             // compare the message.
             ASSERT_NE(rival, nullptr);
             gate->OnTriggerEnter(*rival->GetComponent<engine::Collider>());
         },
         "A rival got there first!\nSo close! 99 %"},
        {"developer key", 0.5f, [](engine::World&) { game::GMgr::Instance()->OnFail(0.0f); },
         "Skip this level or try again."},
    };
    for (const Loss& loss : losses) {
        // Names the case in failure output, since the cases share the same lines.
        SCOPED_TRACE(loss.name);
        PutPlayerAt(loss.share);
        loss.lose(*world_);
        Frames(150); // past the longest delay before the dialog
        EXPECT_EQ(Message(), loss.message);
        // TRY AGAIN for the next case.
        for (LevelFailedDialog* d : world_->FindObjectsOfType<LevelFailedDialog>(false)) d->Hide(true);
        Frames(2);
        game::LevelMgr::Instance()->LoadLevel();
        UntilLevelReady();
        // Repeats the end of the setup, so each case starts from a freshly built, running level.
        game::GMgr::Instance()->BeginLevel();
        Frames(2);
    }
}

} // namespace level_failed_message_tests
