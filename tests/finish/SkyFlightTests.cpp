#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "finish/AB52_FlyTrigger.h"
#include "finish/DisableAB52.h"
#include "finish/FinishEntryCanvas.h"
#include "finish/FinishFixture.h"
#include "persistence/Storage.h"

namespace {

using game::AB52_FlyTrigger;
using State = game::AB52_FlyTrigger::FlightState;

// What the ad manager says when asked for an interstitial in a scene without one:
// the one trace of the request a test can see.
constexpr const char* kInterstitialAsked = "AdManager instance is null. The game wasn't launched from first scene";

class SkyFlightTest : public test::FinishFixture {
protected:
    void SetUp() override {
        FinishFixture::SetUp();
        if (HasFatalFailure()) return;
        game::content::BuildSkyFinishHud(*world_, ui_->GetObject());
        engine::Object* cam = world_->CreateObject("MainCamera");
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->backgroundColor = kSky;
        gm_->mainCamera = camera_;
    }

    // Loads and begins the level with the saved values, then launches from a
    // platform a few units ahead.
    AB52_FlyTrigger* Launch(int levelTotal, int upgrades, int collected) {
        game::Storage::LevelTotal.Set(levelTotal);
        game::Storage::IncrementalBalloons.Set(upgrades);
        Start(1.0f);
        fly_ = PlaceAhead("SkyFinish/Launch", 3.0f)->GetComponent<AB52_FlyTrigger>();
        game::AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(collected);
        engine::Log::ClearCaptured();
        fly_->Fly(nullptr);
        return fly_;
    }
    // Runs the game clock for `seconds` in frames of 1/60 s.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float PlayerY() const { return player_->transform()->Position().y; }

