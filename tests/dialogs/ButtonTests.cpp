/*
 * Checks how a game button reacts to touches: the filter against double taps, cancelling by
 * sliding off, locking and disabling, the press animation, and the looks of two related
 * components. The fixture puts one button in the middle of the screen and counts PointerUp
 * actions. Down, Move and Up each queue a touch and then step one frame, so a gesture also uses up
 * time. That time matters, because both the click filter and the scale animation depend on it.
 */
#include <cmath>

#include "DialogFixture.h"
#include "ui/ButtonInput.h"
#include "ui/ColorButton.h"
#include "ui/MaskButtonGlow.h"

namespace dialogtest {
namespace {

using game::ButtonBase;
using game::ButtonBaseEventTrigger;
using game::ButtonInput;

// One game button in the middle of a bare canvas, counting its actions.
class ButtonTest : public ::testing::Test {
protected:
    // With 10 ms frames, a frame count times ten gives milliseconds.
    static constexpr float kDt = 0.01f;

    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        Log::SetStderr(false);
        ButtonInput::inputLocked = false;
        Canvas* canvas = CreateCanvas(world, "Canvas");
        Image* image = CreateImage(canvas->transform(), "Button", "", glm::vec4(1.0f), {400, 200});
        Object* o = image->GetObject();
        trigger = o->AddComponent<ButtonBaseEventTrigger>();
        trigger->Add(EventTriggerType::PointerUp, [this](PointerEventData&) { ++actions; });
        button = o->AddComponent<ButtonBase>();
        button->gobToScale = o;
        button->imageToGrey = image;
        Step();
    }
    void TearDown() override {
        // The lock is static and would otherwise leak into the next test if an assertion ended
        // this one early.
        ButtonInput::inputLocked = false;
        for (Object* o : world.RootObjects()) world.DestroyImmediate(o);
        Input::Reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    // The default point is the centre of the 1080 x 1920 screen, where the button sits.
    void Down(glm::vec2 p = {540, 960}) {
        Input::QueueTouchDown(0, p);
        Step();
    }
    void Move(glm::vec2 p) {
        Input::QueueTouchMove(0, p);
        Step();
    }
    void Up(glm::vec2 p = {540, 960}) {
        Input::QueueTouchUp(0, p);
        Step();
    }
    // Reads x alone; the test of the spring-back checks z separately.
    float Scale() const { return button->transform()->LocalScale().x; }

    World world;
    ButtonBaseEventTrigger* trigger = nullptr;
    ButtonBase* button = nullptr;
    int actions = 0;
};

TEST_F(ButtonTest, ASecondTapWithin200msOfTheLastAcceptedOneIsDropped) {
    struct Case {
        int gapMs; // between the releases
        int actions;
    };
    // 10 ms frames; a tap is a press frame and a release frame.
    const Case cases[] = {{20, 1}, {150, 1}, {190, 1}, {210, 2}, {400, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapMs);
        actions = 0;
        Step(30); // well clear of the previous case
        Down();
        Up();
        // The press and release frames below belong to the gap, hence the 2. For 150 ms: 13 frames
        // here plus 2 make 15 frames of 10 ms between the releases. For 20 ms no extra frame is
        // run.
        Step(c.gapMs / 10 - 2);
        Down();
        Up();
        EXPECT_EQ(actions, c.actions);
        Step(12);
        EXPECT_FALSE(button->IsDown()) << "a dropped tap still springs back";
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
    }
}

TEST_F(ButtonTest, TheGapCountsFromTheLastAcceptedClickNotTheLastTap) {
    Step(30); // the filter starts from time 0: the game's first 200 ms take no click
    Down();
    Up(); // accepted at t0
    // 13 + 2 frames put the second release at 150 ms; the later 4 + 2 frames put the third at 210
    // ms. If the dropped tap had restarted the gap, the third would be dropped as well.
    Step(13);
    Down();
    Up(); // t0 + 150 ms: dropped
    Step(4);
    Down();
    Up(); // t0 + 210 ms, only 50 ms after the dropped one: accepted
    EXPECT_EQ(actions, 2);
}

TEST_F(ButtonTest, PressDragOffAndReleaseRunsNothingAndRestoresTheScaleAtOnce) {
    Down();
    Step(5);
    EXPECT_TRUE(button->IsDown());
    EXPECT_LT(Scale(), 0.95f);
    // The button is 200 high around y = 960, so y = 1500 lies well outside it.
    Move({540, 1500}); // off the button
    EXPECT_TRUE(trigger->EventCanceled);
    Up({540, 1500});
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->IsDown());
    // No step follows the release frame, so the scale has jumped back rather than sprung back. The
    // cancel flag is cleared by the same release, ready for the next press.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(trigger->EventCanceled);
}

TEST_F(ButtonTest, LockedInputAndADisabledButtonNeitherShrinkNorAct) {
    struct Case {
        const char* name;
        bool locked;
        bool enabled;
    };
    const Case cases[] = {{"input locked", true, true}, {"button disabled", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actions = 0;
        // Gets past the 200 ms click filter, so that a missing action can be put down to the lock
        // or the disabled state.
        Step(30);
        ButtonInput::inputLocked = c.locked;
        button->SetButtonEnabled(c.enabled);
        Down();
        Step(10);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        EXPECT_FALSE(button->IsDown());
        Up();
        Step(10);
        EXPECT_EQ(actions, 0);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        ButtonInput::inputLocked = false;
        button->SetButtonEnabled(true);
    }
}

TEST_F(ButtonTest, LockedInputIgnoresTheSlideOffToo) {
    Down();
    // Locked after the press, so the press itself is accepted and just the slide meets the lock.
    ButtonInput::inputLocked = true;
    Move({540, 1500});
    EXPECT_FALSE(trigger->EventCanceled);
}

TEST_F(ButtonTest, DisablingWhileHeldStillSpringsBackOnRelease) {
    Down();
    Step(12);
    // Disabling drops the action of the release but not its animation; otherwise the button would
    // stay shrunk.
    button->SetButtonEnabled(false);
    Up();
    Step(12);
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->IsDown());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, PressingDuringTheSpringBackJumpsToRestAndShrinksFromThere) {
    Down();
    Step(12);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    Up();
    Step(2);
    // Sampled in the middle of the spring-back; the two assertions make sure it is neither at the
    // start nor nearly finished.
    const float springing = Scale();
    ASSERT_GT(springing, 0.9f);
    ASSERT_LT(springing, 0.99f);
    Down(); // the kill-to-end (1.0) and the first frame of the new shrink, in one frame
    // A shrink that began at the sampled scale would end this frame below it. A larger value shows
    // that the scale went to 1.0 first.
    EXPECT_GT(Scale(), springing);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(button->transform()->LocalScale().z, 1.0f) << "z is left alone";
    Step(12);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
}

TEST_F(ButtonTest, GreyTintAndTheTwoLooksOfAColorButton) {
    // The argument has the opposite sense to the name: false tints the image grey and true
    // restores white.
    button->ToggleGrey(false);
    EXPECT_EQ(button->GetComponent<Image>()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    button->ToggleGrey(true);
    EXPECT_EQ(button->GetComponent<Image>()->color, glm::vec4(1.0f));

    Object* o = button->GetObject();
    auto* cb = o->AddComponent<game::ColorButton>();
    Object* on = CreateUIObject(world, "On", o->transform());
    Object* off = CreateUIObject(world, "Off", o->transform());
    cb->wrapperActive = on;
    cb->wrapperInactive = off;
    cb->texts = {CreateText(on->transform(), "T1", "", 40, glm::vec4(1), {100, 50}),
                 CreateText(off->transform(), "T2", "", 40, glm::vec4(1), {100, 50})};
    cb->ToggleActive(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    cb->ToggleActive(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    // Both labels get the text, including the one under the inactive wrapper, so a later toggle
    // shows the right value.
    cb->SetText("450");
    EXPECT_EQ(cb->texts[0]->text, "450");
    EXPECT_EQ(cb->texts[1]->text, "450");
}

TEST_F(ButtonTest, TheGlintSweepsToTheMirrorPointThenStartsOverForever) {
    Object* glint = CreateUIObject(world, "Glint", button->transform(), {40, 200}, {-120, 0});
    auto* glow = glint->AddComponent<game::MaskButtonGlow>();
    auto x = [&] { return glint->transform()->LocalPosition().x; };
    // high starts far below the sweep so the first sample replaces it; low and last start from the
    // position before the first step.
    float high = -1000, low = x(), last = x();
    int restarts = 0;
    bool onlyForwardBetweenRestarts = true;
    for (int i = 0; i < 460; ++i) { // 4.6 s
        Step();
        const float now = x();
        // A full sweep covers 240 units, so a drop of more than 100 is a restart. A smaller step
        // back is not counted as one and fails the forward check instead.
        if (now < last - 100.0f) ++restarts;
        else onlyForwardBetweenRestarts = onlyForwardBetweenRestarts && now >= last;
        high = std::max(high, now);
        low = std::min(low, now);
        last = now;
    }
    EXPECT_EQ(restarts, 3); // at 1.5, 3.0 and 4.5 s
    EXPECT_TRUE(onlyForwardBetweenRestarts);
    // The sweep need not end exactly on a frame, so the highest sample may fall slightly short of
    // 120.
    EXPECT_NEAR(high, 120.0f, 1.0f);
    EXPECT_NEAR(low, -120.0f, 2.0f);
    EXPECT_FLOAT_EQ(glow->leftX, -120.0f);
    EXPECT_FLOAT_EQ(glow->rightX, 120.0f);
}

} // namespace
} // namespace dialogtest
