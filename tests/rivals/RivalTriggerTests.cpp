/*
 * Checks how a trigger volume steers a rival: a drag presses and holds for a jittered time, a
 * release lets go, and a skippable press fires on odd encounters. The cases put triggers in a
 * running race and either let the rival run into one or call OnTriggerEnter directly, which fixes
 * the moment of contact. They then read the rival's touch flags, height and distance after
 * stepping frames. The skip counter is static and shared by the whole process, so SetUp puts it
 * back to zero before a case starts.
 */
#include <vector>

#include "engine/core/Random.h"
#include "rivals/RivalFixture.h"

namespace test {
namespace {

using game::EnemyMovementTriggerType;

class RivalTriggers : public RivalFixture {
protected:
    void SetUp() override {
        RivalFixture::SetUp();
        // A fresh run of the application.
        game::EnemyMovementTrigger::RANDOM_DISABLE_INDEX = 0;
    }
};

// The first 40 triggers stand 100 units or more ahead, so the run at the end meets the one placed
// 2 units ahead first.
TEST_F(RivalTriggers, ADragHoldsForItsOwnJitteredTimeFixedAtCreation) {
    engine::Random::InitState(5);
    std::vector<float> times;
    // The fixture sets dragTime to 1.0 before it activates the object, so the value read here
    // already carries the jitter.
    for (int i = 0; i < 40; ++i) times.push_back(AddTrigger(0, 100.0f + i, EnemyMovementTriggerType::DRAG, 1.0f)->dragTime);
    float lo = 2, hi = 0;
    for (float t : times) {
        EXPECT_GE(t, 0.7f);
        EXPECT_LE(t, 1.3f);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    // The bounds alone would also pass if the jitter were one constant. The widest possible spread
    // is 0.6, and 40 draws must cover more than 0.2 of it.
    EXPECT_GT(hi - lo, 0.2f) << "every trigger held for the same time";

    // Lane copies are made from a trigger already in the level: each is jittered
    // from the template's hold, never on top of the original's jitter.
    game::EnemyMovementTrigger* original = AddTrigger(0, 300.0f, EnemyMovementTriggerType::DRAG, 1.0f);
    // Jitter added to an already jittered hold could leave the range: 1.3 plus another 0.3 gives
    // 1.6, over the 1.3 limit.
    for (int i = 0; i < 40; ++i) {
        engine::Object* copy = world_->Instantiate(*original->GetObject());
        const float t = copy->GetComponent<game::EnemyMovementTrigger>()->dragTime;
        EXPECT_GE(t, 0.7f);
        EXPECT_LE(t, 1.3f);
    }

    // The rival runs into one: it holds for that trigger's time, then lets go.
    StartRace(5.0f);
    // Placed after StartRace because AddTrigger measures from where the rival is at the time of
    // the call.
    game::EnemyMovementTrigger* t = AddTrigger(0, 2.0f, EnemyMovementTriggerType::DRAG, 1.0f);
    const float hold = t->dragTime;
    game::EnemyController& r = Rival(0);
    Until([&] { return r.TOUCH_DRAGGING; }, 60);
    ASSERT_TRUE(r.TOUCH_DRAGGING) << "the rival never met the trigger";
    EXPECT_EQ(t->dragTime, hold);
    EXPECT_TRUE(r.balloonPS1->IsPlaying());
    const int held = Until([&] { return !r.TOUCH_DRAGGING; }, 200);
    // Contact and letting go are seen only on whole frames, so the measured hold may be off by up
    // to two of them.
    EXPECT_NEAR(held * kDt, hold, 2 * kDt);
    EXPECT_FALSE(r.balloonPS1->IsPlaying());
    EXPECT_GT(r.HeightOverTrack(), 0.5f);
    EXPECT_GT(r._flySpeedDownActual, 0.0f) << "letting go starts the sink ramp";
}

TEST_F(RivalTriggers, APressAndAReleaseEachLastOneFrameAndTheReleasedRivalSinksToTheRoad) {
    StartRace(5.0f);
    game::EnemyController& r = Rival(0);
    // The direct call lets TOUCH_DOWN be read before a frame has run and again right after one.
    game::EnemyMovementTrigger* press = AddTrigger(0, 0.0f, EnemyMovementTriggerType::DRAG, 0.5f);
    press->OnTriggerEnter(RivalCollider(0));
    EXPECT_TRUE(r.TOUCH_DOWN);
    Frames(1);
    EXPECT_FALSE(r.TOUCH_DOWN);
    EXPECT_TRUE(r.TOUCH_DRAGGING);
    Until([&] { return !r.TOUCH_DRAGGING; }, 120);
    // Fatal, because the sinking checked below needs a rival that is well off the road.
    ASSERT_GT(r.HeightOverTrack(), 2.0f) << "the press lifted the rival";

    game::EnemyMovementTrigger* release = AddTrigger(0, 0.0f, EnemyMovementTriggerType::TOUCH_UP, 0.0f);
    release->OnTriggerEnter(RivalCollider(0));
    EXPECT_TRUE(r.TOUCH_UP);
    Frames(1);
    EXPECT_FALSE(r.TOUCH_UP) << "a release is an event of one frame, as a finger's is";
    Frames(30); // past the 0.4 s ramp
    EXPECT_FLOAT_EQ(r._flySpeedDownActual, r.flySpeedDown);
    Until([&] { return r.enemyGroundChecker->IsGrounded; }, 240);
    EXPECT_TRUE(r.enemyGroundChecker->IsGrounded) << "the released rival hangs in the air";
    EXPECT_LT(r.HeightOverTrack(), 0.3f);
}

TEST_F(RivalTriggers, TwoRivalsAtOneTriggerOnlyTheFirstIsSteered) {
    StartRace(5.0f);
    game::EnemyMovementTrigger* t = AddTrigger(0, 50.0f, EnemyMovementTriggerType::DRAG, 1.0f);
    // The trigger stands in rival 0's lane, yet rival 1 enters first, so the order of entry
    // decides and not the lane or the index.
    t->OnTriggerEnter(RivalCollider(1));
    t->OnTriggerEnter(RivalCollider(0));
    EXPECT_TRUE(t->Activated);
    EXPECT_EQ(t->cachedEnemy.Get(), &Rival(1));
    EXPECT_TRUE(Rival(1).TOUCH_DRAGGING);
    EXPECT_FALSE(Rival(0).TOUCH_DRAGGING);
    EXPECT_FALSE(Rival(0).TOUCH_DOWN);
}

TEST_F(RivalTriggers, ThePlayerNeverSetsOffARivalTrigger) {
    StartRace(5.0f);
    game::EnemyMovementTrigger* t = AddTrigger(0, 50.0f, EnemyMovementTriggerType::DRAG, 1.0f);
    t->OnTriggerEnter(*player_->GetComponent<engine::Collider>());
    EXPECT_FALSE(t->Activated);
    // A rival entering afterwards still gets its drag, which shows that the player's touch did not
    // use the trigger up.
    t->OnTriggerEnter(RivalCollider(0));
    EXPECT_TRUE(Rival(0).TOUCH_DRAGGING);
}

TEST_F(RivalTriggers, SkippablePressesFireOnOddEncountersAcrossLevels) {
    StartRace(5.0f);
    // Three skippable presses in one level, two in the next: the counter runs on.
    const std::vector<std::vector<bool>> levels = {{true, false, true}, {false, true}};
    int met = 0;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (std::size_t i = 0; i < levels[level].size(); ++i) {
            SCOPED_TRACE(testing::Message() << "level " << level + 1 << ", trigger " << i + 1);
            game::EnemyController& r = Rival(0);
            // No frame runs between encounters, so the flag from a fired press would still be set
            // and make a skipped one look fired.
            r.TOUCH_DRAGGING = false;
            game::EnemyMovementTrigger* t = AddTrigger(0, 50.0f, EnemyMovementTriggerType::DRAG, 1.0f, true);
            t->OnTriggerEnter(RivalCollider(0));
            ++met;
            EXPECT_EQ(game::EnemyMovementTrigger::RANDOM_DISABLE_INDEX, met);
            EXPECT_TRUE(t->Activated) << "a skipped trigger is used up all the same";
            EXPECT_EQ(r.TOUCH_DRAGGING, levels[level][i]);
        }
        // Encounters 1 to 5 give fire, skip, fire, skip, fire. The fourth opens the second level
        // and is skipped; a counter restarted by the load would make it fire.
        Load();
    }
}

TEST_F(RivalTriggers, ADragWithAnEmptyBalloonOnlyPuffs) {
    StartRace(0.0f);
    game::EnemyController& r = Rival(0);
    AddTrigger(0, 0.0f, EnemyMovementTriggerType::DRAG, 1.0f)->OnTriggerEnter(RivalCollider(0));
    EXPECT_TRUE(r.balloonPS1->IsPlaying());
    EXPECT_TRUE(r.balloonPS2->IsPlaying());
    Frames(30);
    EXPECT_EQ(r.HeightOverTrack(), 0.0f);
    // Rival 1 is the yardstick: same start distance, same empty balloon, but no trigger.
    EXPECT_NEAR(RivalDistance(0) - RivalDistance(1), 0.0f, 1e-3f) << "an empty balloon keeps the ground speed";
}

TEST_F(RivalTriggers, TheLevelPiecesAreRegisteredWithTheirKinds) {
    game::content::RegisterRivalTriggerTemplates();
    struct Case {
        const char* path;
        EnemyMovementTriggerType type;
        bool skippable;
    };
    const Case cases[] = {{"Pieces/EnemyDrag", EnemyMovementTriggerType::DRAG, false},
                          {"Pieces/EnemyDragLong", EnemyMovementTriggerType::DRAG, false},
                          {"Pieces/EnemyDragSkippable", EnemyMovementTriggerType::DRAG, true},
                          {"Pieces/EnemyRelease", EnemyMovementTriggerType::TOUCH_UP, false}};
    // A failed ASSERT leaves the whole test, so the paths after it in the table go unchecked in
    // that run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Object* o = engine::Assets::Instantiate(c.path);
        ASSERT_NE(o, nullptr);
        const auto* t = o->GetComponent<game::EnemyMovementTrigger>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->type, c.type);
        EXPECT_EQ(t->RandomlyDisabled, c.skippable);
        const auto* box = o->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
    }
}

} // namespace
} // namespace test
