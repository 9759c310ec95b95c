/*
 * Checks the game's small screen effects one by one on a bare canvas: the gem burst, the message
 * line, the cover over a video button, the video panel, the shake and the purchase overlay. The
 * tests build the objects and wire the component's fields by hand, start the effect, then advance
 * the world in fixed frames and read positions, scales, colours and active states. Much of the
 * checking is about timing, so the waits within a test add up and their order matters.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "DialogFixture.h"
#include "services/AdManager.h"
#include "ui/AdUnavailableButtonPanel.h"
#include "ui/PurchaseInProgressPanel.h"
#include "ui/ScaleShakeAnimation.h"
#include "ui/ScreenTextAnimation.h"
#include "ui/UICoinsAnimation.h"
#include "ui/VideoAnimationPanel.h"

namespace dialogtest {
namespace {

using game::ScreenTextAnimation;
using game::UICoinsAnimation;

// A bare 1080 x 1920 canvas for the screen effects.
class ScreenEffectTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        Log::SetStderr(false);
        canvas = CreateCanvas(world, "Canvas");
        root = canvas->transform();
        Step();
    }
    void TearDown() override {
        for (Object* o : world.RootObjects()) world.DestroyImmediate(o);
        Input::Reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    // Rounds to the nearest whole frame: 0.15 s gives 9 and 0.35 s gives 21. Without the added
    // half, a quotient just below a whole number would lose a frame.
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }

    UICoinsAnimation* Burst(int images) {
        Object* o = CreateUIObject(world, "Burst", root, {10, 10}, {0, -300});
        auto* burst = o->AddComponent<UICoinsAnimation>();
        for (int i = 0; i < images; ++i) {
            Object* c = CreateUIObject(world, "Gem" + std::to_string(i), o->transform(), {60, 60});
            // The images start inactive, so the number of active ones after Animate is the number
            // the burst has chosen to show.
            c->SetActive(false);
            burst->coins.emplace_back(c);
        }
        return burst;
    }
    int ActiveCoins(const UICoinsAnimation& b) const {
        int n = 0;
        for (const auto& c : b.coins) n += c->ActiveSelf() ? 1 : 0;
        return n;
    }
    ScreenTextAnimation* MessageLine() {
        Object* o = world.CreateObject("ScreenText", root);
        // Kept inactive until messageText is set, so that the component does not become active
        // without its label.
        o->SetActive(false);
        Text* t = CreateText(root, "Label", "", 60, glm::vec4(1.0f), {900, 100});
        t->transform()->SetParent(o->transform(), false);
        auto* line = o->AddComponent<ScreenTextAnimation>();
        line->messageText = t;
        o->SetActive(true);
        return line;
    }

    World world;
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
};

TEST_F(ScreenEffectTest, AGemBurstShowsAtMostTheImagesItOwns) {
    struct Case {
        int owned, asked, shown;
    };
    // The number shown is the number asked for, held between 0 and the images owned: 113 of 40
    // gives 40, and -3 gives 0.
    const Case cases[] = {{40, 113, 40}, {40, 5, 5}, {40, 0, 0}, {40, -3, 0}, {0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " owned, " << c.asked << " asked");
        UICoinsAnimation* burst = Burst(c.owned);
        Object* target = CreateUIObject(world, "Counter", root, {90, 90}, {400, 850});
        burst->Animate(target->transform(), c.asked, 150.0f);
        EXPECT_EQ(ActiveCoins(*burst), c.shown);
        Seconds(1.5f);
        EXPECT_EQ(ActiveCoins(*burst), c.shown) << "the images stay active, at scale 0";
        world.DestroyImmediate(burst->GetObject());
        world.DestroyImmediate(target);
    }
}

TEST_F(ScreenEffectTest, TheGemsFlyToWhereTheTargetWasWhenTheBurstStarted) {
    UICoinsAnimation* burst = Burst(40);
    Object* target = CreateUIObject(world, "Counter", root, {90, 90}, {400, 850});
    Step();
    // Copied before the burst, because the target itself is moved away while the gems are in
    // flight.
    const glm::vec3 there = target->transform()->Position();
    burst->Animate(target->transform(), 113, 150.0f);
    Seconds(0.1f);
    RectOf(target)->SetAnchoredPosition({-400, 0}); // the counter moves on mid-burst
    // Spread apart first, within the radius.
    float spread = 0;
    // Local positions are relative to the burst's own centre, so their length is the distance
    // spread, to be compared with the radius of 150.
    for (const auto& c : burst->coins) spread = std::max(spread, glm::length(glm::vec2(c->transform()->LocalPosition())));
    EXPECT_GT(spread, 20.0f);
    EXPECT_LE(spread, 150.0f + 1e-3f);
    Seconds(1.9f);
    for (const auto& c : burst->coins) {
        EXPECT_NEAR(c->transform()->Position().x, there.x, 0.5f);
        EXPECT_NEAR(c->transform()->Position().y, there.y, 0.5f);
        EXPECT_FLOAT_EQ(c->transform()->LocalScale().x, 0.0f);
    }
    // Arrived gems are invisible through their scale of 0 but still active; DisableAll is what
    // deactivates them.
    burst->DisableAll();
    EXPECT_EQ(ActiveCoins(*burst), 0);
}

TEST_F(ScreenEffectTest, ANewBurstStopsTheOldOneWhereItIs) {
    UICoinsAnimation* burst = Burst(10);
    Object* far = CreateUIObject(world, "Far", root, {90, 90}, {400, 850});
    Object* near = CreateUIObject(world, "Near", root, {90, 90}, {-400, -850});
    burst->Animate(far->transform(), 10, 100.0f);
    // Long enough for the first burst to be under way. Its target lies about 1218 units from the
    // burst's centre (400 across, 1150 up), so a tween that survived the restart would soon carry
    // a gem beyond the radius of 100 checked below.
    Seconds(0.4f);
    burst->Animate(near->transform(), 10, 100.0f);
    Seconds(0.15f);
    for (const auto& c : burst->coins)
        EXPECT_LE(glm::length(glm::vec2(c->transform()->LocalPosition())), 100.0f + 1e-3f) << "spreading, not still flying";
    Seconds(1.6f);
    for (const auto& c : burst->coins) EXPECT_NEAR(c->transform()->Position().y, near->transform()->Position().y, 0.5f);
}

TEST_F(ScreenEffectTest, ASecondMessageReplacesTheFirstAndRunsItsFullTime) {
    ScreenTextAnimation* line = MessageLine();
    EXPECT_FALSE(line->GetObject()->ActiveSelf()) << "hidden until a message comes";
    ScreenTextAnimation::Animate("Not enough gems!", {0.5f, 0.5f});
    Seconds(0.3f);
    EXPECT_EQ(line->messageText->text, "Not enough gems!");
    EXPECT_NEAR(line->transform()->LocalScale().x, 1.0f, 1e-3f);
    Seconds(0.7f);
    ScreenTextAnimation::Animate("You don't have keys!", {0.5f, 0.3f});
    EXPECT_EQ(line->messageText->text, "You don't have keys!");
    // The scale is back at 0 before any frame has run, so the reset happens inside Animate and not
    // in the first step of its animation.
    EXPECT_EQ(line->transform()->LocalScale().x, 0.0f);
    // The second argument is a fraction of the screen: 0.3 x 1920 = 576 pixels up, and 0.5 x 1080
    // = 540 across.
    EXPECT_FLOAT_EQ(line->transform()->Position().y, 0.3f * 1920.0f);
    EXPECT_FLOAT_EQ(line->messageText->color.a, 1.0f);
    Seconds(0.15f);
    EXPECT_NEAR(line->transform()->Position().y, 0.3f * 1920.0f, 0.5f) << "still popping up where it was put";
    Seconds(1.85f);
    // Risen by its own 100 pixels only: nothing of the first message's drift is left.
    EXPECT_NEAR(line->transform()->Position().y, 0.3f * 1920.0f + 100.0f, 0.5f);
    EXPECT_NEAR(line->transform()->Position().x, 540.0f, 0.5f);
    Seconds(0.8f);
    // A message is hidden about 3 s after it starts, and the first one was 1 s old when it was
    // replaced. Had its ending not been cancelled, the line would have vanished 2 s into the
    // second message.
    EXPECT_TRUE(line->GetObject()->ActiveSelf()) << "2.8 s into the second message";
    EXPECT_LT(line->messageText->color.a, 0.5f);
    Seconds(0.2f);
    EXPECT_FALSE(line->GetObject()->ActiveSelf());
}

TEST_F(ScreenEffectTest, AMessageWithoutTheMessageLineDoesNothing) {
    ScreenTextAnimation::Animate("Not enough gems!", {0.5f, 0.5f});
    Step();
    // Animate is static and finds no line here; it must neither fail nor create one of its own.
    EXPECT_TRUE(world.FindObjectsOfType<ScreenTextAnimation>(true).empty());
}

TEST_F(ScreenEffectTest, TheAdCoverFollowsVideoAvailability) {
    Object* button = CreateUIObject(world, "VideoButton", root, {400, 150});
    // Inactive while the cover is assigned, so that the panel's first activation already finds its
    // wrapper.
    button->SetActive(false);
    Object* cover = CreateUIObject(world, "Cover", button->transform(), {400, 150});
    button->AddComponent<game::AdUnavailableButtonPanel>()->wrapper = cover;
    button->SetActive(true);
    Step();
    EXPECT_TRUE(cover->ActiveSelf()) << "no ad manager: no video";

    Object* adsObject = world.CreateObject("AdManager");
    auto* ads = adsObject->AddComponent<game::AdManager>();
    // The property is set before the event is raised, so both sources agree by the time the panel
    // reacts.
    ads->RewardedVideoLoaded = true;
    game::AdManager::OnRVStateChanged.Raise(true);
    EXPECT_FALSE(cover->ActiveSelf()) << "uncovered the moment a video is ready";
    ads->RewardedVideoLoaded = false;
    game::AdManager::OnRVStateChanged.Raise(false);
    EXPECT_TRUE(cover->ActiveSelf());

    // Hidden while availability changes without a word to it: shown again, it asks.
    button->SetActive(false);
    ads->RewardedVideoLoaded = true;
    button->SetActive(true);
    EXPECT_FALSE(cover->ActiveSelf());

    world.DestroyImmediate(button);
    game::AdManager::OnRVStateChanged.Raise(false); // a destroyed cover is not called
    world.DestroyImmediate(adsObject);
}

TEST_F(ScreenEffectTest, TheVideoPanelSpinsInAFullTurnAndPopsItsButton) {
    Object* panel = CreateUIObject(world, "VideoPanel", root, {600, 600});
    Object* circle = CreateUIObject(world, "Circle", panel->transform(), {500, 500});
    Object* videoButton = CreateUIObject(world, "Button", panel->transform(), {300, 120});
    Image* bg = CreateImage(panel->transform(), "Bg", "", {0, 0, 0, 0}, {600, 600});
    auto* v = panel->AddComponent<game::VideoAnimationPanel>();
    v->circle = circle;
    v->button = videoButton;
    v->bg = bg;
    v->Animate();
    EXPECT_EQ(circle->transform()->LocalScale().x, 0.0f);
    EXPECT_EQ(videoButton->transform()->LocalScale().x, 0.0f);
    Seconds(0.35f);
    // The angle of the rotation away from none. Start and end of a full turn are the same
    // orientation, so blending directly between them would leave this at 0; a real turn is far
    // round at this point.
    const float halfway = glm::degrees(glm::angle(circle->transform()->LocalRotation()));
    EXPECT_GT(halfway, 90.0f) << "really turning, not the shortest way to where it started";
    EXPECT_EQ(videoButton->transform()->LocalScale().x, 0.0f) << "the button waits 0.8 s";
    // 1.15 s in all, past the button's 0.8 s delay with 0.35 s left for it to grow to full size.
    Seconds(0.8f);
    EXPECT_NEAR(glm::degrees(glm::angle(circle->transform()->LocalRotation())), 0.0f, 0.5f);
    EXPECT_NEAR(circle->transform()->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(videoButton->transform()->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(bg->color.a, 0.8f, 1e-3f);
}

TEST_F(ScreenEffectTest, TheShakeWaitsThenWigglesAndPulsesAroundItsScale) {
    Object* o = CreateUIObject(world, "Claim", root, {300, 120});
    // A scale other than 1 shows that the pulse starts from the object's own size: the peak of 0.9
    // expected below is 0.1 above it.
    o->transform()->SetLocalScale(glm::vec3(0.8f));
    o->AddComponent<game::ScaleShakeAnimation>();
    Seconds(0.95f);
    EXPECT_FLOAT_EQ(o->transform()->LocalScale().x, 0.8f) << "the first run waits at least 1 s";
    float biggest = 0, turned = 0;
    // Six seconds of frames. The wait before a run is not a fixed number here, so the largest
    // values over a long stretch are taken instead of a sample at a set time.
    for (int i = 0; i < 360; ++i) {
        Step();
        biggest = std::max(biggest, o->transform()->LocalScale().x);
        turned = std::max(turned, glm::degrees(glm::angle(o->transform()->LocalRotation())));
    }
    EXPECT_NEAR(biggest, 0.9f, 2e-3f);
    EXPECT_NEAR(turned, 4.0f, 0.2f);
}

TEST_F(ScreenEffectTest, ThePurchaseOverlayShowsOnTopAndHides) {
    Object* o = CreateUIObject(world, "Purchase", root, {100, 100});
    // A later sibling is drawn over an earlier one. This second object puts the panel below the
    // top, so Show has to move it to the last index.
    CreateUIObject(world, "Later", root, {100, 100});
    auto* p = o->AddComponent<game::PurchaseInProgressPanel>();
    p->Show();
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(o->transform()->SiblingIndex(), static_cast<int>(root->ChildCount()) - 1);
    p->Hide();
    EXPECT_FALSE(o->ActiveSelf());
}

} // namespace
} // namespace dialogtest