    static constexpr glm::vec4 kSky{0.45f, 0.72f, 0.98f, 1.0f};
    engine::Camera* camera_ = nullptr;
    AB52_FlyTrigger* fly_ = nullptr;
};

TEST_F(SkyFlightTest, TheFlightIsPlannedFromLevelUpgradesAndBalloonsWonOnTheRunUp) {
    const struct {
        int levelTotal, upgrades, collected;
        float balloons, factor, height, duration;
        glm::vec2 fog;
    } cases[] = {
        {0, 0, 0, 0, 10, 50, 3, {150, 1200}},
        {5, 15, 40, 139, 15, 2135, 5, {600, 7000}},
        {0, 4, 10, 10, 10, 150, 3, {150, 1200}},
        {0, 5, 10, 11, 12, 182, 3, {150, 1200}},
        {1, 0, 0, 20, 10, 250, 4, {150, 1200}},
        {0, 0, 50, 30, 10, 350, 5, {600, 7000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelTotal) + "/" + std::to_string(c.upgrades) + "/" + std::to_string(c.collected));
        const float b = AB52_FlyTrigger::BalloonCount(c.collected, c.levelTotal, c.upgrades);
        EXPECT_NEAR(b, c.balloons, 1e-4f);
        EXPECT_EQ(AB52_FlyTrigger::DistanceFactor(c.upgrades), c.factor);
        EXPECT_NEAR(AB52_FlyTrigger::PlannedDistance(b, c.upgrades), c.height, 1e-2f);
        EXPECT_EQ(AB52_FlyTrigger::DurationFor(b), c.duration);
        EXPECT_EQ(AB52_FlyTrigger::FogFor(c.height), c.fog);
    }
    // The factor's steps, at both edges of each.
    const std::pair<int, float> steps[] = {{4, 10},  {5, 12},  {14, 12}, {15, 15}, {29, 15}, {30, 20}, {49, 20},
                                           {50, 30}, {69, 30}, {70, 40}, {99, 40}, {100, 50}, {5000, 50}};
    for (const auto& [u, m] : steps) EXPECT_EQ(AB52_FlyTrigger::DistanceFactor(u), m) << u;
}

// The first level with nothing won: about 50 m in 3 s, the pop half a second into the
// fall and the win 1.5 s later, with no interstitial on the very first level.
TEST_F(SkyFlightTest, AFirstLevelFlightRisesPopsAndWinsWithoutAnInterstitial) {
    const float y0 = PlayerY();
    AB52_FlyTrigger* fly = Launch(0, 0, 0);
    EXPECT_GE(fly->FLY_DISTANCE, 47.5f);
    EXPECT_LE(fly->FLY_DISTANCE, 52.5f);
    EXPECT_EQ(fly->FlightDuration, 3.0f);
    EXPECT_EQ(fly->fogMin, 150.0f);
    EXPECT_EQ(fly->fogMax, 1200.0f);
    EXPECT_TRUE(player_->IsFlyingOnFinish);
    EXPECT_FALSE(player_->MovementEnabled);
    EXPECT_TRUE(engine::Log::Contains("FlyDistance: " + std::to_string(fly->FLY_DISTANCE)));

    Run(1.28f);
    EXPECT_EQ(fly->State(), State::Hop);
    EXPECT_NEAR(PlayerY(), y0, 1e-3f); // back down on the platform
    EXPECT_NEAR(player_->transform()->Position().z, fly->jumpPlatform->transform()->Position().z, 1e-3f);
    Run(0.1f);
    EXPECT_EQ(fly->State(), State::Rise);
    EXPECT_TRUE(ui_->ab52SidePanel->ActiveSelf());
    EXPECT_TRUE(ui_->ab52FinishCurrentScorePanel->ActiveSelf());
    EXPECT_EQ(ui_->ab52FinishBestScoreText->text, "50.00m");
    for (const auto& entry : fly->finishEntryCanvases) EXPECT_TRUE(entry->GetObject()->ActiveSelf());
    Run(3.07f); // 4.45 s: over the top, falling
    EXPECT_EQ(fly->State(), State::Fall);
    EXPECT_NEAR(fly->DistanceTravelled, fly->FLY_DISTANCE, 1e-3f);
    EXPECT_EQ(ui_->ab52FinishCurrentScoreText->text, AB52_FlyTrigger::Metres(fly->FLY_DISTANCE));
    EXPECT_NEAR(pump_->Amount(), 0.0f, 1e-4f);
    Run(0.4f); // 4.85 s: popped
    EXPECT_EQ(fly->State(), State::DelayedWin);
    EXPECT_FALSE(player_->mainBalloon->ActiveSelf());
    EXPECT_EQ(gm_->FlyDistanceThisRound, fly->FLY_DISTANCE);
    EXPECT_EQ(game::Storage::SkyFinishBestScore.Value(), std::max(50, static_cast<int>(fly->DistanceTravelled)));
    EXPECT_EQ(CountHook("OnLevelWin"), 0u);
    Run(1.6f);
    EXPECT_EQ(fly->State(), State::Won);
    EXPECT_EQ(CountHook("OnLevelWin"), 1u);
    EXPECT_FALSE(ui_->ab52SidePanel->ActiveSelf());
    for (const auto& entry : fly->finishEntryCanvases) EXPECT_FALSE(entry->GetObject()->ActiveSelf());
    EXPECT_FALSE(engine::Log::Contains(kInterstitialAsked));
    // The fog reached the low flight's targets on the way.
    EXPECT_EQ(engine::RenderSettings::fogStartDistance, 150.0f);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 1200.0f);
}

// Level 5 with 15 upgrades and 40 balloons won: 2135 m ± 5 % in 5 s, the far fog, an
// interstitial before the win, and the sky darkening only once above 300 m.
TEST_F(SkyFlightTest, AHighFlightReachesItsPlannedHeightUnderADarkeningSky) {
    AB52_FlyTrigger* fly = Launch(5, 15, 40);
    EXPECT_NEAR(fly->FLY_DISTANCE, 2135.0f, 2135.0f * 0.05f + 0.01f);
    EXPECT_EQ(fly->FlightDuration, 5.0f);
    EXPECT_EQ(fly->fogMin, 600.0f);
    EXPECT_EQ(fly->fogMax, 7000.0f);
    bool darkenedLow = false;
    int frames = 0;
    while (fly->State() != State::Won && frames < 1200) {
        Frames(1);
        ++frames;
        if (fly->DistanceTravelled < 290.0f && camera_->backgroundColor != kSky) darkenedLow = true;
    }
    ASSERT_EQ(fly->State(), State::Won);
    EXPECT_FALSE(darkenedLow);
    EXPECT_NEAR(fly->DistanceTravelled, fly->FLY_DISTANCE, 1e-2f);
    EXPECT_NE(camera_->backgroundColor, kSky);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 7000.0f);
    EXPECT_TRUE(engine::Log::Contains(kInterstitialAsked));
    // Every billboard below the top lit up as the player passed it.
    for (const auto& entry : fly->finishEntryCanvases)
        if (entry->transform()->Position().y < fly->JumpStartY + fly->FLY_DISTANCE - 1.0f) {
            EXPECT_TRUE(entry->Activated());
        }
}

