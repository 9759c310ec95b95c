/*
 * Checks what a multiplier block does to the balloon, the running count and the collect sounds
 * when a racer enters it, and how the sky finish numbers a row of blocks. The block tests build
 * one through Block() and set it off by running into it or by calling OnTriggerEnter. The count is
 * static in AB52_FinishCameraTrigger, so it outlives a block, and FinishFixture zeroes it before
 * each test.
 */
#include <gtest/gtest.h>

#include "finish/AB52Finish.h"
#include "finish/FinishFixture.h"
#include "finish/FinishMultiplier.h"
#include "persistence/Storage.h"
#include "ui/UIMgr.h"

namespace {

using game::FinishMultiplier;
using game::FinishMultiplierType;

class MultiplierBlockTest : public test::FinishFixture {
protected:
    FinishMultiplier* Block(FinishMultiplierType type, int multiplier, float ahead = 6.0f) {
        FinishMultiplier* b = PlaceAhead("SkyFinish/Multiplier", ahead)->GetComponent<FinishMultiplier>();
        b->type = type;
        b->multiplier = multiplier;
        // Type and multiplier must be set first: the label and material the tests read after this
        // call depend on them.
        b->Initialize();
        return b;
    }
};

TEST_F(MultiplierBlockTest, RunningThroughAnAddingBlockHandsOverItsBalloonsOnce) {
    FinishMultiplier* block = Block(FinishMultiplierType::ADD, 12);
    EXPECT_EQ(block->text->text, "+12");
    EXPECT_EQ(block->mr->sharedMaterial(), block->blue.Get());
    StartRunning(1.0f);
    const float before = pump_->Amount();
    // Contact comes from the player's own run here, not from a direct call; the assertion that
    // follows reports a block still unused after 120 frames.
    Until([&] { return block->Activated(); }, 120);
    ASSERT_TRUE(block->Activated());
    EXPECT_NEAR(pump_->Amount(), before + 1.2f, 1e-4f);
    EXPECT_EQ(Counted(), 12);
    EXPECT_FALSE(block->innerModel->ActiveSelf());
    // Through and past it: it is used up.
    Frames(60);
    EXPECT_NEAR(pump_->Amount(), before + 1.2f, 1e-4f);
    EXPECT_EQ(Counted(), 12);
    EXPECT_EQ(Collects(), 12u);
}

TEST_F(MultiplierBlockTest, ASubtractingBlockNeverTakesTheBalloonOrTheCountBelowZero) {
    FinishMultiplier* block = Block(FinishMultiplierType::SUBTRACT, 50);
    EXPECT_EQ(block->text->text, "-50");
    EXPECT_EQ(block->mr->sharedMaterial(), block->red.Get());
    Start(2.0f);
    // 7 less 50 would be -43; the count must stop at 0 instead.
    game::AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(7);
    block->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(pump_->Amount(), 0.0f);
    EXPECT_EQ(Counted(), 0);
    ASSERT_EQ(CollectPitches().size(), 1u);
    EXPECT_FLOAT_EQ(CollectPitches()[0], 0.7f);
}

// One sound per balloon, at most thirty, squeezed into 0.4 s and rising in pitch.
TEST_F(MultiplierBlockTest, TheCollectRippleIsCappedAtThirtySoundsWithinItsSpan) {
    // Spacing is 0.4 s over the full multiplier, not over the capped number of sounds, so 100
    // balloons end at 29 x 0.004 = 0.116 s. Pitch climbs 0.03 a sound from 1.0: twelve sounds end
    // at 1 + 11 x 0.03 = 1.33.
    const struct {
        int multiplier;
        std::size_t sounds;
        float allPlayedBy; // seconds
        float lastPitch;
    } cases[] = {
        {100, 30, 0.12f, 1.87f}, // 0.004 s apart
        {60, 30, 0.2f, 1.87f},   // 0.0067 s apart: thirty within the first 0.2 s
        {30, 30, 0.4f, 1.87f},
        {12, 12, 0.4f, 1.33f},
        {1, 1, 0.01f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        game::AudioManager::ClearRequests();
        Start(1.0f);
        FinishMultiplier* block = Block(FinishMultiplierType::ADD, c.multiplier, 50.0f);
        block->OnTriggerEnter(PlayerCollider());
        // Fine frames, so each callback lands in the frame of its own time.
        Frames(static_cast<int>(c.allPlayedBy / 0.001f) + 2, 0.001f);
        const std::vector<float> pitches = CollectPitches();
        // Fatal on a mismatch, because back() on an empty vector is undefined.
        ASSERT_EQ(pitches.size(), c.sounds);
        EXPECT_NEAR(pitches.back(), c.lastPitch, 1e-4f);
        Frames(60);
        EXPECT_EQ(Collects(), c.sounds); // nothing more later
        engine::Destroy(block->GetObject());
    }
}

TEST_F(MultiplierBlockTest, ARivalPassesThroughWithoutUsingTheBlockUp) {
    FinishMultiplier* block = Block(FinishMultiplierType::ADD, 20);
    Start(1.0f);
    block->OnTriggerEnter(RivalCollider(0));
    EXPECT_FALSE(block->Activated());
    EXPECT_EQ(Counted(), 0);
    EXPECT_EQ(Collects(), 0u);
    block->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(block->Activated());
    EXPECT_EQ(Counted(), 20);
}

// (i + 2) / n × (v + 9): the stronger the balloon, the bigger the blocks; buying an
// upgrade renumbers the blocks already standing.
TEST_F(MultiplierBlockTest, TheSkyFinishNumbersItsBlocksFromTheBalloonUpgrade) {
    engine::Object* root = world_->CreateObject("Finish");
    root->SetActive(false);
    auto* finish = root->AddComponent<game::AB52Finish>();
    for (int i = 0; i < 3; ++i) {
        engine::Object* b = engine::Assets::Instantiate("SkyFinish/Multiplier", root->transform());
        auto* block = b->GetComponent<FinishMultiplier>();
        // Starts as SUBTRACT so that the plus signs and blue material below prove the finish sets
        // the type itself.
        block->type = FinishMultiplierType::SUBTRACT;
        finish->multipliers.emplace_back(block);
    }
    auto labels = [&] {
        std::string out;
        for (const auto& m : finish->multipliers) out += m->text->text + " ";
        return out;
    };
    root->SetActive(true);
    // With three blocks and v = 0 the values are 2/3, 3/3 and 4/3 of 9.
    EXPECT_EQ(labels(), "+6 +9 +12 ");
    for (const auto& m : finish->multipliers) EXPECT_EQ(m->mr->sharedMaterial(), m->blue.Get());
    game::Storage::IncrementalBalloons.Set(5);
    // The event carries no value, so the upgrade is stored before it is raised. With v = 5 the
    // results 9.33, 14 and 18.67 are cut to 9, 14 and 18.
    game::UIMgr::OnIncrementalBalloonChanged.Raise();
    EXPECT_EQ(labels(), "+9 +14 +18 ");
    EXPECT_EQ(game::AB52Finish::MultiplierFor(0, 4, 0), 4);
    EXPECT_EQ(game::AB52Finish::MultiplierFor(3, 4, 1), 12);
}

} // namespace
