// One frame of the tween system at the game's load: 500 running tweens and 300
// running sequences (each with a nested tween and two callbacks), plus the number
// of heap allocations a warm frame makes (the goal is none).
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include "support/CountingNew.h"

namespace {

using namespace engine;

constexpr int kTweens = 500;
constexpr int kSequences = 300;

struct Fields : Behaviour<Fields> {
    std::vector<float> values = std::vector<float>(kTweens + kSequences, 0.0f);
    int ticks = 0;
};

void BM_TweenFrame(benchmark::State& state) {
    World world;
    Tweens::SetCapacity(kTweens + kSequences, kSequences);
    Object* holder = world.CreateObject("holder");
    Fields* fields = holder->AddComponent<Fields>();
    std::vector<Transform*> transforms;
    for (int i = 0; i < 100; ++i) transforms.push_back(world.CreateObject("moving")->transform());

    // Standalone tweens: the mix the game runs (fields, positions, scales, rotations).
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = transforms[static_cast<std::size_t>(i) % transforms.size()];
        switch (i % 4) {
        case 0:
            Tweens::To(fields, &fields->values[static_cast<std::size_t>(i)], 10.0f, 1.0f + 0.01f * (i % 7))
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
            break;
        case 1:
            Tweens::LocalMoveY(t, 3.0f, 1.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
            break;
        case 2:
            Tweens::Scale(t, 1.2f, 0.7f).SetLoops(-1, LoopType::Yoyo);
            break;
        default:
            Tweens::LocalRotate(t, {0, 0, 360}, 2.0f, RotateMode::LocalAxisAdd).SetLoops(-1, LoopType::Restart);
            break;
        }
    }
    // Sequences: a tween and callbacks at fixed offsets, looping forever.
    for (int i = 0; i < kSequences; ++i) {
        float* v = &fields->values[static_cast<std::size_t>(kTweens + i)];
        Sequence s = Tweens::NewSequence();
        s.Insert(0.2f, Tweens::To(fields, v, 1.0f, 0.5f))
            .InsertCallback(0.1f, [fields] { ++fields->ticks; })
            .InsertCallback(0.6f, [fields] { ++fields->ticks; })
            .AppendInterval(0.3f)
            .SetLoops(-1, LoopType::Restart);
    }
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f); // warm up: every sequence has looped

    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = test::Allocations();
        world.Step(1.0f / 60.0f);
        allocations += test::Allocations() - before;
        ++frames;
    }
    benchmark::DoNotOptimize(fields->ticks);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["running"] = Tweens::ActiveCount();
    // Time per running tween or sequence.
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(frames) * (kTweens + kSequences),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
