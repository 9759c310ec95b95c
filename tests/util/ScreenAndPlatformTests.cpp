/*
 * Checks the conversions between screen percentages and world units, the naming of screen shapes,
 * the platform questions and the curved move. The conversions work from a screen size captured
 * when ScreenUtils wakes, so each test sets up the camera first and calls Awake after it.
 * Platform, camera aspect and the ScreenUtils values are static and shared by the whole process,
 * so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "util/PlatformUtils.h"
#include "util/ScreenUtils.h"
#include "util/TransformCurve.h"
#include "util/TransformUtils.h"

namespace {

using game::AspectRatio;
using game::PlatformUtils;
using game::TransformUtils;

class Screen : public ::testing::Test {
protected:
    // Runs after a failed test too, so a platform or aspect set by one test cannot change the
    // answers in the next.
    void TearDown() override {
        game::ScreenUtils::orthographicSize = 5.0f;
        game::ScreenUtils::aspect = 1080.0f / 1920.0f;
        engine::Application::platform() = engine::Platform::LinuxPlayer;
        engine::Camera::aspectOverride = 0.0f;
    }
    // The test framework builds a new fixture for each test, so no objects carry over from one to
    // another.
    engine::World world;
};

TEST_F(Screen, PercentagesMapToTheCapturedCameraWorld) {
    engine::Object* camObject = world.CreateObject("Main Camera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    engine::Camera::aspectOverride = 0.5f;
    auto* screen = world.CreateObject("ScreenUtils")->AddComponent<game::ScreenUtils>();
    screen->MainCamera = cam;
    screen->Awake(); // capture again now that the camera is set
    // The orthographic size is half the height: 5 gives a height of 10, and the aspect of 0.5 a
    // width of 5. With the camera at the origin, x runs from -2.5 to 2.5 and y from -5 to 5.
    EXPECT_FLOAT_EQ(TransformUtils::ScreenWidth(), 5.0f);
    EXPECT_FLOAT_EQ(TransformUtils::ScreenHeight(), 10.0f);
    EXPECT_FLOAT_EQ(TransformUtils::PercentToX(0), -2.5f);
    EXPECT_FLOAT_EQ(TransformUtils::PercentToX(100), 2.5f);
    EXPECT_FLOAT_EQ(TransformUtils::PercentToY(50), 0.0f);
    EXPECT_FLOAT_EQ(TransformUtils::XToPercent(0), 50.0f);
    EXPECT_FLOAT_EQ(TransformUtils::YToPercent(-5), 0.0f);
    // A width is a length, not a position, so no half screen is added: 1.25 / 5 is 25 percent.
    EXPECT_FLOAT_EQ(TransformUtils::WidthToPercent(1.25f), 25.0f);
    // The second argument replaces the captured width: (1 + 2) / 4 is 75 percent.
    EXPECT_FLOAT_EQ(TransformUtils::XToPercent(1, 4), 75.0f);
    EXPECT_EQ(TransformUtils::PercentToScale(50, 10), glm::vec2(2.5f, 1.0f));
    EXPECT_FLOAT_EQ(game::ScreenUtils::PercentToY(100), 5.0f);

    engine::Object* thing = world.CreateObject("Thing");
    auto* host = thing->transform();
    // The z of 7 is there to show that placing by percentages changes only x and y.
    thing->transform()->SetPosition({0, 0, 7});
    TransformUtils::SetPercentXY(*host, 100, 0);
    EXPECT_EQ(thing->transform()->Position(), glm::vec3(2.5f, -5.0f, 7.0f));
    EXPECT_FLOAT_EQ(TransformUtils::XInPercent(*host), 100.0f);
    EXPECT_FLOAT_EQ(TransformUtils::YInPercent(*host), 0.0f);
    // The list first holds another object's transform, so a test for the type alone would wrongly
    // find a match.
    std::vector<engine::Transform*> list{camObject->transform()};
    EXPECT_FALSE(TransformUtils::ContainsComponent(list, *host));
    list.push_back(thing->transform());
    EXPECT_TRUE(TransformUtils::ContainsComponent(list, *host));
}

// ScreenUtils and TransformUtils share their conversions but not their screen: in
// the editor ScreenUtils follows the camera as it changes, TransformUtils keeps
// what was captured.
TEST_F(Screen, EditorConversionsFollowTheLiveCameraOnlyInScreenUtils) {
    auto* cam = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    engine::Camera::aspectOverride = 0.5f;
    auto* screen = world.CreateObject("ScreenUtils")->AddComponent<game::ScreenUtils>();
    screen->MainCamera = cam;
    screen->Awake();               // captures W = 5, H = 10
    cam->orthographicSize = 10.0f; // live: W = 10, H = 20

    struct Case {
        engine::Platform platform;
        // What ScreenUtils answers: the top-right corner, and 5 units as percentages.
        glm::vec2 topRight;
        // With the live screen of 10 by 20, 5 units are 50 and 25 percent; with the captured 5 by
        // 10 they are 100 and 50.
        float widthPercent, heightPercent;
    };
    const Case table[] = {
        {engine::Platform::WindowsEditor, {5.0f, 10.0f}, 50.0f, 25.0f},
        {engine::Platform::MacEditor, {5.0f, 10.0f}, 50.0f, 25.0f},
        {engine::Platform::LinuxPlayer, {2.5f, 5.0f}, 100.0f, 50.0f},
        {engine::Platform::Android, {2.5f, 5.0f}, 100.0f, 50.0f},
    };
    for (const Case& c : table) {
        // The platform alone changes between rows; camera and capture stay as they are, so a
        // different answer can come only from the editor check.
        engine::Application::platform() = c.platform;
        const int p = static_cast<int>(c.platform);
        EXPECT_EQ(game::ScreenUtils::PercentToXY(100, 100), c.topRight) << p;
        EXPECT_FLOAT_EQ(game::ScreenUtils::WidthToPercent(5.0f), c.widthPercent) << p;
        EXPECT_FLOAT_EQ(game::ScreenUtils::HeightToPercent(5.0f), c.heightPercent) << p;
        // The same in every row, editor or not: half of the captured 5 by 10.
        EXPECT_EQ(TransformUtils::PercentToXY(100, 100), glm::vec2(2.5f, 5.0f)) << p;
        EXPECT_FLOAT_EQ(TransformUtils::WidthToPercent(5.0f), 100.0f) << p;
    }
}

TEST_F(Screen, AspectRatiosByScreenShape) {
    struct Case {
        float width, height;
        AspectRatio expected;
    };
    // The closest pair is 1080x2400 at 0.45 and 1080x2340 at about 0.4615. A match with a
    // tolerance wider than that gap could take one for the other.
    const Case table[] = {
        {1080, 1920, AspectRatio::RATIO_9_16}, {1080, 2400, AspectRatio::RATIO_20_9},
        {1440, 1440, AspectRatio::RATIO_2_2},  {1536, 2048, AspectRatio::RATIO_3_4},
        {1200, 1920, AspectRatio::RATIO_5_8},  {1080, 1800, AspectRatio::RATIO_3_5},
        {1000, 1500, AspectRatio::RATIO_2_3},  {1080, 2340, AspectRatio::RATIO_19x5_9},
        {1668, 2388, AspectRatio::RATIO_IPADPRO11},
    };
    for (const Case& c : table) {
        // Written straight to the statics, so no camera or Awake is needed. The expected shape
        // depends on width over height only, not on this size.
        game::ScreenUtils::orthographicSize = 7.0f;
        game::ScreenUtils::aspect = c.width / c.height;
        EXPECT_EQ(PlatformUtils::GetAspectRatio(), c.expected) << c.width << "x" << c.height;
    }
}

TEST_F(Screen, PlatformQuestions) {
    using engine::Platform;
    struct Case {
        Platform platform;
        bool android, apple, windows, mac, editor, desktop;
    };
    // The answers overlap: an editor also counts as its own system and as a desktop. Apple means
    // the phone only here, since both Mac rows expect false for it.
    const Case table[] = {
        {Platform::Android, true, false, false, false, false, false},
        {Platform::IPhone, false, true, false, false, false, false},
        {Platform::WindowsPlayer, false, false, true, false, false, true},
        {Platform::WindowsEditor, false, false, true, false, true, true},
        {Platform::MacPlayer, false, false, false, true, false, true},
        {Platform::MacEditor, false, false, false, true, true, true},
        {Platform::LinuxPlayer, false, false, false, false, false, true}, // a Linux desktop is a desktop
    };
    for (const Case& c : table) {
        engine::Application::platform() = c.platform;
        const int p = static_cast<int>(c.platform);
        EXPECT_EQ(PlatformUtils::isAndroid(), c.android) << p;
        EXPECT_EQ(PlatformUtils::isApple(), c.apple) << p;
        EXPECT_EQ(PlatformUtils::isWindows(), c.windows) << p;
        EXPECT_EQ(PlatformUtils::isMac(), c.mac) << p;
        EXPECT_EQ(PlatformUtils::IsEditorPlatform(), c.editor) << p;
        EXPECT_EQ(PlatformUtils::isDesktopPlatform(), c.desktop) << p;
    }
}

// Empty on purpose: a routine has to be started on a component, and this one adds no behaviour
// that could move the object.
class Mover : public engine::Behaviour<Mover> {};

TEST_F(Screen, CurveFollowsTheBezierAndLandsOnTheTarget) {
    engine::Object* o = world.CreateObject("Mover");
    auto* host = o->AddComponent<Mover>();
    const glm::vec3 target(10, 0, 0);
    const glm::vec3 control(5, 10, 0);
    // The linear curve from (0, 0) to (1, 1) leaves time uneased, so the path parameter is simply
    // elapsed time over duration.
    host->StartRoutine(game::TransformCurve::Curve(o->transform(), control, target, 1.0f,
                                                   engine::AnimationCurve::Linear(0, 0, 1, 1)));
    float highest = 0;
    // Steps through 3 s for a move of 1 s. The exact comparison below holds only if the routine
    // ends on the target itself and then leaves the object alone.
    for (int i = 0; i < 30; ++i) {
        world.Step(0.1f);
        highest = std::max(highest, o->transform()->Position().y);
    }
    EXPECT_EQ(o->transform()->Position(), target);
    // From height 0 over control height 10 back to 0, the middle is 2 * 0.5 * 0.5 * 10 = 5. The
    // tolerance covers frames that miss the exact middle.
    EXPECT_NEAR(highest, 5.0f, 0.3f); // the quadratic path peaks at half the control height

    engine::Object* jumper = world.CreateObject("Jumper");
    auto* h2 = jumper->AddComponent<Mover>();
    // With no duration there is no fraction of time to compute, and the easing curve is empty. The
    // object must still be on the target after the first short step.
    h2->StartRoutine(game::TransformCurve::Curve(jumper->transform(), control, target, 0.0f, {}));
    world.Step(0.01f);
    EXPECT_EQ(jumper->transform()->Position(), target);
}

} // namespace
