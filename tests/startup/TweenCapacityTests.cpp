// Own binary: it counts every allocation of the process.
#include <atomic>
#include <cstdlib>
#include <new>

#include "GameFixture.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class TweenCapacityTest : public test::GameFixture {};

// The second scene sizes the tween pools for the whole game: a screen full of
// tweens and sequences afterwards takes records from the pools without allocating.
TEST_F(TweenCapacityTest, SecondSceneReservesFiveHundredTweensAndThreeHundredSequences) {
    world_->Scenes().LoadSceneNow("Brelok_SecondScene");
    Frames(1);
    float field = 0;
    engine::Tweens::To([&field] { return field; }, [&field](const float& v) { field = v; }, 1.0f, 1.0f).Kill();
    engine::Tweens::NewSequence().Kill();
    Frames(1); // let the killed records go back to the pools

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 500; ++i)
        engine::Tweens::To([&field] { return field; }, [&field](const float& v) { field = v; }, 1.0f, 1.0f);
    for (int i = 0; i < 300; ++i) engine::Tweens::NewSequence().AppendInterval(1.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 800);
    EXPECT_FALSE(engine::Log::Contains("Tween capacity exceeded"));
    engine::Tweens::KillAll();
}

} // namespace
