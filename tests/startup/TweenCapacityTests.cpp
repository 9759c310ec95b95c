// Own binary: it counts every allocation of the process.
#include <atomic>
#include <cstdlib>
#include <new>

#include "GameFixture.h"
#include "support/CountingNew.h"
#include "engine/tween/Tween.h"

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

    test::ResetAllocations();
    test::gCountAllocations = true;
    for (int i = 0; i < 500; ++i)
        engine::Tweens::To([&field] { return field; }, [&field](const float& v) { field = v; }, 1.0f, 1.0f);
    for (int i = 0; i < 300; ++i) engine::Tweens::NewSequence().AppendInterval(1.0f);
    test::gCountAllocations = false;
    EXPECT_EQ(test::Allocations(), 0);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 800);
    EXPECT_FALSE(engine::Log::Contains("Tween capacity exceeded"));
    engine::Tweens::KillAll();
}

} // namespace
