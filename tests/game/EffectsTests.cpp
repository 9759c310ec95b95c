/*
 * Plays pooled HUD effects and looping decorations frame by frame and probes their position, scale
 * and alpha at chosen moments. The pooled effects are spawned from the menu pool, run under the
 * HUD canvas, and must end up back in the pool, inactive and ready. The decorations are added to
 * plain objects and must repeat their loop without drifting. Pool tests mostly wait for a span of
 * time, while decoration tests wait for a moment counted from the end of the set-up.
 */
#include <cmath>

#include "engine/core/Time.h"

#include "GameFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Decorations.h"
#include "game/HudPoolEffects.h"
#include "game/MenuPool.h"
#include "ui/UIMgr.h"

namespace {

// The content's pooled HUD templates, a HUD canvas with its gem counter and a menu pool.
class EffectsTest : public test::GameFixture {
protected:
    // The start time is taken last, so that moments passed to UntilTime count from the finished
    // set-up.
    void SetUp() override {
        GameFixture::SetUp();
        hud_ = world_->CreateObject("MainCanvas");
        hud_->AddComponent<engine::ui::RectTransform>();
        hud_->AddComponent<engine::ui::Canvas>();
        hud_->AddComponent<game::UIMgr>()->MainCanvas = hud_;
        menu_ = world_->CreateObject("MenuPool")->AddComponent<game::MenuPool>();
        t0_ = engine::Time::GameTime();
    }
    // Registers the counter with the UIMgr made in SetUp, which is where a test decides whether a
    // gem icon has a target. The position is set after parenting, so it is a world position and
    // not an offset from the canvas.
    engine::Object* AddGemCounter(const glm::vec3& at) {
        engine::Object* counter = world_->CreateObject("GemCountImage", hud_->transform());
        counter->AddComponent<engine::ui::RectTransform>();
        game::UIMgr::Instance()->GemCountImage = counter->AddComponent<engine::ui::Image>();
        counter->transform()->SetPosition(at);
        return counter;
    }
    // Hands out the pool's own record rather than a copy, so the ready flag is the current one.
    // The name must be pooled, since the list is dereferenced unchecked. For an object that isn't
    // in the list it records a failure and returns the first record, only to have something to
    // return.
    const game::PoolObject& CopyOf(const std::string& name, engine::Object* gob) const {
        for (const auto& c : *menu_->CopiesOf(name))
            if (c.gob.Get() == gob) return c;
        ADD_FAILURE() << "not a copy of " << name;
        return menu_->CopiesOf(name)->front();
    }
    // Back in the pool means three things at once: marked ready, switched off, and parented to the
    // pool again instead of the HUD.
    bool Idle(const std::string& name, engine::Object* gob) const {
        return CopyOf(name, gob).ready && !gob->ActiveSelf() && gob->transform()->Parent() == menu_->transform();
    }
    // Counts in frames at 60 a second, so 0.9 s is 54 frames. Rounding keeps a small float error
    // from dropping a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Steps until `s` seconds of game time have passed since the test began.
    void UntilTime(float s) {
        while (engine::Time::GameTime() - t0_ < s - 1e-4f) Frames(1);
    }
    // Waiting for a moment counted from here, rather than for a span, keeps rounding errors from
    // adding up over several loops.
    float t0_ = 0;

