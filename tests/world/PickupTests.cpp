/*
 * Places single pickups on an otherwise empty road and checks what the player or a rival gets from
 * touching them. The usual case loads a level, puts a piece at a racer's position, steps two
 * frames so the contact is handled, then reads the game's singletons. Pulses and quest increments
 * come from shared logs, which must be emptied before the pickup: PlayEmptyLevel clears the
 * pulses, ClearIncrements the quests. The gain formula is also checked alone, without a world.
 */
#include "WorldFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "screens/QuestManager.h"
#include "ui/KeyPanel.h"
#include "ui/UIMgr.h"
#include "world/Pickups.h"

namespace {

using game::QuestManager;

class PickupTest : public test::WorldFixture {
protected:
    // Adds up the logged amounts of one type rather than counting entries, so two increments of 1
    // and a single one of 2 both give 2. A type that was not logged gives 0.
    static int Quests(QuestManager::QuestType type) {
        int n = 0;
        for (const auto& [t, amount] : QuestManager::Increments())
            if (t == type) n += amount;
        return n;
    }
    // Where a pickup stands so the racer runs through it.
    static glm::vec3 At(const engine::Component* racer) { return Feet(racer) + glm::vec3(0, -0.2f, 0); }
};

// One pickup adds r / 12 × 0.8 and never passes a full balloon.
TEST(HeliumGain, ByDrawAndFill) {
    // amount is the fill before the pickup. With r at 1.8 the gain is 1.8 / 12 × 0.8 = 0.12; from
    // 9.95 that would reach 10.07, so there the cap decides.
    struct Case {
        float amount, r, expected;
    } cases[] = {
        {0.1f, 1.4f, 0.1f + 1.4f / 12.0f * 0.8f},
        {0.1f, 1.8f, 0.1f + 0.12f},
        {9.95f, 1.4f, 10.0f},
        {9.95f, 1.8f, 10.0f},
        {10.0f, 1.6f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.amount << " + r " << c.r);
        EXPECT_FLOAT_EQ(game::Helium::Gain(c.amount, c.r), c.expected);
    }
    // EXPECT_FLOAT_EQ accepts a few rounding steps either way, so the loop would let a value just
    // over 10 pass. This compares exactly.
    EXPECT_EQ(game::Helium::Gain(9.95f, 1.8f), 10.0f) << "exactly 10, not a rounding step past it";
}

TEST_F(PickupTest, HeliumTakenByThePlayerFillsCountsAndFliesIntoTheRacer) {
    PlayEmptyLevel();
    QuestManager::ClearIncrements();
    int raised = 0;
    // The handler writes to a local by reference, so it must come off again, under the same owner
    // and id, before the test returns.
    game::PlayerController::OnHeliumCollected.AddFn(this, 1, [&raised] { ++raised; });
    const float before = Fill();
    engine::Object* helium = Place("Helium", At(player_));
    Frames(2);
    game::PlayerController::OnHeliumCollected.RemoveFn(this, 1);
    // The bounds bracket a single gain, 0.0933 for a draw of 1.4 up to 0.12 for 1.8. A second gain
    // would break the upper one.
    EXPECT_GT(Fill(), before + 0.09f);
    EXPECT_LT(Fill(), before + 0.121f);
    EXPECT_EQ(game::GMgr::Instance()->CollectedHeliumThisRound, 1);
    EXPECT_EQ(Quests(QuestManager::QuestType::COLLECT_BALLOONS), 1);
    EXPECT_EQ(raised, 1);
    EXPECT_GE(Pulses(game::VibrationType::LightImpact), 1);
    EXPECT_FALSE(helium->GetComponent<engine::Collider>()->Enabled());
    EXPECT_TRUE(helium->transform()->IsChildOf(player_->transform()));
    // Fifteen frames are 0.25 s at 60 a second, so the flight is over and the helium must hang
    // under the level again, not under the racer.
    Frames(15); // the 0.2 s fly-in
    EXPECT_FALSE(helium->ActiveSelf());
    EXPECT_EQ(helium->transform()->Parent(), game::LevelMgr::Instance()->CurrentLevel->transform());
}

TEST_F(PickupTest, HeliumAtNineNinetyFiveFillsToExactlyTen) {
    PlayEmptyLevel();
    game::PumpController::Instance()->SetAmount(9.95f);
    Place("Helium", At(player_));
    Frames(2);
    EXPECT_EQ(Fill(), 10.0f);
}

TEST_F(PickupTest, HeliumTakenByARivalFillsOnlyTheRivalsBalloon) {
    PlayEmptyLevel(3);
    QuestManager::ClearIncrements();
    game::EnemyController* rival = Rival(0);
    rival->enemyPumpController->SetAmount(0.1f);
    const float playerFill = Fill();
    Place("Helium", At(rival));
    Frames(2);
    EXPECT_GT(rival->enemyPumpController->Amount(), 0.19f);
    EXPECT_EQ(Fill(), playerFill);
    EXPECT_EQ(game::GMgr::Instance()->CollectedHeliumThisRound, 0);
    EXPECT_EQ(Quests(QuestManager::QuestType::COLLECT_BALLOONS), 0);
    EXPECT_EQ(Pulses(game::VibrationType::LightImpact), 0);
}

TEST_F(PickupTest, AGemIsTakenOnceByThePlayer) {
    PlayEmptyLevel();
    QuestManager::ClearIncrements();
    engine::Object* gem = Place("Gem", At(player_));
    Frames(2);
    auto* g = gem->GetComponent<game::GemCollectible>();
    EXPECT_TRUE(g->AlreadyCollected());
    EXPECT_FALSE(g->model->ActiveSelf());
    EXPECT_EQ(game::GMgr::Instance()->CollectedGems(), 1);
    EXPECT_EQ(Quests(QuestManager::QuestType::COLLECT_X_GEMS), 1);
    EXPECT_EQ(Pulses(game::VibrationType::MediumImpact), 1);
    // Through it again: nothing more.
    MoveAway(gem);
    Frames(2);
    // Switched on by hand so that a disabled collider cannot be what keeps the count at 1: the gem
    // itself has to remember that it was taken.
    g->collider->SetEnabled(true);
    gem->transform()->SetPosition(At(player_));
    Frames(2);
    EXPECT_EQ(game::GMgr::Instance()->CollectedGems(), 1);
}

TEST_F(PickupTest, AGemTakenByARivalIsGoneForThePlayer) {
    PlayEmptyLevel(3);
    // A Ref and not a raw pointer, because the object is expected to be destroyed while the test
    // still asks about it.
    const engine::Ref<engine::Object> gem(Place("Gem", At(Rival(0))));
    Frames(2);
    EXPECT_FALSE(gem) << "the rival removes it";
    EXPECT_EQ(game::GMgr::Instance()->CollectedGems(), 0);
}

TEST_F(PickupTest, AGemAlreadyTakenByThePlayerIsIgnoredByARival) {
    PlayEmptyLevel(3);
    engine::Object* gem = Place("Gem", At(player_));
    Frames(2);
    ASSERT_EQ(game::GMgr::Instance()->CollectedGems(), 1);
    gem->GetComponent<game::GemCollectible>()->collider->SetEnabled(true);
    gem->transform()->SetPosition(At(Rival(0)));
    Frames(2);
    EXPECT_FALSE(gem->IsDestroying());
}

TEST_F(PickupTest, AGemARivalRemovedIsNotTakenByThePlayerInTheSameStep) {
    PlayEmptyLevel(3);
    // Both racers meet the gem in one physics step, the rival's contact told first:
    // the gem is only marked for destruction when the player's contact comes.
    engine::Object* gem = Place("Gem", {0, 0, 190});
    Frames(1);
    engine::Collider& volume = *gem->GetComponent<game::GemCollectible>()->collider;
    // Calling the handlers by hand fixes the order of the two contacts. The gem stands at 190, far
    // from the racers at the start, so no real contact gets in between.
    Rival(0)->GetComponent<game::EnemyGemHarvester>()->OnTriggerEnter(volume);
    player_->GetComponent<game::GemHarvester>()->OnTriggerEnter(volume);
    EXPECT_EQ(game::GMgr::Instance()->CollectedGems(), 0);
    const engine::Ref<engine::Object> ref(gem);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(PickupTest, AKeyShowsOneMoreOnThePanelWhileTheSavedCountWaits) {
    PlayEmptyLevel();
    game::Storage::SetKeys(2);
    game::KeyPanel* panel = game::UIMgr::Instance()->duringBattleKeyPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Count(), 2);
    engine::Object* key = Place("KeyCollectible", At(player_));
    Frames(2);
    EXPECT_EQ(panel->Count(), 3);
    EXPECT_EQ(game::Storage::Keys(), 2);
    EXPECT_TRUE(game::GMgr::Instance()->KeyCollectedOnThisLevel);
    EXPECT_TRUE(panel->keys[2]->GetObject()->ActiveSelf());
    auto* k = key->GetComponent<game::KeyCollectible>();
    EXPECT_TRUE(k->AlreadyCollected());
    EXPECT_FALSE(k->model->ActiveSelf());
    // Calling back() on an empty list is undefined, hence the ASSERT. Pulses() leaves out
    // transient records, so the key's is read from the log directly.
    ASSERT_FALSE(game::VibrationMgr::Recorded().empty());
    EXPECT_TRUE(game::VibrationMgr::Recorded().back().transient);
}

TEST_F(PickupTest, RivalsDoNotTakeKeys) {
    PlayEmptyLevel(3);
    engine::Object* key = Place("KeyCollectible", At(Rival(0)));
    Frames(2);
    EXPECT_FALSE(key->GetComponent<game::KeyCollectible>()->AlreadyCollected());
    EXPECT_FALSE(game::GMgr::Instance()->KeyCollectedOnThisLevel);
}

TEST_F(PickupTest, ABoltBoostsWhoeverTakesItAndIsGone) {
    PlayEmptyLevel(3);
    engine::Object* bolt = Place("LightningBolt", At(player_));
    Frames(2);
    EXPECT_GT(player_->LightningBoltSpeedMultiplier, 2.0f);
    EXPECT_FALSE(bolt->ActiveSelf());
    EXPECT_EQ(Pulses(game::VibrationType::HeavyImpact), 1);

    game::EnemyController* rival = Rival(0);
    engine::Object* second = Place("LightningBolt", At(rival));
    Frames(2);
    EXPECT_GT(rival->LightningBoltSpeedMultiplier, 2.0f);
    EXPECT_LE(rival->LightningBoltSpeedMultiplier, 2.3f);
    EXPECT_FALSE(second->ActiveSelf());
    // Seventy frames are about 1.17 s. By then both boosts must have run out and left the
    // multipliers at exactly 1, not merely near it.
    Frames(70);
    EXPECT_EQ(rival->LightningBoltSpeedMultiplier, 1.0f);
    EXPECT_EQ(player_->LightningBoltSpeedMultiplier, 1.0f);
}

} // namespace
