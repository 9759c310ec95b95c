#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/Characters.h"
#include "engine/app/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/PublisherSdk.h"
#include "engine/spline/Spline.h"
#include "engine/tween/Tween.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "player/Controls.h"
#include "player/GroundChecker.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "ui/UIMgr.h"

namespace test {

// The player's real character template on a straight test track: 300 units along
// +Z over a wide slab tagged "Ground" whose top is at y = 0. The level cycle is
// driven by hand (Load, Begin) and touches are fed like a script feeds them.
class PlayerFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kStart = 10.0f;

    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Application::isHeadless = true;
        engine::Application::platform() = engine::Platform::Android;
        engine::Input::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::ClearCaptured();
        game::GMgr::HookHistory().clear();
        game::Storage::ABTestBigCached = true;
        // The level notifications go nowhere: these levels are made up.
        engine::PublisherSdk::Reset();
        engine::PublisherSdk::DefaultSettings() = {};
        engine::PublisherSdk::DefaultSettings().analyticsFile = "/dev/null";
        world_ = std::make_unique<engine::World>();
        world_->GetSystem<engine::InputSystem>();
        engine::Screen::SetSize(1080, 1920);

        engine::Object* track = world_->CreateObject("Track");
        spline_ = track->AddComponent<engine::Spline>();
        spline_->SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}});
        ground_ = AddBlock("Ground", {0, -0.5f, 150}, {30, 1, 310});

        world_->CreateObject("Controls")->AddComponent<game::Controls>();
        engine::Object* hud = world_->CreateObject("HUD");
        ui_ = hud->AddComponent<game::UIMgr>();
        engine::Object* tutorial = world_->CreateObject("FlyTutorial", hud->transform());
        tutorial->SetActive(false);
        ui_->flyTutorial = tutorial;
        gm_ = world_->CreateObject("GMgr")->AddComponent<game::GMgr>();

        player_ = game::content::BuildPlayer(*world_);
        pump_ = game::PumpController::Instance();
        follower_ = player_->splineController.Get();
        follower_->SetSpline(spline_);
        follower_->SetEnabled(true);
        follower_->SetAbsolutePosition(kStart);
        Frames(1);
    }
    void TearDown() override {
        world_.reset();
        engine::Input::Reset();
        engine::Prefs::Reset();
        game::Storage::ABTestBigCached = true;
    }

    // A box collider tagged "Ground": the slab, a wall, a ledge.
    engine::Object* AddBlock(const char* name, const glm::vec3& center, const glm::vec3& size) {
        engine::Object* o = world_->CreateObject(name);
        o->tag = "Ground";
        o->transform()->SetPosition(center);
        o->AddComponent<engine::BoxCollider>()->size = size;
        engine::Physics::SyncTransforms();
        return o;
    }
    // A wall across the road whose near face stands `ahead` units in front of the player.
    engine::Object* AddWallAhead(float ahead, float height, float depth = 0.5f) {
        const float z = Distance() + ahead + depth * 0.5f;
        return AddBlock("Wall", {0, height * 0.5f, z}, {30, height, depth});
    }

    void Load() {
        game::GMgr::OnLevelLoaded.Raise();
        game::GMgr::AfterLevelLoad.Raise();
    }
    // Loads and begins the level with this fill; the clock starts at once.
    void Start(float fill) {
        Load();
        gm_->BeginLevel();
        pump_->SetAmount(fill);
    }
    // Starts and lets the level's clock run past the start's no-lift time.
    void StartRunning(float fill) {
        Start(fill);
        Frames(15);
    }

    void Press() { engine::Input::QueueTouchDown(0, {540, 900}); }
    void Release() { engine::Input::QueueTouchUp(0, {540, 900}); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    // Steps until `done` holds or `max` frames have gone; returns the frames stepped.
    template <class F>
    int Until(F done, int max = 600) {
        int n = 0;
        while (n < max && !done()) {
            Frames(1);
            ++n;
        }
        return n;
    }

    // A script, as the headless runs feed them, played over the coming frames.
    void Play(const std::string& json, int frames) {
        engine::ScriptPlayer script;
        std::string error;
        ASSERT_TRUE(script.Parse(json, "test script", &error)) << error;
        for (int f = 1; f <= frames; ++f) {
            script.Feed(f, f * kDt);
            Frames(1);
        }
    }

    float Distance() const { return follower_->absolutePosition; }
    float Height() const { return player_->HeightOverTrack(); }
    bool Grounded() const { return player_->GroundChecker->IsGrounded; }
    static std::size_t CountHook(const std::string& name) {
        std::size_t n = 0;
        for (const auto& h : game::GMgr::HookHistory()) n += h == name ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::World> world_;
    engine::Spline* spline_ = nullptr;
    engine::Object* ground_ = nullptr;
    game::GMgr* gm_ = nullptr;
    game::UIMgr* ui_ = nullptr;
    game::PlayerController* player_ = nullptr;
    game::PumpController* pump_ = nullptr;
    engine::SplineFollower* follower_ = nullptr;
};

} // namespace test
