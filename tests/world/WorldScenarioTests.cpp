// Whole levels played through the real input path: a touch on the start area
// begins the level, held touches fly. Nothing here calls the game directly.
#include "WorldFixture.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "game/GMgr.h"

namespace {

class WorldScenario : public test::WorldFixture {
protected:
    // A press and release in the middle of the screen, `frames` apart.
    void Tap(int frames = 1) {
        const glm::vec2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.4f};
        engine::Input::QueueTouchDown(0, middle);
        Frames(frames);
        engine::Input::QueueTouchUp(0, middle);
        Frames(1);
    }
    float Distance() const { return player_->splineController->absolutePosition; }
};

TEST_F(WorldScenario, AGapWithADeathZoneFailsTheLevel) {
    PlayLevel("scenario_gap", R"({ "track": [[0, 0, 0], [0, 0, 120]], "gaps": [[30, 40]] })");
    Tap();
    ASSERT_EQ(CountHook("OnLevelBegin"), 1u);
    for (int i = 0; i < 600 && CountHook("OnLevelFail") == 0; ++i) Frames(1);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_GT(Distance(), 30.0f);
    EXPECT_LT(Distance(), 40.0f) << "lost in the gap, not after it";
    EXPECT_LT(player_->transform()->Position().y, -1.0f);
}

TEST_F(WorldScenario, RunningThroughHeliumRaisesTheFill) {
    PlayLevel("scenario_helium", R"({ "track": [[0, 0, 0], [0, 0, 120]], "pieces": [
        { "template": "Helium", "distance": 20 }, { "template": "Helium", "distance": 24 } ] })");
    const float before = Fill();
    Tap();
    while (Distance() < 30.0f && CountHook("OnLevelEnd") == 0) Frames(1);
    EXPECT_EQ(game::GMgr::Instance()->CollectedHeliumThisRound, 2);
    EXPECT_GT(Fill(), before + 2 * 0.09f);
}

TEST_F(WorldScenario, HoldingOverAGapCarriesTheCharacterAcross) {
    PlayLevel("scenario_flight", R"({ "track": [[0, 0, 0], [0, 0, 120]], "gaps": [[30, 38]], "pieces": [
        { "template": "Helium", "distance": 16 }, { "template": "Helium", "distance": 19 },
        { "template": "Helium", "distance": 22 } ] })");
    Tap();
    while (Distance() < 26.0f) Frames(1);
    // Up before the gap, and down again once over the far side.
    const glm::vec2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.4f};
    engine::Input::QueueTouchDown(0, middle);
    while (Distance() < 34.0f) Frames(1);
    engine::Input::QueueTouchUp(0, middle);
    while (Distance() < 60.0f && CountHook("OnLevelEnd") == 0) Frames(1);
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);
    EXPECT_GT(Distance(), 59.0f);
}

} // namespace
