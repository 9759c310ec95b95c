// The whole level set played by the built-in bot, headless, as the program runs it
// (heliumdash --headless --autoplay): one run per level from a fresh save. Reported
// as a multiple of real time (simulated seconds over wall-clock seconds, on one
// core), the share of that time the bot spends thinking, and heap allocations per
// frame while a level is being raced.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "autoplay/AutoPlay.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GMgr.h"
#include "game/LevelFile.h"
#include "player/PlayerController.h"
#include "startup/Boot.h"

#include "support/CountingNew.h"

namespace {

// Plays each level of the set through App::Main, one run after another, and turns the totals into
// benchmark counters. LevelNames supplies the levels, and BM_AutoplayLevelSet runs them in a
// scratch folder it empties before each run. While Main runs, CountFrame is called at each frame
// end and adds to the global gCount, sorting racing frames from the rest. The allocation baseline
// in gCount.last must be set before a run starts, and the callback is removed once it ends.
struct FrameCount {
    long long frames = 0;
    long long racing = 0;            // frames of a level being raced
    long long racingAllocations = 0; // heap allocations in those frames
    long long racingWithout = 0;     // of them, frames without any
    // Allocation total at the previous frame end; the next frame's share is the difference from
    // it.
    long long last = 0;
};
FrameCount gCount;

void CountFrame(int) {
    const long long now = test::Allocations();
    const game::GMgr* gm = game::GMgr::Instance();
    const game::PlayerController* p = game::PlayerController::Instance();
    ++gCount.frames;
    // Menu and loading frames fail this test and count only in frames.
    if (gm != nullptr && p != nullptr && gm->Game_Running && p->MovementEnabled) {
        ++gCount.racing;
        // With last at 1000 and now at 1003 the frame adds 3; with both at 1000 it counts as a
        // frame without any.
        gCount.racingAllocations += now - gCount.last;
        if (now == gCount.last) ++gCount.racingWithout;
    }
    // Updated on non-racing frames too, otherwise the first racing frame would be charged with
    // everything allocated since the last race.
    gCount.last = now;
}

// Returns an empty list if the index can't be read or parsed; the benchmark then plays nothing and
// its ratios stay 0.
std::vector<std::string> LevelNames() {
    game::LevelIndex index;
    nlohmann::json doc;
    std::string error;
    const std::string path = std::string(HD_SOURCE_DATA_DIR) + "/levels/index.json";
    std::vector<std::string> names;
    if (!game::LevelFile::ReadFile(path, &doc, &error) || !game::LevelFile::ParseIndex(doc, path, &index, &error))
        return names;
    names = index.levels;
    // Levels {A, B} with looped {B, C} give A, B, C, so a level in both lists is played once.
    for (const std::string& n : index.looped)
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    return names;
}

void BM_AutoplayLevelSet(benchmark::State& state) {
    engine::Application::contentDir() = HD_SOURCE_DATA_DIR;
    const auto scratch = std::filesystem::temp_directory_path() / ("hd_autoplay_bench_" + std::to_string(::getpid()));
    const std::vector<std::string> names = LevelNames();
    for (auto _ : state) {
        gCount = {};
        double simulated = 0, wall = 0, bot = 0;
        int won = 0;
        for (const std::string& name : names) {
            std::filesystem::remove_all(scratch);
            std::vector<std::string> args{"heliumdash", "--headless",   "--seed", "1",      "--data-dir", scratch.string(),
                                          "--autoplay", "--levels",     "1",      "--test-level", name};
            std::vector<char*> argv;
            // Taken by reference: argv must point into the strings of args, which outlive Main,
            // and not into a loop copy.
            for (std::string& a : args) argv.push_back(a.data());
            autoplay::CommandLine().quiet = true;
            engine::App::OnFrameEnd.Add(&CountFrame);
            // Set after the argument strings are built, so their allocations don't fall on the
            // run's first frame.
            gCount.last = test::Allocations();
            const auto started = std::chrono::steady_clock::now();
            engine::App::Main(static_cast<int>(argv.size()), argv.data(), autoplay::WithAutoPlay(game::MakeGame()));
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            engine::App::OnFrameEnd.Remove(&CountFrame);
            simulated += engine::Time::UnscaledTimeExact();
            bot += autoplay::BotSeconds();
            for (const autoplay::LevelResult& r : autoplay::Results()) won += r.won ? 1 : 0;
            autoplay::ExitCode(0);
            engine::Prefs::Reset();
        }
        std::filesystem::remove_all(scratch);
        state.counters["levels"] = static_cast<double>(names.size());
        state.counters["won"] = won;
        state.counters["simulated_s"] = simulated;
        // 1200 simulated seconds in 10 wall seconds give 120; the guard covers an empty level
        // list.
        state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
        state.counters["bot_share_pct"] = wall > 0 ? 100.0 * bot / wall : 0;
        state.counters["frames"] = static_cast<double>(gCount.frames);
        state.counters["allocs_per_racing_frame"] =
            gCount.racing > 0 ? static_cast<double>(gCount.racingAllocations) / static_cast<double>(gCount.racing) : 0;
        state.counters["racing_frames_without_alloc_pct"] =
            gCount.racing > 0 ? 100.0 * static_cast<double>(gCount.racingWithout) / static_cast<double>(gCount.racing) : 0;
    }
}
// One iteration already plays the whole set, so the count is fixed and the library doesn't repeat
// it to calibrate.
BENCHMARK(BM_AutoplayLevelSet)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
