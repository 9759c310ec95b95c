/*
 * Checks single tweens by stepping a world and comparing the animated field with the value worked
 * out for that moment. Most tests use the fixture's linear ValueTween on the holder's field, where
 * the expected number is simply start plus the elapsed share of the distance. Counters captured by
 * reference show how often callbacks ran, and handles show whether a tween is still alive. Later
 * tests cover time scale, physics steps, destroyed targets, changes made from callbacks, and the
 * shortcuts for transforms, materials, cameras and fog.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraTweens.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTweens.h"

using namespace engine;
using tweentest::Holder;
using tweentest::TweenTest;

namespace {

TEST_F(TweenTest, MovesAFieldToItsEndAndCompletesOnce) {
    int completes = 0;
    Tween t = ValueTween(10, 1).OnComplete([&] { ++completes; });
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 2.5f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive()); // auto-killed
    // Another second of frames shows that the finished tween does not report completion again.
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    // No SetEase here, unlike ValueTween. Out-quad at half time is 1 - (1 - 0.5)² = 0.75, so 7.5;
    // linear easing would give 5.
    Tweens::To(holder, &holder->value, 10.0f, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 7.5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    ValueTween(10, 1).SetDelay(0.5f);
    world.Step(0.25f);
    holder->value = 4; // changed during the delay: the tween starts from here
    // The delay ends exactly on this frame, so the start is read as 4 and no time has yet been
    // spent moving.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 4.0f);
    // A quarter of the way from 4 to 10 is 5.5. A start read at creation would give 2.5.
    world.Step(0.5f / 2);
    EXPECT_FLOAT_EQ(holder->value, 5.5f);
}

TEST_F(TweenTest, AnimationCurveEasing) {
    // A curve that stays at 0 then jumps late: the value must follow the curve, not OutQuad.
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}});
    // At half time the curve is still at its middle key with value 0, where the default easing
    // would already be at 7.5.
    Tweens::To(holder, &holder->value, 10.0f, 1.0f).SetEase(curve);
    Run(0.5f);
    EXPECT_NEAR(holder->value, 0.0f, 1e-5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
}

// The end depends on the loop type. Yoyo is back at the start after an even number of loops and at
// the end after an odd one, Restart finishes at the end value, and Incremental adds the distance
// once per loop, so three loops of 10 give 30.
struct LoopCase {
    int loops;
    LoopType type;
    float expectedEnd;
};

TEST_F(TweenTest, FiniteLoopsEndWhereTheyShould) {
    const LoopCase cases[] = {
        {2, LoopType::Yoyo, 0.0f},       {3, LoopType::Yoyo, 10.0f},        {2, LoopType::Restart, 10.0f},
        {3, LoopType::Restart, 10.0f},   {3, LoopType::Incremental, 30.0f}, {1, LoopType::Yoyo, 10.0f},
    };
    for (const LoopCase& c : cases) {
        // The tween takes its start from the field, which the previous case may have left at 10 or
        // 30.
        holder->value = 0;
        int steps = 0;
        Tween t = ValueTween(10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        // One second per loop and one to spare, so a loop too many would show in the step count.
        Run(static_cast<float>(c.loops) + 1.0f);
        EXPECT_FLOAT_EQ(holder->value, c.expectedEnd) << c.loops << " loops, type " << static_cast<int>(c.type);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, MidLoopValues) {
    Tween yoyo = ValueTween(10, 1).SetLoops(2, LoopType::Yoyo);
    Run(1.25f);
    EXPECT_FLOAT_EQ(holder->value, 7.5f); // on the way back
    // Both tweens would write the same field, so the first has to go before the second is
    // measured.
    yoyo.Kill();
    holder->value = 0;
    ValueTween(10, 1).SetLoops(2, LoopType::Restart);
    Run(1.25f);
    EXPECT_FLOAT_EQ(holder->value, 2.5f); // started again from 0
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    int steps = 0;
    Tween t = ValueTween(10, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // Ten loops and a quarter. Loops with an odd number go forward, so the eleventh is at 2.5 and,
    // half a second later, at 7.5.
    Run(10.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(t.CompletedLoops(), 10);
    EXPECT_FLOAT_EQ(holder->value, 2.5f); // loop 11 goes forward again
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 7.5f);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    holder->value = 2;
    // The 3 is a distance here, so the end is 2 + 3 = 5.
    ValueTween(3, 1).SetRelative();
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    // Relative world-space moves, as the obstacles bob up and down.
    object->transform()->SetPosition({1, 2, 3});
    // Half of 5 added to the starting y of 2 gives 4.5. The x of 1 must not change, since the move
    // drives one axis.
    Tweens::MoveY(object->transform(), 5, 1).SetRelative().SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(object->transform()->Position().y, 4.5f);
    EXPECT_FLOAT_EQ(object->transform()->Position().x, 1.0f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnceAndGoesToTheCurrent) {
    holder->value = 2;
    // With a value given to From, the tween runs from 10 to the field's current 2, and the 0
    // passed as its end plays no part. Half-way is 6.
    ValueTween(0, 1).From(10.0f);
    EXPECT_FLOAT_EQ(holder->value, 10.0f); // before any frame
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 6.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 2.0f);

    // From() without a value swaps: it starts at the end value given.
    holder->value = 1;
    // The field jumps to 5 at once and the old value 1 becomes the end.
    ValueTween(5, 1).From();
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 1.0f);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItIs) {
    int completes = 0, kills = 0;
    Tween t = ValueTween(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Run(0.5f);
    t.Kill();
    // Frames run on after the kill, so a tween still in the list would move the value past 5.
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    t.Kill(); // a stale handle is harmless
    t.Complete();
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
    std::vector<std::string> order;
    Tween t = ValueTween(10, 1).OnComplete([&] { order.push_back("complete"); }).OnKill([&] {
        order.push_back("kill");
    });
    Run(0.25f);
    // No frame follows: the end value and both callbacks must come from this call, completion
    // before the kill.
    t.Kill(true);
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteOfAnUnstartedDelayedTweenSetsTheEnd) {
    int starts = 0;
    Tween t = ValueTween(10, 1).SetDelay(2).OnStart([&] { ++starts; });
    // The 2 s of delay are skipped, yet OnStart still runs, so its callers can rely on it even
    // when a tween is completed early.
    t.Complete();
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteOfAnEndlessTweenEndsTheCurrentLoop) {
    Tween t = ValueTween(10, 1).SetLoops(-1, LoopType::Yoyo);
    Run(1.5f); // half-way back
    // An endless tween has no last loop to jump to, so the loop under way is finished. The second
    // yoyo loop runs backwards and ends at 0.
    t.Complete();
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseRestartAndAutoKillOff) {
    // Without auto-kill the tween outlives its end: the handle stays active and reads complete,
    // which is what lets Restart work later on.
    Tween t = ValueTween(10, 1).SetAutoKill(false);
    Run(0.5f);
    t.Pause();
    // The paused second does not count towards the tween, so Play continues from 5.
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 5.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Run(1);
    EXPECT_FLOAT_EQ(holder->value, 10.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // The value is back at 0 before any frame, and the tween plays on without a call to Play.
    t.Restart();
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 2.5f);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotRealTimeOnes) {
    float real = 0;
    int delayedReal = 0, delayedScaled = 0;
    Time::SetTimeScale(0);
    ValueTween(10, 1);
    // Passing true makes the tween ignore the time scale, so it covers half its way while the
    // scaled one stands still.
    Tweens::To(holder, &real, 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::DelayedCall(0.5f, [&] { ++delayedReal; });
    Tweens::DelayedCall(0.5f, [&] { ++delayedScaled; }, /*ignoreTimeScale=*/false);
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
    EXPECT_FLOAT_EQ(real, 5.0f);
    EXPECT_EQ(delayedReal, 1);
    EXPECT_EQ(delayedScaled, 0);

    Time::SetTimeScale(0.5f);
    // At half speed these 0.5 s count as 0.25 s for the scaled tween, giving 2.5. The scaled
    // delayed call has then waited 0.25 s, and the next run brings it to its 0.5 s.
    Run(0.5f);
    EXPECT_FLOAT_EQ(holder->value, 2.5f);
    EXPECT_FLOAT_EQ(real, 10.0f);
    Run(0.5f);
    EXPECT_EQ(delayedScaled, 1);
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceByTheFixedStep) {
    bool allInFixedStep = true;
    int updates = 0;
    ValueTween(10, 0.1f).SetUpdate(UpdateType::Fixed).OnUpdate([&] {
        ++updates;
        allInFixedStep = allInFixedStep && Time::InFixedStep();
    });
    // The 0.01 s left over carries into the next frame, which therefore gets three steps. After
    // two steps 0.04 of 0.1 s has passed, so the value is 4; the tolerance is there because 0.02
    // has no exact float.
    world.Step(0.05f); // two physics steps of 0.02 s
    EXPECT_NEAR(holder->value, 4.0f, 1e-4f);
    EXPECT_EQ(updates, 2);
    world.Step(0.05f); // 0.1 s of physics in total: five steps
    EXPECT_NEAR(holder->value, 10.0f, 1e-4f);
    EXPECT_TRUE(allInFixedStep);
    // A frame too short for a physics step does not move it.
    holder->value = 0;
    ValueTween(10, 0.1f).SetUpdate(UpdateType::Fixed);
    world.Step(0.005f);
    EXPECT_FLOAT_EQ(holder->value, 0.0f);
}

