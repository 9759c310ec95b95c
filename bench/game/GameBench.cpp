// One frame of a running level with three racers: every component, physics step,
// tween, routine and the render frame built for the null backend, as a headless run
// steps it. Reported as a multiple of real time (a 60 Hz frame's budget over the
// time the frame took) and as heap allocations per frame.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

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
#include "game/LevelMgr.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"
#include "startup/Boot.h"

#include "support/CountingNew.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_RunningLevelFrame(benchmark::State& state) {
    test::gCountAllocations = false;
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Prefs::Store().SetInt("level_total", 1); // the three-racer level
    engine::Application::isHeadless = true;
    engine::Application::platform() = engine::Platform::Android;
    engine::Log::SetEnabled(false);
    engine::PublisherSdk::Reset();
    engine::PublisherSdk::DefaultSettings() = {};
    engine::PublisherSdk::DefaultSettings().analyticsFile = "/dev/null";
    {
        engine::World world;
        world.GetSystem<engine::InputSystem>();
        world.GetSystem<engine::MainThreadDispatchSystem>();
        // Arg 1: the render frame is built (for the null backend) as a headless run does;
        // arg 0: the game and its widgets only.
        if (state.range(0) != 0) world.GetSystem<engine::RenderSystem>();
        std::string error;
        if (!game::LoadContent(world, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.Scenes().LoadSceneNow("Brelok_MainScene");
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        game::GMgr::Instance()->BeginLevel();
        game::PlayerController* player = game::PlayerController::Instance();
        game::LevelMgr* levels = game::LevelMgr::Instance();
        const float start = player->splineController->absolutePosition;
        // Hold the touch for a while so the balloon, the sensors and the sink all work.
        engine::Input::QueueTouchDown(0, {540, 900});
        for (int i = 0; i < 120; ++i) world.Step(kFrame);

        long long frames = 0;
        test::ResetAllocations();
        test::gCountAllocations = true;
        for (auto _ : state) {
            world.Step(kFrame);
            ++frames;
            // Keep the racers on the track's first part, short of the finish.
            if (frames % 600 == 0) {
                state.PauseTiming();
                test::gCountAllocations = false;
                player->splineController->SetAbsolutePosition(start);
                for (game::EnemyController* r : {levels->enemyController1.Get(), levels->enemyController2.Get()})
                    if (r != nullptr && r->splineController) r->splineController->SetAbsolutePosition(start);
                test::gCountAllocations = true;
                state.ResumeTiming();
            }
        }
        test::gCountAllocations = false;
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(test::Allocations()) / static_cast<double>(frames));
        state.counters["x_real_time"] =
            benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    }
    engine::Prefs::Reset();
}
BENCHMARK(BM_RunningLevelFrame)->ArgName("render")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
