/*
 * Plays sequences of tweens and callbacks through world frames, then checks what ran, in which
 * order, and where the animated value stands. Callbacks append words to the log inherited from the
 * fixture, so one comparison proves order, count and absence together. Most tests advance in
 * frames of 0.25 s, which a float holds exactly, so frame sums land on step times such as 0.5
 * without rounding.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"

using namespace engine;
using tweentest::Holder;
using tweentest::TweenTest;

namespace {

using Lines = std::vector<std::string>;

class SequenceTest : public TweenTest {
protected:
    // The lambda keeps its own copy of the text, since it runs frames after the argument is gone.
    // It reaches the log through the fixture pointer.
    auto Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SequenceTest, CallbacksFireOnceInOrderEvenWhenOneFrameCrossesSeveral) {
    Sequence s = Tweens::NewSequence();
    s.InsertCallback(0.2f, Note("b1"))
        .InsertCallback(0.1f, Note("a"))
        .InsertCallback(0.2f, Note("b2")) // same time: after b1, as added
        .InsertCallback(0.0f, Note("zero"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("end"))
        .OnComplete(Note("complete"));
    world.Step(0.25f); // crosses 0, 0.1 and 0.2 at once
    EXPECT_EQ(log, (Lines{"zero", "a", "b1", "b2"}));
    // Four more frames reach 1.25 s, past the end, so a step that fired twice would show up as a
    // second entry.
    Run(1);
    EXPECT_EQ(log, (Lines{"zero", "a", "b1", "b2", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ATweenInsertedAtTStartsAtTFromTheValueThen) {
    Sequence s = Tweens::NewSequence();
    // The callback falls in the gap before the tween, so the length stays 0.5 + 0.5 = 1 s. It
    // changes the field first, which tells a start value read at 0.5 s from one read while
    // building.
    s.Insert(0.5f, ValueTween(1, 0.5f)).InsertCallback(0.25f, [this] { holder->value = 3; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 3.0f);
    world.Step(0.25f); // t = 0.5: the tween starts now, from 3
    EXPECT_FLOAT_EQ(holder->value, 3.0f);
    // Half of the way from 3 to 1 is 2. A start of 0, captured at build time, would give 0.5 here.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 2.0f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 1.0f);
}

TEST_F(SequenceTest, AppendJoinAndIntervals) {
    float other = 0;
    Sequence s = Tweens::NewSequence();
    // The joined tween shares the first one's start but ends at 0.5 s. The interval is counted
    // from the end of the longer tween, so the callback lands at 1 + 0.5 = 1.5 s.
    s.Append(ValueTween(10, 1))
        .Join(Tweens::To(holder, &other, 4.0f, 0.5f).SetEase(Ease::Linear)) // with the first
        .AppendInterval(0.5f)
        .AppendCallback(Note("after-interval"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    EXPECT_FLOAT_EQ(other, 4.0f);
    // This stops at 1.25 s, one frame short of the callback.
    Run(0.75f);
    EXPECT_TRUE(log.empty());
    Run(0.25f);
    EXPECT_EQ(log, (Lines{"after-interval"}));
}

TEST_F(SequenceTest, RestartLoopsReplayTheStepsFromTheCapturedStart) {
    int updates = 0;
    Sequence s = Tweens::NewSequence();
    // One loop lasts 1 s: the tick at 0.25 s, then the tween from 0.5 s to 1 s.
    s.Insert(0.5f, ValueTween(10, 0.5f)).InsertCallback(0.25f, Note("tick")).SetLoops(3, LoopType::Restart);
    s.OnUpdate([&] { ++updates; }).OnStepComplete(Note("loop"));
    Run(1.25f); // a quarter into the second loop: rewound to the start
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    EXPECT_EQ(log, (Lines{"tick", "loop", "tick"}));
    // Total 1.75 s is 0.75 s into loop two, half-way through the tween. Had the start been read
    // again as 10, the value would have stayed at 10.
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    Run(2);
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_EQ(log, (Lines{"tick", "loop", "tick", "loop", "tick", "loop"}));
    EXPECT_GT(updates, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessYoyoSequencePlaysItsTweensBackAndForth) {
    Sequence s = Tweens::NewSequence();
    s.Append(ValueTween(10, 1)).SetLoops(-1, LoopType::Yoyo);
    // The second loop runs backwards, so 0.5 s into it the value is 5. At 2 s it is back at 0, and
    // the third loop goes forward to 2.5 at 2.25 s.
    Run(1.5f);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 2.5f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(s.CompletedLoops(), 2);
}

TEST_F(SequenceTest, CompleteRunsEveryRemainingStepInOrder) {
    Sequence s = Tweens::NewSequence();
    s.InsertCallback(0.1f, Note("a"))
        .Insert(0.2f, ValueTween(10, 1))
        .InsertCallback(0.5f, Note("b"))
        .InsertCallback(2.0f, Note("c"))
        .OnComplete(Note("complete"));
    world.Step(0.25f);
    EXPECT_EQ(log, (Lines{"a"}));
    // Complete does its work inside the call: the log and the value are checked with no further
    // frame. The tween, begun at 0.2 s, must reach its end too.
    s.Complete();
    EXPECT_EQ(log, (Lines{"a", "b", "c", "complete"}));
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillDropsUnreachedStepsButStartedTweensRunOn) {
    float later = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(ValueTween(10, 1))
        .Insert(0.75f, Tweens::To(holder, &later, 1.0f, 1.0f))
        .InsertCallback(0.6f, Note("never"))
        .OnKill(Note("killed"));
    Run(0.5f);
    // At 0.5 s just the first tween has started. The callback at 0.6 s and the tween at 0.75 s are
    // still ahead and are dropped with the sequence.
    s.Kill();
    EXPECT_EQ(log, (Lines{"killed"}));
    EXPECT_FALSE(s.IsActive());
    Run(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 7.5f); // still on its way, by itself
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_FLOAT_EQ(later, 0.0f);
    EXPECT_EQ(log, (Lines{"killed"}));
    // Zero also proves that the tween that was not reached did not stay behind as an active one.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteFinishesFirst) {
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1).AppendCallback(Note("step")).OnComplete(Note("complete")).OnKill(Note("kill"));
    world.Step(0.25f);
    s.Kill(true);
    EXPECT_EQ(log, (Lines{"step", "complete", "kill"}));
}

TEST_F(SequenceTest, ACallbackMayKillOrCompleteItsOwnSequence) {
    Sequence s = Tweens::NewSequence();
    // One frame crosses all three steps at 0.1 s, so the kill has to stop the walk through the
    // steps at once, even for a step with the same time.
    s.InsertCallback(0.1f, Note("a"))
        .InsertCallback(0.1f, [&] { s.Kill(); })
        .InsertCallback(0.1f, Note("never"))
        .InsertCallback(0.5f, Note("never"));
    Run(1);
    EXPECT_EQ(log, (Lines{"a"}));

    log.clear();
    Sequence c = Tweens::NewSequence();
    // Complete is called from within a step here. The remaining steps must still run once each and
    // in order, without the calling step running again.
    c.InsertCallback(0.1f, [&] { c.Complete(); })
        .InsertCallback(0.1f, Note("same-time"))
        .InsertCallback(0.5f, Note("later"))
        .OnComplete(Note("complete"));
    Run(1);
    EXPECT_EQ(log, (Lines{"same-time", "later", "complete"}));
}

TEST_F(SequenceTest, PausedSequenceWaitsForRestart) {
    Sequence s = Tweens::NewSequence();
    s.Append(ValueTween(10, 1)).AppendCallback(Note("done")).SetAutoKill(false).Pause();
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    // Restart also ends the pause; no Play call is needed.
    s.Restart();
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    Run(0.5f);
    EXPECT_EQ(log, (Lines{"done"}));
    // Not auto-killed: restarting plays it again from the captured start.
    s.Restart();
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    Run(1);
    EXPECT_EQ(log, (Lines{"done", "done"}));
}

TEST_F(SequenceTest, DelayedCallInRealTimeRunsWhileThePauseLasts) {
    Time::SetTimeScale(0);
    // With no third argument the call ignores the time scale, so it comes due after two frames
    // although scaled time stands still.
    Tweens::DelayedCall(0.5f, Note("real"));
    Run(0.25f);
    EXPECT_TRUE(log.empty());
    Run(0.25f);
    EXPECT_EQ(log, (Lines{"real"}));
}

TEST_F(SequenceTest, NestedTweenCallbacksRunAsTheSequencePassesThem) {
    Sequence s = Tweens::NewSequence();
    s.Append(ValueTween(1, 0.5f).OnStart(Note("start")).OnComplete(Note("inner-complete")))
        .AppendCallback(Note("next"))
        .OnComplete(Note("outer-complete"));
    world.Step(0.25f);
    EXPECT_EQ(log, (Lines{"start"}));
    // The tween ends at 0.5 s, the same time as the appended callback. Its own completion comes
    // first, then the step after it, then the sequence's.
    Run(0.5f);
    EXPECT_EQ(log, (Lines{"start", "inner-complete", "next", "outer-complete"}));
}

TEST_F(SequenceTest, ASequenceOnThePhysicsStepAdvancesByFixedSteps) {
    Sequence s = Tweens::NewSequence();
    s.InsertCallback(0.05f, Note("a")).SetUpdate(UpdateType::Fixed);
    // A physics step is 0.02 s, so the sequence stands at 0.04 s, short of 0.05 s. The next frame
    // adds the third step.
    world.Step(0.04f); // two steps: 0.04 s
    EXPECT_TRUE(log.empty());
    world.Step(0.02f); // 0.06 s
    EXPECT_EQ(log, (Lines{"a"}));
}

TEST_F(SequenceTest, AddingToAStartedSequenceIsRefused) {
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1);
    world.Step(0.25f);
    // If it were accepted, the callback would sit at 1 s, and the run to 1.25 s would reach it.
    // The empty log therefore means it was dropped, not that it was late.
    s.AppendCallback(Note("late"));
    Run(1);
    EXPECT_TRUE(log.empty());
}

} // namespace
