/*
 * Checks the balloon gates by placing one ahead of the player and sending a collider into it. The
 * trigger decides by who entered and by the gate's operation: an adding gate counts balloons and
 * plays a run of collect sounds, the others only pulse, and a rival changes nothing. Counts,
 * sounds and pulses are read back through the fixture.
 */
#include <gtest/gtest.h>

#include "finish/BalloonMultiplier.h"
#include "finish/FinishFixture.h"

namespace {

using game::AddType;
using game::BalloonMultiplier;

class BalloonGateTest : public test::FinishFixture {
protected:
    // The type and value replace the prefab's own, so Initialize has to run after they are set for
    // the frame and labels to match.
    BalloonMultiplier* Gate(AddType type, int value, float ahead = 6.0f) {
        BalloonMultiplier* gate = PlaceAhead("Pieces/BalloonGate", ahead)->GetComponent<BalloonMultiplier>();
        gate->AddType = type;
        gate->Value = value;
        gate->Initialize();
        return gate;
    }
    static std::vector<std::string> Labels(const BalloonMultiplier& g) {
        std::vector<std::string> out;
        for (const auto& t : g.texts) out.push_back(t->text);
        return out;
    }
};

TEST_F(BalloonGateTest, AGateShowsItsOperationInItsFrameAndOnEveryLabel) {
    const struct {
        AddType type;
        int value;
        const char* label;
        bool blue;
    } cases[] = {
        {AddType::Multiply, 2, "X 2", true},
        {AddType::Add, 5, "+ 5", true},
        {AddType::Subtract, 3, "- 3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BalloonMultiplier* g = Gate(c.type, c.value);
        ASSERT_EQ(g->texts.size(), 2u); // both faces of the sign
        EXPECT_EQ(Labels(*g), (std::vector<std::string>{c.label, c.label}));
        EXPECT_EQ(g->wrapperBlue->ActiveSelf(), c.blue);
        EXPECT_EQ(g->wrapperRed->ActiveSelf(), !c.blue);
    }
}

TEST_F(BalloonGateTest, AnAddingGateCountsItsBalloonsWithARippleCappedAtPitchTwo) {
    BalloonMultiplier* g = Gate(AddType::Add, 25);
    Start(1.0f);
    g->OnTriggerEnter(PlayerCollider());
    // The whole amount is counted inside the trigger call; only the sounds are spread over time.
    EXPECT_EQ(Counted(), 25);
    EXPECT_EQ(HeavyPulses(), 1u);
    // 0.012 s apart: all 25 within 0.3 s, none before its time.
    Frames(100, 0.001f);
    // The ninth sound is due at 8 x 0.012 = 0.096 s and the tenth at 0.108 s, after these 0.1 s.
    EXPECT_EQ(CollectPitches().size(), 9u); // 0, 0.012, ... 0.096
    Frames(200, 0.001f);
    const std::vector<float> pitches = CollectPitches();
    ASSERT_EQ(pitches.size(), 25u);
    // The values fit a rise of 0.05 per sound from 1: 1 + 19 x 0.05 = 1.95, and index 20 reaches
    // the cap.
    EXPECT_NEAR(pitches[19], 1.95f, 1e-4f);
    for (std::size_t i = 20; i < 25; ++i) EXPECT_FLOAT_EQ(pitches[i], 2.0f) << i;
    g->OnTriggerEnter(PlayerCollider());
    Frames(30);
    EXPECT_EQ(Counted(), 25);
    EXPECT_EQ(Collects(), 25u);
    EXPECT_EQ(HeavyPulses(), 1u);
}

// Only the pulse and the used-up state follow a gate that does not add.
TEST_F(BalloonGateTest, GatesThatDoNotAddOnlyPulseAndAreUsedUp) {
    // Adding zero or a negative number belongs here too: such a gate counts nothing and plays no
    // collect sound.
    const struct {
        AddType type;
        int value;
    } cases[] = {{AddType::Subtract, 3}, {AddType::Multiply, 2}, {AddType::Add, 0}, {AddType::Add, -4}};
    Start(1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.value);
        // The pulses recorded for the previous gate would otherwise be added to this one's count.
        game::VibrationMgr::ClearRecorded();
        BalloonMultiplier* g = Gate(c.type, c.value);
        const float fill = pump_->Amount();
        g->OnTriggerEnter(PlayerCollider());
        Frames(30);
        EXPECT_TRUE(g->usedUp);
        EXPECT_EQ(HeavyPulses(), 1u);
        EXPECT_EQ(Counted(), 0);
        EXPECT_EQ(Collects(), 0u);
        EXPECT_EQ(pump_->Amount(), fill);
    }
}

TEST_F(BalloonGateTest, ARivalRunningThroughDoesNotUseTheGateUp) {
    BalloonMultiplier* g = Gate(AddType::Add, 10);
    Start(1.0f);
    g->OnTriggerEnter(RivalCollider(1));
    EXPECT_FALSE(g->usedUp);
    EXPECT_EQ(Counted(), 0);
    EXPECT_EQ(HeavyPulses(), 0u);
    // The player, running into it for real, still can.
    StartRunning(1.0f);
    // The limit of 120 keeps a missed gate from looping for ever; the check after it then fails.
    Until([&] { return g->usedUp; }, 120);
    EXPECT_TRUE(g->usedUp);
    EXPECT_EQ(Counted(), 10);
}

} // namespace
