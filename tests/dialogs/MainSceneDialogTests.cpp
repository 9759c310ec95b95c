/*
 * Plays the game's main scene and checks that failing or winning a level brings up its dialog
 * through the manager. OnFail and OnWin start the path, the dialogs are then found in the world by
 * type, and the retry button is clicked through the event system to follow the level cycle on.
 */
#include "engine/ui/EventSystem.h"
#include "game/GameFixture.h"
#include "persistence/Storage.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "screens/LevelFailedDialog.h"
#include "ui/DialogMgr.h"

namespace {

using game::DialogMgr;
using game::GMgr;

// The game's own scene: the end-of-level dialogs come through the manager, over the
// dimming background, and their button carries on with the level cycle.
class MainSceneDialogTest : public test::GameFixture {
protected:
    // The history is cleared last, after the first level is ready, so that hooks counted in a test
    // come from what the test itself did.
    void SetUp() override {
        GameFixture::SetUp();
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        GMgr::HookHistory().clear();
    }
    // Looks among active objects only and returns the first match, or null while the object is
    // hidden or absent.
    engine::Object* Find(const std::string& name) const {
        for (engine::Transform* t : world_->FindObjectsOfType<engine::Transform>(false))
            if (t->GetObject()->name == name) return t->GetObject();
        return nullptr;
    }
};

TEST_F(MainSceneDialogTest, TheFailedDialogDimsTheScreenAndItsRetryRebuildsTheLevel) {
    GMgr::Instance()->OnFail(0.0f);
    Frames(30);
    DialogMgr* mgr = DialogMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    auto failed = world_->FindObjectsOfType<game::LevelFailedDialog>(false);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(mgr->currentDialog.Get(), failed[0]);
    EXPECT_NEAR(mgr->dialogBackground->background->color.a, 0.6f, 1e-3f);

    Frames(180); // the retry button shows after a few seconds
    engine::Object* retry = Find("NoThanksButton");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(engine::ui::EventSystem::Current()->ScriptClick(*retry));
    Frames(30);
    EXPECT_TRUE(world_->FindObjectsOfType<game::LevelFailedDialog>(true).empty());
    EXPECT_FALSE(mgr->AreThereActiveDialogs);
    EXPECT_EQ(game::Storage::LevelTotal.Value(), 0) << "the same level again";
    UntilLevelReady();
    // The first level's hook was cleared in SetUp, so this one comes from the rebuild after the
    // retry.
    EXPECT_GE(CountHook("OnLevelLoaded"), 1u);
}

TEST_F(MainSceneDialogTest, AWinWhileAnotherDialogIsUpWaitsItsTurn) {
    GMgr::Instance()->OnFail(0.0f);
    GMgr::Instance()->OnWin(0.0f, false);
    Frames(30);
    DialogMgr* mgr = DialogMgr::Instance();
    // The waiting dialog is inactive, hence the search with true.
    auto completed = world_->FindObjectsOfType<game::LevelCompletedDialog_Full>(true);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(mgr->QueuedDialogs(), (std::vector<game::BaseDialog*>{completed[0]}));
    mgr->currentDialog->Hide(true);
    EXPECT_EQ(mgr->currentDialog.Get(), completed[0]);
    EXPECT_TRUE(completed[0]->IsActive());
}

} // namespace