TEST_F(TweenTest, ADestroyedTargetIsNeverTouched) {
    int callbacks = 0;
    Tween t = Tweens::To(
                  holder, [h = holder] { return h->value; },
                  [h = holder](float v) {
                      // The check comes before the write, so a late write is counted instead of
                      // landing in freed memory.
                      if (Holder::IsDead(h)) ++Holder::deadWrites;
                      else h->value = v;
                  },
                  10.0f, 1.0f)
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; })
                  .OnUpdate([&] {});
    Run(0.25f);
    world.Destroy(object);
    world.Step(0.25f); // the object goes at the end of this frame
    // Long enough for the 1 s tween to have completed, so zero callbacks means it ended without
    // OnComplete or OnKill.
    Run(2);
    EXPECT_EQ(Holder::deadWrites, 0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ADestroyedTargetInsideASequenceIsDroppedAndTheRestRuns) {
    Object* other = world.CreateObject("other");
    Holder* second = other->AddComponent<Holder>();
    int late = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To(second, &second->value, 5.0f, 1.0f)).AppendCallback([&] { ++late; });
    Run(0.25f);
    world.Destroy(other);
    // The run goes to 1.75 s, past the end of the lost tween, so the callback appended after it
    // has to have run, and just once.
    Run(1.5f);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(Holder::deadWrites, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensSafely) {
    Tween self;
    int updates = 0;
    // The lambda holds the handle by reference, so when it runs it sees the tween assigned after
    // the lambda was made.
    self = ValueTween(10, 1).OnUpdate([&] {
        if (++updates == 2) self.Kill(); // the running tween kills itself
    });
    Tween other;
    ValueTween(10, 0.25f).OnComplete([&] {
        other = Tweens::To(holder, &holder->value, 100.0f, 1.0f); // created from a callback
    });
    // The short tween completes in the first of these four frames. The tween it creates is moved
    // from the second frame on, so it has spent 0.75 of its 1 s and is still active.
    Run(1);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(other.IsActive());
    // Kill everything from inside a callback, including the tween running it.
    Tweens::DelayedCall(0, [] { Tweens::KillAll(); });
    Run(0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndIsTweening) {
    Transform* t = object->transform();
    Tweens::LocalMoveX(t, 5, 1);
    Tweens::Scale(t, 2.0f, 1);
    ValueTween(1, 1); // target: the holder, not the transform
    EXPECT_TRUE(Tweens::IsTweening(t));
    Run(0.25f);
    // The count covers the move and the scale. The third tween belongs to the holder and must
    // survive, although both are parts of the same object.
    EXPECT_EQ(Tweens::Kill(t, /*complete=*/true), 2);
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(t->LocalScale().y, 2.0f);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(Tweens::IsTweening(holder));
}

TEST_F(TweenTest, IntegerAnd64BitCounters) {
    int count = 0;
    std::int64_t gems = 0;
    Tweens::To(holder, &count, 100, 1.0f).SetEase(Ease::Linear);
    // Both the end and the half-way value of 5,000,000,000 exceed what 32 bits can hold, so a
    // narrower step anywhere in the path would spoil the result.
    Tweens::To(holder, &gems, std::int64_t{10'000'000'000}, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(count, 25);
    Run(0.25f);
    EXPECT_EQ(gems, std::int64_t{5'000'000'000});
    Run(0.5f);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(gems, std::int64_t{10'000'000'000});
}

TEST_F(TweenTest, RotationPast360GoesThroughTheEulerAngles) {
    Transform* t = object->transform();
    auto angleAboutZ = [&] { return glm::degrees(glm::roll(t->LocalRotation())); };
    // Five turns in 2 s: a tenth of the time is a quarter turn.
    Tween spin = Tweens::LocalRotate(t, {0, 0, 1800}, 2, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    world.Step(0.1f);
    EXPECT_NEAR(glm::dot(t->LocalRotation(), EulerToQuat({0, 0, 90})), 1.0f, 1e-4f);
    world.Step(0.1f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), EulerToQuat({0, 0, 180}))), 1.0f, 1e-4f);
    spin.Kill();
    // The shortest way sees 1800 as no turn at all.
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    Tweens::LocalRotate(t, {0, 0, 1800}, 2, RotateMode::Fast).SetEase(Ease::Linear);
    world.Step(0.1f);
    EXPECT_NEAR(std::abs(angleAboutZ()), 0.0f, 1e-3f);
    // Clears the rotation tween still running on this transform, which would otherwise compete
    // with the next one.
    Tweens::Kill(t);
    // Adding about the object's own axis: a full turn backwards.
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    Tweens::LocalRotate(t, {0, 0, -360}, 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(glm::dot(t->LocalRotation(), EulerToQuat({0, 0, -90})), 1.0f, 1e-4f);
    Run(0.75f);
    EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToItsStart) {
    // A fixed seed makes the random shake the same on each run.
    Random::InitState(7);
    Transform* t = object->transform();
    const glm::vec3 start{1, 2, 3};
    t->SetLocalPosition(start);
    const glm::vec3 strength{10, 10, 0};
    bool moved = false, withinStrength = true;
    Tweens::ShakePosition(t, 0.5f, strength, 10, 90, true).OnUpdate([&] {
        const glm::vec3 d = t->LocalPosition() - start;
        moved = moved || glm::length(d) > 0.5f;
        // The x and y limits leave a little room for rounding. The z strength is 0, so that axis
        // must not move at all.
        withinStrength = withinStrength && std::abs(d.x) <= 10.001f && std::abs(d.y) <= 10.001f && d.z == 0.0f;
    });
    // 36 frames of 1/60 s outlast the 0.5 s shake, and the position afterwards has to equal the
    // start exactly, with no drift left.
    Run(0.6f, 1.0f / 60.0f);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(withinStrength);
    EXPECT_EQ(t->LocalPosition(), start);

    Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f);
    Run(0.6f, 1.0f / 60.0f);
    EXPECT_EQ(t->LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, MaterialCameraAndFogShortcuts) {
    Material material("m");
    material.SetColor("_Color", {1, 1, 1, 1});
    RenderTweens::Fade(&material, "_Color", 0.0f, 1).SetEase(Ease::Linear);
    RenderTweens::Color(&material, "_Color2", {0, 0, 0, 1}, 1).SetEase(Ease::Linear);
    Camera* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    CameraTweens::BackgroundColor(cam, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
    RenderSettings::fogStartDistance = 100;
    CameraTweens::FogStartDistance(200, 1).SetEase(Ease::Linear);
    // All four tweens are half-way: alpha from 1 to 0, red from 1 to 0, red from 0 to 1, and fog
    // from 100 to 200.
    Run(0.5f);
    EXPECT_FLOAT_EQ(material.GetColor("_Color").a, 0.5f);
    EXPECT_FLOAT_EQ(material.GetColor("_Color2").r, 0.5f); // from the white a missing property shows
    EXPECT_FLOAT_EQ(cam->backgroundColor.r, 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 150.0f);
    // The tweens are only half done. They end before the fog distance is set again, so none can
    // move it afterwards; that setting is global and outlasts this test.
    Tweens::KillAll();
    RenderSettings::fogStartDistance = 110;
}

TEST_F(TweenTest, HandlesOfAGoneWorldReadInactive) {
    Tween kept;
    {
        World inner;
        Object* o = inner.CreateObject("o");
        Holder* h = o->AddComponent<Holder>();
        kept = Tweens::To(h, &h->value, 1.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // Completing would write the end value into a holder that went with its world, so the handle
    // must do nothing here.
    kept.Kill(true); // harmless
}

} // namespace
