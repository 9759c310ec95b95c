/*
 * Pins down how queued input turns into per-frame state for touch, mouse, keys and text. Events
 * are queued first, and NewFrame then applies them, so a check describes the frame just begun. The
 * main rule under test is that quick events are not lost: a press and release queued together are
 * spread over successive frames. The input state is static and shared by the process, which is why
 * it is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {

class InputTest : public ::testing::Test {
protected:
    // The two switches are set apart from the reset, so each test starts with multi-touch on and
    // the mouse not acting as a touch. TearDown repeats this for tests that follow in the same
    // process.
    void SetUp() override {
        Input::Reset();
        Input::MouseActsAsTouch() = false;
        engine::Application::multiTouchEnabled = true;
    }
    void TearDown() override {
        Input::Reset();
        Input::MouseActsAsTouch() = false;
        engine::Application::multiTouchEnabled = true;
    }
    // The phase of the finger this frame, or "none" when it is not on the screen.
    static std::string Phase(int finger) {
        for (const engine::Touch& t : Input::Touches())
            if (t.fingerId == finger) {
                switch (t.phase) {
                case TouchPhase::Began: return "began";
                case TouchPhase::Moved: return "moved";
                case TouchPhase::Stationary: return "stationary";
                case TouchPhase::Ended: return "ended";
                case TouchPhase::Canceled: return "cancelled";
                }
            }
        return "none";
    }
};

TEST_F(InputTest, ScriptedTouchGoesThroughEveryPhaseFrameByFrame) {
    struct Step {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*feed)();
        const char* phase;
    };
    // A move lasts one frame and falls back to stationary, and an ended touch is still listed for
    // one frame before it disappears.
    const std::vector<Step> steps = {
        {[] { Input::QueueTouchDown(3, {10, 20}); }, "began"},
        {[] {}, "stationary"},
        {[] { Input::QueueTouchMove(3, {15, 30}); }, "moved"},
        {[] {}, "stationary"},
        {[] { Input::QueueTouchUp(3, {16, 31}); }, "ended"},
        {[] {}, "none"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The order matters: input queued after NewFrame would show up one frame later.
        steps[i].feed();
        Input::NewFrame();
        EXPECT_EQ(Phase(3), steps[i].phase) << "frame " << i + 1;
    }
}

TEST_F(InputTest, MoveCarriesPositionAndDelta) {
    Input::QueueTouchDown(1, {10, 20});
    Input::NewFrame();
    Input::QueueTouchMove(1, {15, 30});
    Input::QueueTouchMove(1, {18, 34});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(18, 34));
    // Two moves in one frame merge into one. The delta is measured from the previous frame's
    // position, (18, 34) - (10, 20) = (8, 14), not from the first move.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(8, 14));
}

TEST_F(InputTest, TapWithinOneFrameIsBeganThenEnded) {
    Input::QueueTouchDown(1, {5, 5});
    // The release waits for the following frame, so code that polls once a frame sees both the
    // start and the end of the tap.
    Input::QueueTouchUp(1, {5, 5});
    Input::NewFrame();
    EXPECT_EQ(Phase(1), "began");
    Input::NewFrame();
    EXPECT_EQ(Phase(1), "ended");
    Input::NewFrame();
    EXPECT_EQ(Phase(1), "none");
}

TEST_F(InputTest, SameFingerLiftedAndPressedAgainInOneFrameStartsANewTouch) {
    Input::QueueTouchDown(1, {5, 5});
    Input::NewFrame();
    Input::QueueTouchUp(1, {5, 5});
    // The new press waits until the old touch has been reported as ended; otherwise the two would
    // look like one continuous touch.
    Input::QueueTouchDown(1, {50, 50});
    Input::NewFrame();
    EXPECT_EQ(Phase(1), "ended");
    Input::NewFrame();
    EXPECT_EQ(Phase(1), "began");
    // The position belongs to the new press and not to the lifted one.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 50));
}

TEST_F(InputTest, CancelledTouchNeverEnds) {
    Input::QueueTouchDown(2, {1, 1});
    Input::NewFrame();
    Input::QueueTouchCancel(2);
    Input::NewFrame();
    // A cancelled touch is reported for one frame and then goes, without passing through the ended
    // phase.
    EXPECT_EQ(Phase(2), "cancelled");
    Input::NewFrame();
    EXPECT_EQ(Phase(2), "none");
}

TEST_F(InputTest, OnlyTheFirstTouchIsSeenWhenMultiTouchIsOff) {
    engine::Application::multiTouchEnabled = false;
    // Both fingers land in the same frame, so the order in the queue decides which one is kept.
    Input::QueueTouchDown(1, {1, 1});
    Input::QueueTouchDown(2, {2, 2});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, MouseStandsInForTouchWhenAsked) {
    Input::MouseActsAsTouch() = true;
    Input::QueueMouseMove({100, 200});
    Input::QueueMouseButton(0, true);
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The touch starts where the mouse was moved in the same frame, so the move queued before the
    // press counts.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    // The mouse button keeps reporting its own edges while it also acts as a touch.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::QueueMouseMove({110, 190});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Input::QueueMouseButton(0, false);
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::NewFrame();
    // Unlike a finger that rests, a released mouse leaves no touch behind after its ended frame.
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseAloneMakesNoTouch) {
    Input::QueueMouseButton(0, true);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ClickPressClickInOneFrameKeepsEveryEdge) {
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(0, false);
    Input::QueueMouseButton(0, true);
    std::vector<std::string> seen;
    for (int f = 0; f < 4; ++f) {
        Input::NewFrame();
        seen.push_back(std::string(Input::GetMouseButtonDown(0) ? "down" : "") + (Input::GetMouseButtonUp(0) ? "up" : "") +
                       (Input::GetMouseButton(0) ? "+held" : ""));
    }
    // Three queued edges take three frames, one each. The fourth frame has no edge left and shows
    // just the held state of the last press.
    EXPECT_EQ(seen, (std::vector<std::string>{"down+held", "up", "down+held", "+held"}));
}

TEST_F(InputTest, KeyEdgesAndQuickTaps) {
    Input::QueueKey(Key::Space, true);
    Input::QueueKey(Key::Space, false);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    // The key reads as held in the first frame although its release is already queued; the release
    // shows one frame later.
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, TextIsKeptForOneFrame) {
    Input::QueueText("he");
    // Pieces queued before the same frame are joined in order, and the next frame starts with an
    // empty string.
    Input::QueueText("llo");
    Input::NewFrame();
    EXPECT_EQ(Input::InputString(), "hello");
    Input::NewFrame();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, OutOfRangeKeysAreIgnoredSafely) {
    // Used here as an index outside the real keys, so the press must be dropped and the lookups
    // must still return a defined answer.
    Input::QueueKey(Key::Count, true);
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKey(Key::Count));
    EXPECT_EQ(Input::KeyName(Key::Count), "Unknown");
    // A lower-case name finds the key, so the lookup does not depend on capitals here.
    EXPECT_EQ(Input::KeyFromName("f11"), Key::F11);
    // A lone 0xff byte is negative where char is signed; it must simply match no key.
    EXPECT_EQ(Input::KeyFromName("\xff"), Key::Unknown);
}

} // namespace
