// The game's HUD on the main scene: the pointer hit test over the before-battle
// screen (the start area under the gem pill, the shop, quests and both upgrade
// buttons), and one full HUD frame of a running level (layout and draw lists of the
// HUD canvas with the race bar moving). Targets on a desktop: a hit test within
// 10 us, a HUD frame within 0.25 ms, no heap allocation in either once warm.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "engine/ui/UISystem.h"
#include "game/GMgr.h"
#include "startup/Boot.h"

#include "support/CountingNew.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The main scene on a save past the first level, so every HUD button is up.
struct MainScene {
    std::unique_ptr<engine::World> world;
    bool ok = false;
    std::string error;
    MainScene() {
        test::gCountAllocations = false;
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Prefs::Store().SetInt("level_total", 1);
        engine::Prefs::Store().SetString("currency_main", "50");
        engine::Application::isHeadless = true;
        engine::Application::platform() = engine::Platform::Android;
        engine::Log::SetEnabled(false);
        engine::PublisherSdk::Reset();
        engine::PublisherSdk::DefaultSettings() = {};
        engine::PublisherSdk::DefaultSettings().analyticsFile = "/dev/null";
        world = std::make_unique<engine::World>();
        world->GetSystem<engine::InputSystem>();
        world->GetSystem<engine::MainThreadDispatchSystem>();
        if (!game::LoadContent(*world, &error)) return;
        world->Scenes().LoadSceneNow("Brelok_MainScene");
        for (int i = 0; i < 120; ++i) world->Step(kFrame);
        ok = true;
    }
    ~MainScene() {
        world.reset();
        engine::Prefs::Reset();
    }
};

void BM_HudHitTestBeforeBattle(benchmark::State& state) {
    MainScene s;
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    engine::ui::UISystem& ui = s.world->GetSystem<engine::ui::UISystem>();
    ui.Layout();
    // Points over the gem pill, the shop and quests buttons, the start area and both upgrades.
    const glm::vec2 points[] = {{900, 1820}, {110, 1500}, {110, 1300}, {540, 900}, {290, 170}, {790, 170}, {540, 40}};
    std::size_t i = 0;
    long long allocations = 0, hits = 0;
    test::gCountAllocations = true;
    for (auto _ : state) {
        const long long before = test::Allocations();
        benchmark::DoNotOptimize(ui.Raycast(points[i]));
        allocations += test::Allocations() - before;
        i = (i + 1) % std::size(points);
        ++hits;
    }
    test::gCountAllocations = false;
    state.counters["allocs_per_hit"] = hits > 0 ? static_cast<double>(allocations) / static_cast<double>(hits) : 0;
}
BENCHMARK(BM_HudHitTestBeforeBattle)->Unit(benchmark::kMicrosecond);

void BM_HudFrameDuringBattle(benchmark::State& state) {
    MainScene s;
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    game::GMgr::Instance()->BeginLevel();
    for (int i = 0; i < 30; ++i) s.world->Step(kFrame);
    engine::ui::UISystem& ui = s.world->GetSystem<engine::ui::UISystem>();
    ui.Layout();
    ui.BuildDrawLists();
    long long allocations = 0, frames = 0;
    test::gCountAllocations = true;
    for (auto _ : state) {
        const long long before = test::Allocations();
        ui.Layout();
        ui.BuildDrawLists();
        allocations += test::Allocations() - before;
        ++frames;
    }
    test::gCountAllocations = false;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["batches"] = ui.LastStats().batches;
}
BENCHMARK(BM_HudFrameDuringBattle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
