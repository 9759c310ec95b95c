// A level as large as a level file may make it: the longest track, three racers and
// up to LevelLimits::kMaxPieces pieces of the kinds the shipped levels use, evenly
// along the track. Measures one running frame (as BM_RunningLevelFrame does for a
// shipped level) and the level's load: reading, checking and building its file, then
// placing the copy, as the level manager does when the level comes up.
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "game/GMgr.h"
#include "game/Level.h"
#include "game/LevelFile.h"
#include "game/LevelMgr.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"
#include "startup/Boot.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The pieces of a shipped level, in about their proportions there.
constexpr const char* kKinds[] = {"Helium", "Helium", "Gem",    "Wall", "Helium", "Saw",       "BalloonPile",
                                  "Lava",   "Gem",    "Helium", "Doors", "FanGround", "MovingWall", "LightningBolt"};

// The level file's text with `pieces` pieces on a track of the longest length.
std::string LimitsLevel(long pieces) {
    const double length = game::LevelLimits::kMaxTrackLength;
    const double finish = length - 100.0;
    nlohmann::json doc;
    doc["players"] = 3;
    doc["track"] = {{0, 0, 0}, {0, 0, length}};
    doc["finish"] = {{"distance", finish}};
    nlohmann::json list = nlohmann::json::array();
    const double from = 20.0, to = finish - 20.0;
    for (long i = 0; i < pieces; ++i) {
        const double at = from + (to - from) * static_cast<double>(i) / static_cast<double>(std::max(pieces, 1L));
        // One lane after another, so each piece is one object.
        list.push_back({{"template", kKinds[static_cast<std::size_t>(i) % std::size(kKinds)]},
                        {"distance", at},
                        {"offset", -3.5 + 3.5 * static_cast<double>(i % 3)}});
    }
    doc["pieces"] = list;
    return doc.dump();
}

// A scratch file holding the level, removed with the object.
struct LevelOnDisk {
    std::filesystem::path path;
    explicit LevelOnDisk(long pieces) {
        path = std::filesystem::temp_directory_path() / ("hd_limits_" + std::to_string(::getpid()) + "_" +
                                                        std::to_string(pieces) + ".json");
        std::ofstream(path) << LimitsLevel(pieces);
    }
    ~LevelOnDisk() { std::filesystem::remove(path); }
};

void Quiet() {
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Prefs::Store().SetInt("level_total", 2); // the first looped level
    engine::Application::isHeadless = true;
    engine::Application::platform() = engine::Platform::Android;
    engine::Log::SetEnabled(false);
    engine::PublisherSdk::Reset();
    engine::PublisherSdk::DefaultSettings() = {};
    engine::PublisherSdk::DefaultSettings().analyticsFile = "/dev/null";
}

void BM_LimitsLevelFrame(benchmark::State& state) {
    Quiet();
    const LevelOnDisk file(state.range(0));
    {
        engine::World world;
        world.GetSystem<engine::InputSystem>();
        world.GetSystem<engine::MainThreadDispatchSystem>();
        world.GetSystem<engine::RenderSystem>();
        std::string error;
        if (!game::LoadContent(world, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The first looped level's file, swapped for the large one.
        const std::string path = file.path.string();
        engine::Assets::Register("Levels/level_03", [path](engine::Object& root) {
            game::Level* level = root.AddComponent<game::Level>();
            level->sourceFile = path;
            level->levelFile = path;
        });
        world.Scenes().LoadSceneNow("Brelok_MainScene");
        for (int i = 0; i < 240; ++i) world.Step(kFrame);
        game::LevelMgr* levels = game::LevelMgr::Instance();
        if (levels == nullptr || !levels->CurrentLevel || levels->CurrentLevel->sourceFile != path) {
            state.SkipWithError("the large level was not placed");
            return;
        }
        game::GMgr::Instance()->BeginLevel();
        game::PlayerController* player = game::PlayerController::Instance();
        const float start = player->splineController->absolutePosition;
        engine::Input::QueueTouchDown(0, {540, 900});
        for (int i = 0; i < 120; ++i) world.Step(kFrame);

        long long frames = 0;
        for (auto _ : state) {
            world.Step(kFrame);
            ++frames;
            // Keep the racers running among the pieces, short of the finish.
            if (frames % 600 == 0) {
                state.PauseTiming();
                player->splineController->SetAbsolutePosition(start);
                for (game::EnemyController* r : {levels->enemyController1.Get(), levels->enemyController2.Get()})
                    if (r != nullptr && r->splineController) r->splineController->SetAbsolutePosition(start);
                state.ResumeTiming();
            }
        }
        state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    }
    engine::Prefs::Reset();
}
BENCHMARK(BM_LimitsLevelFrame)
    ->ArgName("pieces")
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(static_cast<long>(game::LevelLimits::kMaxPieces))
    ->Unit(benchmark::kMillisecond);

void BM_LimitsLevelLoad(benchmark::State& state) {
    Quiet();
    const LevelOnDisk file(state.range(0));
    {
        engine::World world;
        std::string error;
        if (!game::LoadContent(world, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Object* parent = world.CreateObject("Levels");
        for (auto _ : state) {
            engine::Object* full = world.CreateTemplate("limits");
            if (!game::LevelFile::BuildFromFile(file.path.string(), *full, &error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            engine::Object* placed = world.Instantiate(*full, parent->transform());
            world.DestroyImmediate(full);
            state.PauseTiming();
            world.DestroyImmediate(placed);
            state.ResumeTiming();
        }
    }
    engine::Prefs::Reset();
}
BENCHMARK(BM_LimitsLevelLoad)
    ->ArgName("pieces")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(static_cast<long>(game::LevelLimits::kMaxPieces))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