    engine::Object* hud_ = nullptr;
    game::MenuPool* menu_ = nullptr;
};

TEST_F(EffectsTest, HudEffectsArePooledFromTheMenuFolder) {
    for (const char* name : {"ScoreTextPlusOne", "CollectTextPool", "GemCollectPool"}) {
        ASSERT_NE(menu_->CopiesOf(name), nullptr) << name;
        EXPECT_EQ(menu_->CopiesOf(name)->size(), 5u) << name;
        EXPECT_TRUE(menu_->CopiesOf(name)->front().poolableObject) << name;
    }
}

TEST_F(EffectsTest, PlusOneRisesFadesAndGivesItselfBack) {
    engine::Object* gob = menu_->Spawn("ScoreTextPlusOne");
    auto* plus = gob->GetComponent<game::ScoreTextPlusOne>();
    ASSERT_NE(plus, nullptr);
    const glm::vec3 start{500, 1500, 0};
    plus->Animate(start);
    EXPECT_EQ(gob->transform()->Parent(), hud_->transform());
    // One unit of slack under the smallest offset of 80. No frame has run yet, so this is the
    // starting place itself.
    EXPECT_LT(gob->transform()->Position().y, start.y - 79.0f); // starts 80..180 below the label
    EXPECT_FLOAT_EQ(plus->text->color.a, 1.0f);
    Seconds(0.9f);
    // The fade is over before the flight is: at 0.9 s the text is invisible but the copy is still
    // in use. It goes back between 0.9 and 1.1 s.
    EXPECT_FALSE(CopyOf("ScoreTextPlusOne", gob).ready);
    EXPECT_NEAR(plus->text->color.a, 0.0f, 1e-4f);
    Seconds(0.2f);
    EXPECT_TRUE(Idle("ScoreTextPlusOne", gob));
    // Still readable after the return, because going back to the pool leaves the object at the
    // height where it stopped.
    EXPECT_NEAR(gob->transform()->Position().y, start.y, 0.01f);
}

// The second call comes at 0.6 s, and the check 0.6 s later is 1.2 s after the first call, past
// the end of the first flight. If that flight were left running, its ending would give back a copy
// that is still in use. The second flight ends within 1.1 s of its own start.
TEST_F(EffectsTest, ReAnimatingAPlusOneMidFlightStartsAFreshFlight) {
    engine::Object* gob = menu_->Spawn("ScoreTextPlusOne");
    auto* plus = gob->GetComponent<game::ScoreTextPlusOne>();
    plus->Animate({100, 1000, 0});
    Seconds(0.6f);
    EXPECT_LT(plus->text->color.a, 0.5f);
    plus->Animate({300, 1200, 0});
    EXPECT_FLOAT_EQ(plus->text->color.a, 1.0f); // white again
    Seconds(0.6f); // the old flight would have ended and given the copy back by now
    EXPECT_FALSE(CopyOf("ScoreTextPlusOne", gob).ready);
    EXPECT_TRUE(gob->ActiveSelf());
    Seconds(0.5f);
    EXPECT_TRUE(Idle("ScoreTextPlusOne", gob));
    EXPECT_NEAR(gob->transform()->Position().y, 1200.0f, 0.01f);
}

TEST_F(EffectsTest, CollectTextRisesAndReturnsAfterItsLifeTimeAndRestartsOnSpawn) {
    engine::Object* gob = menu_->Spawn("CollectTextPool");
    auto* text = gob->GetComponent<game::CollectTextPool>();
    ASSERT_TRUE(text->Text && text->_transform);
    EXPECT_EQ(gob->transform()->Parent(), hud_->transform());
    const float y0 = text->_transform->AnchoredPosition().y;
    Seconds(0.5f);
    EXPECT_GT(text->_transform->AnchoredPosition().y, y0 + 150.0f);
    EXPECT_GT(gob->transform()->LocalScale().x, 1.1f);
    // Half a second has already run, so this stops 0.05 s, or three frames, after the life time
    // ends.
    Seconds(text->LifeTime - 0.5f + 0.05f);
    EXPECT_TRUE(Idle("CollectTextPool", gob));

    // Handed out again: opaque, unscaled and rising from where it is put.
    engine::Object* again = menu_->Spawn("CollectTextPool");
    // The checks below are about resetting a used copy, so they mean nothing if the pool hands out
    // one of the other four.
    ASSERT_EQ(again, gob);
    EXPECT_FLOAT_EQ(text->Text->color.a, 1.0f);
    EXPECT_FLOAT_EQ(gob->transform()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(text->timer, 0.0f);
    const float y1 = text->_transform->AnchoredPosition().y;
    Seconds(0.7f);
    EXPECT_NEAR(text->_transform->AnchoredPosition().y, y1 + 250.0f, 0.01f);
}

TEST_F(EffectsTest, GemIconFliesIntoTheCounterThenGoesBack) {
    engine::Object* counterObj = AddGemCounter({980, 1860, 0});
    Frames(1); // the HUD lays the counter out
    // Read after the frame above, because the layout may have moved the counter from where it was
    // put.
    const glm::vec3 counter = counterObj->transform()->Position();
    engine::Object* gob = menu_->Spawn("GemCollectPool");
    EXPECT_EQ(gob->transform()->Parent(), hud_->transform());
    EXPECT_FLOAT_EQ(gob->transform()->LocalScale().x, 0.7f);
    Seconds(0.5f);
    EXPECT_FALSE(CopyOf("GemCollectPool", gob).ready);
    EXPECT_TRUE(gob->ActiveSelf());
    Seconds(0.3f);
    EXPECT_TRUE(Idle("GemCollectPool", gob));
    EXPECT_NEAR(glm::distance(gob->transform()->Position(), counter), 0.0f, 0.01f);
}

// No frame runs between the spawn and the check, so the icon goes back during the spawn itself.
// Callers therefore receive an object that is already idle.
TEST_F(EffectsTest, GemIconWithoutACounterIsGivenBackAtOnce) {
    engine::Object* gob = menu_->Spawn("GemCollectPool");
    EXPECT_TRUE(Idle("GemCollectPool", gob));
}

// --- Looping decorations --------------------------------------------------------------

class DecorationTest : public EffectsTest {};

// At 5 s the X stretch has finished five loops of 1 s and is back at its start. The Y stretch,
// with loops of 2 s, is then in the middle of its third, so only X is compared with 1.
TEST_F(DecorationTest, WarpStretchesAlongTheConfiguredCurvesForever) {
    engine::Object* o = world_->CreateObject("Warp");
    auto* warp = o->AddComponent<game::FloatingWarpAnimation>();
    warp->timeX = 1.0f;
    warp->timeY = 2.0f;
    UntilTime(0.02f);
    ASSERT_TRUE(warp->TweenX().IsActive());
    EXPECT_EQ(warp->TweenX().Loops(), -1);
    EXPECT_EQ(warp->TweenY().Loops(), -1);
    // warpX peaks at a quarter of its time, warpY at half of its.
    UntilTime(0.25f);
    EXPECT_GT(o->transform()->LocalScale().x, 1.8f);
    UntilTime(1.0f);
    EXPECT_GT(o->transform()->LocalScale().y, 1.8f);
    UntilTime(5.0f);
    EXPECT_TRUE(warp->TweenX().IsActive());
    EXPECT_TRUE(warp->TweenY().IsActive());
    // Each loop starts again from the start value, so the stretch never drifts.
    EXPECT_NEAR(o->transform()->LocalScale().x, 1.0f, 0.05f);
}

TEST_F(DecorationTest, ExclamationMarkPulsesTwicePerLoop) {
    engine::Object* o = world_->CreateObject("Mark");
    auto* mark = o->AddComponent<game::ExclamationMarkAnimation>();
    UntilTime(0.02f);
    ASSERT_TRUE(mark->Loop().IsActive());
    // The length of a single loop, without repeats; the probes of the second loop are offset by
    // this 1.9 s.
    EXPECT_FLOAT_EQ(mark->Loop().Duration(false), 1.9f);
    struct Probe { float at; float scale; };
    // Seconds into a loop and the scale then (every step eases to its end).
    const Probe probes[] = {{1.0f, 1.0f}, {1.4f, 1.4f}, {1.5f, 1.0f}, {1.7f, 1.25f}, {1.9f, 1.0f}};
    for (int loop = 0; loop < 2; ++loop)
        for (const Probe& p : probes) {
            // In the second loop the 1.4 s probe falls at 1.9 + 1.4 = 3.3 s, where the larger
            // pulse must peak at 1.4 again.
            UntilTime(static_cast<float>(loop) * 1.9f + p.at);
            EXPECT_NEAR(o->transform()->LocalScale().x, p.scale, 0.03f) << "loop " << loop << " at " << p.at;
        }
}

// The arrow is placed at height 2 before the component is added, and the hop is relative to that
// place: 2 + 3 = 5 at the top. In the third loop the top is checked at 3.1 + 1.4 = 4.5 s.
// Returning to 2 each time shows that the hops don't add up.
TEST_F(DecorationTest, ArrowHopsThreeUnitsAndComesBackEachLoop) {
    engine::Object* o = world_->CreateObject("Arrow");
    o->transform()->SetLocalPosition({0, 2, 0});
    auto* arrow = o->AddComponent<game::IncremenatalArrow>();
    UntilTime(0.02f);
    ASSERT_TRUE(arrow->Loop().IsActive());
    EXPECT_FLOAT_EQ(arrow->Loop().Duration(false), 1.55f);
    for (int loop = 0; loop < 3; ++loop) {
        const float base = static_cast<float>(loop) * 1.55f;
        UntilTime(base + 1.4f);
        EXPECT_NEAR(o->transform()->LocalPosition().y, 5.0f, 0.06f) << "loop " << loop;
        UntilTime(base + 1.55f);
        EXPECT_NEAR(o->transform()->LocalPosition().y, 2.0f, 0.06f) << "loop " << loop;
    }
}

} // namespace