TEST_F(SkyFlightTest, TheSkyFollowsTheHeightFromThreeHundredToTenThousand) {
    AB52_FlyTrigger* fly = Launch(0, 0, 0);
    fly->ColorBGColorUpdate = true;
    auto at = [&](float y) {
        glm::vec3 p = player_->transform()->Position();
        p.y = y;
        player_->transform()->SetPosition(p);
        fly->Update();
        return camera_->backgroundColor;
    };
    EXPECT_EQ(at(200.0f), kSky);
    EXPECT_FALSE(fly->ColorBGColorUpdateActivated);
    const glm::vec4 anchored = at(300.01f); // anchored on the sky as it was
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(anchored[i], kSky[i], 1e-3f);
    EXPECT_TRUE(fly->ColorBGColorUpdateActivated);
    EXPECT_NE(at(5000.0f), kSky);
    EXPECT_EQ(at(10000.0f), fly->CameraColorGradient.keys.back().color);
}

TEST_F(SkyFlightTest, OnlyAHeightAboveTheBestIsStoredAndItsWholeMetresAreKept) {
    const struct {
        float travelled;
        int before, after;
        bool newBest;
    } cases[] = {{49.99f, 50, 50, false}, {50.0f, 50, 50, false}, {50.5f, 50, 50, true}, {123.9f, 50, 123, true}, {0.5f, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.travelled);
        game::Storage::SkyFinishBestScore.Set(c.before);
        EXPECT_EQ(AB52_FlyTrigger::RecordBest(c.travelled), c.newBest);
        EXPECT_EQ(game::Storage::SkyFinishBestScore.Value(), c.after);
    }
    EXPECT_EQ(AB52_FlyTrigger::NewBestText(50.5f), "NEW BEST!\n<color=#FAFF08>50.50m</color>");
    EXPECT_EQ(AB52_FlyTrigger::Metres(50.0f), "50.00m");
}

TEST_F(SkyFlightTest, ABestOfZeroHidesTheBestPanelDuringTheFlight) {
    game::Storage::SkyFinishBestScore.Set(0);
    Launch(0, 0, 0);
    Run(1.4f);
    EXPECT_TRUE(ui_->ab52SidePanel->ActiveSelf());
    EXPECT_FALSE(ui_->ab52FinishBestScorePanel->ActiveSelf());
}

// A level that ends (failed) before the delayed win shows and wins nothing.
TEST_F(SkyFlightTest, ALevelEndedBeforeTheDelayedWinIsNotWon) {
    AB52_FlyTrigger* fly = Launch(3, 0, 0);
    Run(1.3f + fly->FlightDuration + 0.6f);
    ASSERT_EQ(fly->State(), State::DelayedWin);
    gm_->OnFail(0);
    Run(2.0f);
    EXPECT_EQ(CountHook("OnLevelWin"), 0u);
    EXPECT_NE(fly->State(), State::Won);
    EXPECT_FALSE(engine::Log::Contains(kInterstitialAsked));
}

} // namespace

namespace {

// Parts of a scene that belong to the levels without the sky finish take themselves
// away while it is on, and stay while it is off.
TEST_F(SkyFlightTest, PartsMarkedForTheOtherFinishesGoWhileTheSkyFinishIsOn) {
    for (const bool sky : {true, false}) {
        SCOPED_TRACE(sky);
        game::Storage::AB_52_SkyFinish.Set(sky);
        engine::Object* o = world_->CreateObject("OldFinishDecoration");
        o->SetActive(false);
        o->AddComponent<game::DisableAB52>();
        o->SetActive(true);
        EXPECT_EQ(o->ActiveSelf(), !sky);
    }
}

} // namespace
