/*
 * Checks that the first racer to reach the sky finish's entrance settles how the race goes on. The
 * tests call OnTriggerEnter directly with the player's or a rival's collider, then step frames and
 * read the outcome from the player, the rivals and gm_. SetUp hands both rivals to a LevelMgr, and
 * both tests finish with a late arrival that must leave the outcome alone.
 */
#include <gtest/gtest.h>

#include "finish/EntranceCameraTrigger.h"
#include "finish/FinishFixture.h"
#include "game/LevelMgr.h"

namespace {

class EntranceTest : public test::FinishFixture {
protected:
    void SetUp() override {
        FinishFixture::SetUp();
        if (HasFatalFailure()) return;
        engine::Object* lm = world_->CreateObject("LevelMgr");
        // The object is inactive while the component is added and both rivals are assigned, so
        // activation finds them in place.
        lm->SetActive(false);
        levels_ = lm->AddComponent<game::LevelMgr>();
        levels_->enemyController1 = rivals_[0];
        levels_->enemyController2 = rivals_[1];
        lm->SetActive(true);
        entrance_ = PlaceAhead("SkyFinish/Entrance", 30.0f)->GetComponent<game::EntranceCameraTrigger>();
    }
    game::LevelMgr* levels_ = nullptr;
    game::EntranceCameraTrigger* entrance_ = nullptr;
};

TEST_F(EntranceTest, ThePlayerEnteringTakesTheRunUpAndStopsTheRivals) {
    StartRace(1.0f);
    entrance_->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(player_->IsRunningOnFinish);
    EXPECT_EQ(player_->finishEntranceVirtualCamera->Priority, 1);
    EXPECT_EQ(player_->mainVirtualCamera->Priority, 0);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Rival(i).MovementEnabled) << i;
    for (const auto& ps : entrance_->pss) EXPECT_TRUE(ps->IsPlaying());
    Frames(70);
    EXPECT_NEAR(player_->transform()->LocalPosition().x, 0.0f, 1e-3f); // centred on the road
    // A rival arriving afterwards changes nothing.
    entrance_->OnTriggerEnter(RivalCollider(0));
    EXPECT_FALSE(player_->IsDead);
    EXPECT_TRUE(gm_->Game_Running);
}

TEST_F(EntranceTest, ARivalThatGetsThereFirstEndsThePlayersRun) {
    StartRace(1.0f);
    // Taken before the trigger, because the rival's 40-unit run into the finish is measured from
    // where it stood at the touch.
    const float z = Rival(1).transform()->LocalPosition().z;
    entrance_->OnTriggerEnter(RivalCollider(1));
    EXPECT_TRUE(player_->IsDead);
    EXPECT_FALSE(gm_->Game_Running);
    EXPECT_EQ(player_->finishEntranceVirtualCamera->Priority, 1);
    EXPECT_FALSE(Rival(0).MovementEnabled); // the other rival drops out
    Frames(370);
    EXPECT_NEAR(Rival(1).transform()->LocalPosition().z, z + 40.0f, 1e-2f); // runs on into the finish
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    // The level is over: the player arriving now does not take the run-up.
    entrance_->OnTriggerEnter(PlayerCollider());
    EXPECT_FALSE(player_->IsRunningOnFinish);
}

} // namespace
