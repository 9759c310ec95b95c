/*
 * Checks when routines resume (next frame, game or real seconds, a condition, a fixed step, the
 * end of a frame) and what ends them. The coroutines of Runner write lines into its log; the tests
 * step the World with Frames and compare that log, so both text and order count. StartRoutine runs
 * a routine at once up to its first wait, which is why some lines are expected before a step.
 * Frame numbers in the expected lines count from 0 in a fresh fixture.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

using namespace engine;
using test::Frames;

namespace {

class Runner : public Behaviour<Runner> {
public:
    std::vector<std::string> log;
    bool flag = false;
    // Lets a routine that resumes in a physics step show whether FixedUpdate had already run in
    // that step.
    int fixedSeen = 0;
    void FixedUpdate() override { ++fixedSeen; }

    Routine Frames3() {
        log.push_back("f" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("f" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("f" + std::to_string(Time::FrameCount()));
    }
    Routine WaitGame(float s) {
        co_await Seconds(s);
        log.push_back("game");
    }
    Routine WaitReal(float s) {
        co_await RealSeconds(s);
        log.push_back("real");
    }
    Routine WaitFlag() {
        // The lambda reads flag through this when it is checked, so a test can change the flag
        // while the routine waits.
        co_await Until([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::FrameCount()));
    }
    Routine EndFrame() {
        co_await EndOfFrame();
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Routine Fixed() {
        co_await NextFixedStep();
        log.push_back("fixed:" + std::to_string(fixedSeen));
    }
    Routine Child() {
        log.push_back("child-start");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent-after");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World w;
    // w must stay declared before r: members are initialised in declaration order and this
    // initialiser uses w.
    Runner* r = w.CreateObject("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, NextFrameRunsOncePerFrameFromTheStartingFrame) {
    Frames(w, 1);
    r->StartRoutine(r->Frames3());
    EXPECT_EQ(r->log, (std::vector<std::string>{"f1"})) << "runs at once up to its first wait";
    // Two frames finish the routine; the third shows that nothing more is written.
    Frames(w, 3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"f1", "f2", "f3"}));
    EXPECT_EQ(w.Routines().Count(), 0u);
}

TEST_F(RoutineTest, GameSecondsStallAtTimeScaleZeroWhileRealSecondsGoOn) {
    r->StartRoutine(r->WaitGame(0.5f));
    r->StartRoutine(r->WaitReal(0.5f));
    Time::SetTimeScale(0);
    // 40 frames of 1/60 s are about 0.667 s of real time, past the 0.5 s wait, while game time
    // stands still.
    Frames(w, 40, 1.0f / 60.0f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    Frames(w, 29);
    EXPECT_EQ(r->log.size(), 1u) << "0.483 s of game time is not yet 0.5";
    // 29 + 2 frames are 31/60 s, about 0.517 s, which leaves a margin for float rounding.
    Frames(w, 2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, UntilHonoursAConditionThatAlreadyHolds) {
    r->flag = true;
    r->StartRoutine(r->WaitFlag());
    // No frame has run yet, so the routine went straight through its wait inside StartRoutine.
    EXPECT_EQ(r->log, (std::vector<std::string>{"until@0"}));
    r->log.clear();
    r->flag = false;
    r->StartRoutine(r->WaitFlag());
    Frames(w, 3);
    EXPECT_TRUE(r->log.empty());
    r->flag = true;
    Frames(w, 1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"until@4"}));
}

TEST_F(RoutineTest, EndOfFrameAndFixedStep) {
    Frames(w, 1);
    r->StartRoutine(r->EndFrame());
    r->StartRoutine(r->Fixed());
    EXPECT_TRUE(r->log.empty());
    const int fixedBefore = r->fixedSeen;
    Frames(w, 1, 0.02f);
    ASSERT_EQ(r->log.size(), 2u);
    // One above fixedBefore means FixedUpdate ran before the routine resumed. The line also comes
    // first although this routine was started second.
    EXPECT_EQ(r->log[0], "fixed:" + std::to_string(fixedBefore + 1)) << "resumes inside the physics step";
    EXPECT_EQ(r->log[1], "end@2");
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsCaller) {
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"child-start"}));
    // A single step ends the child and continues the parent: returning from an awaited routine
    // costs no extra frame.
    Frames(w, 1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
}

TEST_F(RoutineTest, RoutineEndsWithItsComponentOrWhenStopped) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    Frames(w, 2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(r->log.size(), 3u);
    r->StopRoutine(h);
    Frames(w, 2);
    EXPECT_EQ(r->log.size(), 3u);

    r->StartRoutine(r->Forever());
    w.Destroy(r->GetObject());
    Frames(w, 3);
    EXPECT_EQ(w.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    r->StartRoutine(r->Forever());
    r->GetObject()->SetActive(false);
    Frames(w, 2);
    r->GetObject()->SetActive(true);
    Frames(w, 2);
    // The one tick dates from StartRoutine; reactivating the object does not revive the routine.
    EXPECT_EQ(r->log.size(), 1u);
}

} // namespace
