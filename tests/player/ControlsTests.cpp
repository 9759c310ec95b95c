/*
 * Checks how touches and keys become the TouchDown, TouchUp and IsDragging flags, and how a
 * finished gesture becomes a swipe. Record feeds a JSON script to the input one frame at a time
 * and collects the flags after each frame, and the tests compare that list with the expected one.
 * Other tests queue touches directly and look at the flags between frames.
 */
#include <vector>

#include "PlayerFixture.h"

namespace {

using test::PlayerFixture;

struct Flags {
    bool down, up, dragging;
    bool operator==(const Flags&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{down " << f.down << ", up " << f.up << ", dragging " << f.dragging << "}";
}

class TouchFlags : public PlayerFixture {
protected:
    // Plays the script frame by frame and records the three flags after each frame.
    std::vector<Flags> Record(const std::string& json, int frames) {
        engine::ScriptPlayer script;
        std::string error;
        EXPECT_TRUE(script.Parse(json, "test script", &error)) << error;
        std::vector<Flags> out;
        const game::Controls* c = game::Controls::Instance();
        for (int f = 1; f <= frames; ++f) {
            // Fed before the frame runs, so an event marked for frame f shows in that frame's
            // flags. Frames count from 1 as in the scripts, and the result of frame f is at index
            // f - 1.
            script.Feed(f, f * kDt);
            Frames(1);
            out.push_back({c->TouchDown, c->TouchUp, c->IsDragging});
        }
        return out;
    }
};

constexpr const char* kTap = R"({"events": [
    {"frame": 2, "type": "touch_down", "x": 0.5, "y": 0.5},
    {"frame": 5, "type": "touch_up", "x": 0.5, "y": 0.5}]})";

TEST_F(TouchFlags, AHeldTouchFrameByFrameOnAPhoneAndOnADesktop) {
    struct Case {
        engine::Platform platform;
        // On the phones IsDragging is still set in the frame of the release; on the desktops it is
        // already cleared there.
        bool draggingOnRelease;
    };
    for (const Case c : {Case{engine::Platform::Android, true}, Case{engine::Platform::IPhone, true},
                         Case{engine::Platform::LinuxPlayer, false}, Case{engine::Platform::WindowsEditor, false}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        engine::Application::platform() = c.platform;
        // One entry per frame for a press in frame 2 and a release in frame 5: rest, pressed,
        // held, held, released, rest. TouchDown and TouchUp last one frame each.
        const std::vector<Flags> expected{{false, false, false}, {true, false, true},
                                          {false, false, true},  {false, false, true},
                                          {false, true, c.draggingOnRelease}, {false, false, false}};
        EXPECT_EQ(Record(kTap, 6), expected);
        Frames(2);
    }
}

TEST_F(TouchFlags, SpaceHoldsLikeTheMouseOnADesktop) {
    engine::Application::platform() = engine::Platform::LinuxPlayer;
    // The same sequence as a desktop tap, including the cleared dragging flag in the release
    // frame.
    const std::vector<Flags> expected{{false, false, false}, {true, false, true}, {false, false, true},
                                      {false, false, true},  {false, true, false}, {false, false, false}};
    EXPECT_EQ(Record(R"({"events": [{"frame": 2, "type": "key_down", "key": "Space"},
                                    {"frame": 5, "type": "key_up", "key": "Space"}]})",
                     6),
              expected);
}

TEST_F(TouchFlags, ASecondFingerChangesNothingWhileTheFirstIsDown) {
    // Dragging stays set in the release frame, as on the phones. No platform is chosen here, so
    // the list depends on the one in force when the test starts.
    const std::vector<Flags> expected{{true, false, true}, {false, false, true}, {false, false, true},
                                      {false, false, true}, {false, true, true}, {false, false, false}};
    // Finger 1 comes down in frame 2 and lifts in frame 4, and neither shows in the flags. Only
    // the first finger's lift in frame 5 is a release.
    EXPECT_EQ(Record(R"({"events": [
        {"frame": 1, "type": "touch_down", "x": 0.5, "y": 0.5},
        {"frame": 2, "type": "touch_down", "finger": 1, "x": 0.2, "y": 0.2},
        {"frame": 4, "type": "touch_up", "finger": 1, "x": 0.2, "y": 0.2},
        {"frame": 5, "type": "touch_up", "x": 0.5, "y": 0.5}]})",
                     6),
              expected);
}

