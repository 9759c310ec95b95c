// A busy screen (a shop-like grid of 120 cells, each a rounded frame, an icon and a
// price label, plus 40 rich-text rows) laid out, hit-tested and turned into draw
// lists every frame. Targets on a desktop: a full UI frame within 0.25 ms, batches in
// single digits, a hit test within 10 us, and no heap allocation in a warm frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UIBuild.h"

#include "support/CountingNew.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Builds one crowded canvas and times three kinds of UI work on it, with a fresh BusyScreen for
// each benchmark. BM_UiFrame runs layout and then draw list building through UISystem, and
// BM_Raycast sends hit tests through the same system. BM_TextChange goes round it and has a single
// label fill a mesh directly. The first two also measure heap allocations as differences of a
// running total.
struct BusyScreen {
    World world;
    Canvas* canvas = nullptr;
    BusyScreen() {
        Screen::SetSize(1080, 1920);
        Log::SetStderr(false);
        canvas = CreateCanvas(world, "Shop");
        Object* grid = CreateUIObject(world, "Grid", canvas->transform(), {1000, 1400}, {0, 150});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        // Six cells and their gaps take 960 of the grid's 1000 width; a seventh would not fit.
        g->cellSize = {150, 150};
        g->spacing = {12, 12};
        for (int i = 0; i < 120; ++i) {
            Image* cell = CreateImage(grid->transform(), "Cell", "RoundedRect", {0.2f, 0.25f, 0.4f, 1}, {150, 150});
            cell->GetObject()->AddComponent<Button>()->targetGraphic = cell;
            // The icon is kept out of hit testing, so a pointer over it can reach the cell's
            // button underneath.
            CreateImage(cell->transform(), "Icon", "Star", {1, 0.85f, 0.2f, 1}, {90, 90}, {0, 15})->raycastTarget = false;
            CreateText(cell->transform(), "Price", std::to_string(100 + i * 25), 30, glm::vec4(1), {150, 40}, {0, -50});
        }
        // Rows are 44 high but only 10 apart, from -700 to -310, so neighbours overlap heavily.
        // The colour tag gives each row a second text colour.
        for (int i = 0; i < 40; ++i)
            CreateText(canvas->transform(), "Row", "Player " + std::to_string(i) + " <color=#8AFF5D>" + std::to_string(i * 37) + "m</color>",
                       36, glm::vec4(1), {600, 44}, {0, -700.0f + static_cast<float>(i) * 10});
        // BM_Raycast never calls Layout itself, so its hit tests rely on the state this step
        // leaves.
        world.Step(1.0f / 60);
    }
};

void BM_UiFrame(benchmark::State& state) {
    BusyScreen s;
    UISystem& ui = s.world.GetSystem<UISystem>();
    ui.Layout();
    ui.BuildDrawLists(); // warm: buffers at their working size
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = test::Allocations();
        // Layout comes first because the draw lists are built from the positions it sets.
        ui.Layout();
        ui.BuildDrawLists();
        allocations += test::Allocations() - before;
        ++frames;
        // Outside the allocation window; it keeps the built vertices observable so the work can't
        // be dropped.
        benchmark::DoNotOptimize(ui.Lists().front()->vertices.data());
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["batches"] = ui.LastStats().batches;
    state.counters["vertices"] = ui.LastStats().vertices;
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    BusyScreen s;
    UISystem& ui = s.world.GetSystem<UISystem>();
    float x = 0;
    long long allocations = 0;
    long long hits = 0;
    for (auto _ : state) {
        // Sweeps across the screen in steps of 37. The test comes before the addition, so x
        // reaches 1110, just past the 1080 edge, before returning to 0.
        x = x > 1080 ? 0 : x + 37;
        const long long before = test::Allocations();
        benchmark::DoNotOptimize(ui.Raycast({x, 1200}));
        allocations += test::Allocations() - before;
        // Counts the tests made, whether or not they found anything.
        ++hits;
    }
    state.counters["allocs_per_hit"] = hits > 0 ? static_cast<double>(allocations) / static_cast<double>(hits) : 0;
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_TextChange(benchmark::State& state) {
    BusyScreen s;
    Text* t = CreateText(s.canvas->transform(), "Counter", "", 48, glm::vec4(1), {800, 60});
    UIMesh mesh;
    int n = 0;
    for (auto _ : state) {
        // The number changes on every pass, so a result kept for the previous string would not
        // match. Building the string is part of the measured time.
        t->text = "Gems: <color=#FAFF08>" + std::to_string(++n) + "</color>";
        // One mesh serves all passes; emptying it removes the previous text's vertices before the
        // new ones are written.
        mesh.Clear();
        t->Populate(mesh, 1.0f);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BM_TextChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
