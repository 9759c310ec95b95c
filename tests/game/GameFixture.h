/*
 * Gives each game test a fresh world. SetUp puts process-wide state (preferences, platform, log,
 * dispatcher, hook history, analytics settings) into a known condition, then creates the world and
 * loads the content into it. Tests move time forward with Frames and observe results through the
 * hook history and the analytics file. As much of that state is static, a derived fixture that
 * overrides SetUp or TearDown must still call the base version.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "game/GMgr.h"
#include "startup/Boot.h"
#include "startup/DeveloperTools.h"

namespace test {

// A world with the game's content loaded, an in-memory saved game and the
// publisher's analytics going to a scratch file.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Application::isHeadless = true;
        engine::Application::platform() = engine::Platform::Android;
        engine::Log::SetEnabled(true);
        engine::Log::ClearCaptured();
        engine::MainThreadDispatcher::Clear();
        game::GMgr::HookHistory().clear();
        // A player's game: the developer keys stay off unless a test turns them on.
        game::DeveloperTools::DebugMode = false;
        game::DeveloperTools::CommandLineKeys = false;
        analytics_ = std::filesystem::temp_directory_path() /
                     ("hd_analytics_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        // Lines left by an earlier run under the same process id would otherwise be read as this
        // test's.
        std::filesystem::remove(analytics_);
        engine::PublisherSdk::Reset();
        engine::PublisherSdk::DefaultSettings() = {};
        engine::PublisherSdk::DefaultSettings().analyticsFile = analytics_.string();
        world_ = std::make_unique<engine::World>();
        world_->GetSystem<engine::InputSystem>();
        world_->GetSystem<engine::MainThreadDispatchSystem>();
        std::string error;
        ASSERT_TRUE(game::LoadContent(*world_, &error)) << error;
    }
    void TearDown() override {
        // The world goes first, while the preference store its objects may use is still in place.
        world_.reset();
        game::DeveloperTools::DebugMode = false;
        game::DeveloperTools::CommandLineKeys = false;
        std::filesystem::remove(analytics_);
        engine::Prefs::Reset();
    }

    // At the default delta, 60 frames add up to one second.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    // Steps until the level is loaded and uncovered (or gives up).
    void UntilLevelReady(int maxFrames = 120) {
        // Waits for the count to change rather than to reach one, so a second call in the same
        // test waits for a new transition. Running out of frames is not reported; callers check
        // what they need afterwards.
        const std::size_t before = CountHook("AfterScreenTransitionFinished");
        for (int i = 0; i < maxFrames && CountHook("AfterScreenTransitionFinished") == before; ++i) Frames(1);
    }
    static std::size_t CountHook(const std::string& name) {
        std::size_t n = 0;
        for (const auto& h : game::GMgr::HookHistory())
            if (h == name) ++n;
        return n;
    }
    // Reads the whole file again on each call. A missing file gives an empty list.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(analytics_);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::unique_ptr<engine::World> world_;
    std::filesystem::path analytics_;
};

} // namespace test