TEST_F(TouchFlags, ACancelledTouchNeverReleasesAndStopsDraggingWhenNoTouchIsLeft) {
    engine::ScriptPlayer script;
    const game::Controls* c = game::Controls::Instance();
    engine::Input::QueueTouchDown(0, {500, 500});
    Frames(1);
    EXPECT_TRUE(c->TouchDown);
    engine::Input::QueueTouchCancel(0);
    bool released = false;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        // Gathered over all three frames, because TouchUp lasts a single frame and a check at the
        // end alone could miss it.
        released = released || c->TouchUp;
    }
    EXPECT_FALSE(released);
    EXPECT_FALSE(c->IsDragging);
}

TEST_F(TouchFlags, LockedInputKeepsTheLastFlags) {
    game::Controls* c = game::Controls::Instance();
    engine::Input::QueueTouchDown(0, {500, 500});
    Frames(1);
    // Locked right after the frame of the press. TouchDown would normally clear one frame later,
    // so finding it still set shows that the flags are frozen, not just that the release was
    // ignored.
    c->InputLocked = true;
    engine::Input::QueueTouchUp(0, {500, 500});
    Frames(3);
    EXPECT_TRUE(c->TouchDown);
    EXPECT_TRUE(c->IsDragging);
    EXPECT_FALSE(c->TouchUp);
}

TEST(SwipeDirection, TheMainAxesWinAndADiagonalKeepsThePreviousDirection) {
    using D = game::SwipeDirection;
    struct Case {
        glm::vec2 dir;
        D previous, expected;
    };
    // About 0.707, which makes the diagonals unit vectors exactly 45 degrees from two axes.
    const float d = std::sqrt(0.5f);
    // In the axis cases the previous direction differs from the expected one, so falling back to
    // it would fail. (0.3, 0.954) is about 17 degrees off vertical and still counts as up.
    for (const Case c : {Case{{0, 1}, D::LEFT, D::UP}, Case{{0, -1}, D::LEFT, D::DOWN}, Case{{-1, 0}, D::UP, D::LEFT},
                         Case{{1, 0}, D::UP, D::RIGHT}, Case{{0.3f, 0.954f}, D::DOWN, D::UP},
                         Case{{d, d}, D::DOWN, D::DOWN}, Case{{-d, -d}, D::RIGHT, D::RIGHT}})
        EXPECT_EQ(game::Controls::DirectionOf(c.dir, c.previous), c.expected) << c.dir.x << "," << c.dir.y;
}

TEST_F(TouchFlags, ASwipeReachesItsSubscribersOnceAtTheRelease) {
    game::Controls* c = game::Controls::Instance();
    std::vector<game::SwipeDirection> heard;
    // The callback refers to the local vector, so it has to be removed before that vector goes out
    // of scope.
    const int id = c->AddOnSwipe([&](const game::Swipe& s) { heard.push_back(s.Direction); });
    // The first touch climbs from y 0.2 to 0.7 and is a swipe upwards; the second lifts where it
    // came down.
    Record(R"({"events": [
        {"frame": 1, "type": "touch_down", "x": 0.5, "y": 0.2},
        {"frame": 3, "type": "touch_move", "x": 0.5, "y": 0.5},
        {"frame": 4, "type": "touch_up", "x": 0.5, "y": 0.7},
        {"frame": 6, "type": "touch_down", "x": 0.5, "y": 0.5},
        {"frame": 7, "type": "touch_up", "x": 0.5, "y": 0.5}]})",
           9);
    EXPECT_EQ(heard, std::vector<game::SwipeDirection>{game::SwipeDirection::UP}); // a tap is no swipe
    c->RemoveOnSwipe(id);
    Record(kTap, 6);
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
