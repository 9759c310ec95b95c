// A level as large as a level file may make it: the longest track, three racers and
// LevelLimits::kMaxPieces pieces of the kinds the shipped levels use, evenly along the
// track (and, for comparison, counts past the limit, built without the loader's check).
// Measures one running frame (as BM_RunningLevelFrame does for a shipped level) and
// the level's load: reading its document, building it and placing the copy, as the
// level manager does when the level comes up.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

// The level with `pieces` pieces on a track of the longest length, built without the
// loader's limits so counts past them can be compared.
game::LevelData LimitsLevel(long pieces, double trackLength = game::LevelLimits::kMaxTrackLength) {
    const float length = static_cast<float>(trackLength);
    game::LevelData d;
    d.name = d.source = "limits";
    d.players = 3;
    d.track = {{0, 0, 0}, {0, 0, length}};
    d.finishDistance = length - 100.0f;
    const float from = 20.0f, to = d.finishDistance - 20.0f;
    for (long i = 0; i < pieces; ++i) {
        game::LevelPiece p;
        p.templateName = kKinds[static_cast<std::size_t>(i) % std::size(kKinds)];
        p.distance = from + (to - from) * static_cast<float>(i) / static_cast<float>(std::max(pieces, 1L));
        // One lane after another, one object each; what blocks a lane stays out of the
        // player's (x 3.5), so the measured frames are of a run, not of a failed level.
        const std::string kind = p.templateName;
        const bool blocks = kind == "Wall" || kind == "Doors" || kind == "MovingWall";
        p.offset = -3.5f + 3.5f * static_cast<float>(blocks ? i % 2 : i % 3);
        d.pieces.push_back(p);
    }
    return d;
}

// The same level as a file's text, for the load: the document is read as the loader reads it.
std::string LimitsText(const game::LevelData& d) {
    nlohmann::json doc;
    doc["players"] = d.players;
    doc["track"] = {{0, 0, 0}, {0, 0, d.track.back().z}};
    doc["finish"] = {{"distance", d.finishDistance}};
    nlohmann::json list = nlohmann::json::array();
    for (const game::LevelPiece& p : d.pieces)
        list.push_back({{"template", p.templateName}, {"distance", p.distance}, {"offset", p.offset}});
    doc["pieces"] = list;
    return doc.dump();
}

void Quiet() {
    engine::Random::InitState(1);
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
    const game::LevelData data = LimitsLevel(state.range(0), static_cast<double>(state.range(1)));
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
        // The first looped level, swapped for the large one.
        engine::Assets::Register("Levels/level_03", [data](engine::Object& root) { game::LevelFile::Build(data, root); });
        world.Scenes().LoadSceneNow("Brelok_MainScene");
        for (int i = 0; i < 240; ++i) world.Step(kFrame);
        game::LevelMgr* levels = game::LevelMgr::Instance();
        if (levels == nullptr || !levels->CurrentLevel || levels->CurrentLevel->sourceFile != "limits") {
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
        if (player->IsDead || !game::GMgr::Instance()->Game_Running) state.SkipWithError("the run ended while measured");
    }
    engine::Prefs::Reset();
}
// Pieces, then the track's length: the limits themselves, then past each of them.
BENCHMARK(BM_LimitsLevelFrame)
    ->ArgNames({"pieces", "length"})
    ->Args({static_cast<long>(game::LevelLimits::kMaxPieces), static_cast<long>(game::LevelLimits::kMaxTrackLength)})
    ->Args({100, 500})
    ->Args({300, 2000})
    ->Args({300, 5000})
    ->Args({300, 20000})
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond);

void BM_LimitsLevelLoad(benchmark::State& state) {
    Quiet();
    const std::string text = LimitsText(LimitsLevel(state.range(0)));
    {
        engine::World world;
        std::string error;
        if (!game::LoadContent(world, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Object* parent = world.CreateObject("Levels");
        for (auto _ : state) {
            // As LevelFile::BuildFromFile does, less the limits: read, build, copy.
            engine::Object* full = world.CreateTemplate("limits");
            const nlohmann::json doc = nlohmann::json::parse(text);
            game::LevelData d = LimitsLevel(0);
            for (const auto& p : doc["pieces"]) {
                game::LevelPiece piece;
                piece.templateName = p["template"].get<std::string>();
                piece.distance = p["distance"].get<float>();
                piece.offset = p["offset"].get<float>();
                d.pieces.push_back(piece);
            }
            game::LevelFile::Build(d, *full);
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
    ->Arg(static_cast<long>(game::LevelLimits::kMaxPieces))
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
