// Main-thread cost of the preference store: every currency change writes at once,
// so a write must stay far below a frame (goal: 99th percentile under 100 us).
// Reports median and p99 per call for integer and string writes and for reads, in
// both durability modes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

enum class Op { WriteInt, WriteString, ReadInt, ReadString };

// Per-call latencies, so the tail is visible rather than averaged away.
void Latency(benchmark::State& state, Op op, engine::PrefsDurability durability) {
    // On the working folder's disk, so power-loss writes pay for a real flush.
    const test::TempDir dir(std::filesystem::current_path());
    auto store = engine::SqlitePreferenceStore::Open(dir.File("prefs.sqlite3"), {durability});
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // A save of realistic size: a few hundred keys.
    for (int i = 0; i < 300; ++i) store->SetInt("skin_unlocked_PLAYER_HELMET" + std::to_string(i), i & 1);
    store->SetInt("level_total", 1);
    store->SetString("currency_main", "1");

    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        switch (op) {
        case Op::WriteInt: store->SetInt("level_total", static_cast<int>(n)); break;
        case Op::WriteString: store->SetString("currency_main", std::to_string(n * 7919)); break;
        case Op::ReadInt: benchmark::DoNotOptimize(store->GetInt("level_total")); break;
        case Op::ReadString: benchmark::DoNotOptimize(store->GetString("currency_main")); break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++n;
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

using D = engine::PrefsDurability;
BENCHMARK_CAPTURE(Latency, WriteInt_ProcessCrash, Op::WriteInt, D::ProcessCrash)->Iterations(20000);
BENCHMARK_CAPTURE(Latency, WriteString_ProcessCrash, Op::WriteString, D::ProcessCrash)->Iterations(20000);
BENCHMARK_CAPTURE(Latency, ReadInt, Op::ReadInt, D::ProcessCrash)->Iterations(20000);
BENCHMARK_CAPTURE(Latency, ReadString, Op::ReadString, D::ProcessCrash)->Iterations(20000);
BENCHMARK_CAPTURE(Latency, WriteInt_PowerLoss, Op::WriteInt, D::PowerLoss)->Iterations(500);
BENCHMARK_CAPTURE(Latency, WriteString_PowerLoss, Op::WriteString, D::PowerLoss)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
