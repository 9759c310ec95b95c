/*
 * Exercises the two object pools: filling, handing out, growing, giving back, parking and
 * reparenting. Templates are registered once for the suite under the folder name each pool reads,
 * and each test then builds a new world with one game pool and one menu pool. A counting component
 * on the copies records spawn and despawn calls, so the tests can tell a real give-back from an
 * ignored one.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GamePool.h"
#include "game/MenuPool.h"
#include "game/TimedPoolEffects.h"

namespace {

// Counts the pool's calls, so a double give-back would show.
class Counting : public engine::Behaviour<Counting, game::PoolableObject> {
public:
    int spawned = 0;
    int despawned = 0;
    void OnSpawned() override { ++spawned; }
    void OnDespawned() override { ++despawned; }
};

class PoolTest : public ::testing::Test {
protected:
    // Registration must come before any pool is created, as the pools build their copies from
    // these templates. Each template covers one case: default settings, staying active, a count of
    // zero, no poolable component, a timed effect, and a menu copy with a count of two.
    static void SetUpTestSuite() {
        engine::Assets::Register("GamePoolPrefabs/Counted", [](engine::Object& root) { root.AddComponent<Counting>(); });
        engine::Assets::Register("GamePoolPrefabs/Parked", [](engine::Object& root) {
            root.AddComponent<Counting>()->poolDeactivation = false;
        });
        engine::Assets::Register("GamePoolPrefabs/Skipped", [](engine::Object& root) { root.AddComponent<Counting>()->poolCount = 0; });
        engine::Assets::Register("GamePoolPrefabs/Plain", [](engine::Object&) {});
        engine::Assets::Register("GamePoolPrefabs/Pop", [](engine::Object& root) { root.AddComponent<game::PopParticlePool>()->LifeTime = 0.5f; });
        engine::Assets::Register("MenuPoolPrefabs/PlusOne", [](engine::Object& root) { root.AddComponent<Counting>()->poolCount = 2; });
    }
    // The log is cleared before the pools are added because filling them writes the lines that
    // some tests look for. No frame is stepped here, so the copies must be available without one.
    void SetUp() override {
        world_ = std::make_unique<engine::World>();
        engine::Log::ClearCaptured();
        game_ = world_->CreateObject("GamePool")->AddComponent<game::GamePool>();
        menu_ = world_->CreateObject("MenuPool")->AddComponent<game::MenuPool>();
    }
    // Returns null for an object without the counter, so use it on copies of the counted
    // templates.
    static Counting* C(engine::Object* o) { return o->GetComponent<Counting>(); }

    // Owns the world and the objects in it; the two pool pointers below only borrow from it.
    std::unique_ptr<engine::World> world_;
    game::GamePool* game_ = nullptr;
    game::MenuPool* menu_ = nullptr;
};

TEST_F(PoolTest, FillsOnStartAndGrowsByOneWhenAllAreBusy) {
    // Five is the size a pool gets when the template sets no count of its own.
    ASSERT_EQ(game_->CopiesOf("Counted")->size(), 5u);
    for (const auto& copy : *game_->CopiesOf("Counted")) {
        EXPECT_FALSE(copy.gob->ActiveSelf());
        EXPECT_EQ(C(copy.gob.Get())->despawned, 1); // put to rest once when made
        EXPECT_EQ(copy.gob->name, "Counted");
    }
    std::vector<engine::Object*> busy;
    // Takes the five made at the start, leaving no idle copy, so the next request has to grow the
    // pool.
    for (int i = 0; i < 5; ++i) busy.push_back(game_->Spawn("Counted"));
    engine::Object* sixth = game_->Spawn("Counted");
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(game_->CopiesOf("Counted")->size(), 6u);
    EXPECT_TRUE(sixth->ActiveSelf());
    EXPECT_EQ(C(sixth)->spawned, 1);
    // With growth turned off and six copies busy, a request yields null instead of a seventh copy.
    game_->expandIfNeeded = false;
    EXPECT_EQ(game_->Spawn("Counted"), nullptr);
    // The five are templates, not copies: the one with a zero count is included although it gets
    // no pool.
    EXPECT_TRUE(engine::Log::Contains("Loaded GamePoolPrefabs: 5"));
}

TEST_F(PoolTest, HandsOutTheFirstIdleCopyAndIgnoresADoubleGiveBack) {
    engine::Object* a = game_->Spawn("Counted");
    engine::Object* b = game_->Spawn("Counted");
    EXPECT_EQ(a, (*game_->CopiesOf("Counted"))[0].gob.Get());
    EXPECT_EQ(b, (*game_->CopiesOf("Counted"))[1].gob.Get());
    // The second call finds the copy already idle and must not call its despawn hook again.
    game_->Despawn(a);
    game_->Despawn(a);
    EXPECT_EQ(C(a)->despawned, 2); // creation + one give-back
    EXPECT_FALSE(a->ActiveSelf());
    // The second copy is still out, and the first is idle again at the front of the list, so it is
    // the one handed back.
    EXPECT_EQ(game_->Spawn("Counted"), a);
    engine::Object* stranger = world_->CreateObject("Stranger");
    game_->Despawn(stranger); // not ours: nothing happens
    EXPECT_TRUE(stranger->ActiveSelf());
}

TEST_F(PoolTest, CopiesThatStayActiveAreParkedOutOfSight) {
    for (const auto& copy : *game_->CopiesOf("Parked")) {
        EXPECT_TRUE(copy.gob->ActiveSelf());
        EXPECT_EQ(copy.gob->transform()->Position(), game::GamePool::kParkingPosition);
    }
    // A copy that never deactivates is shown by position alone, so spawning must move it away from
    // the parking spot and despawning must return it there.
    engine::Object* p = game_->Spawn("Parked", glm::vec3(1, 2, 3), glm::vec3(0));
    EXPECT_EQ(p->transform()->Position(), glm::vec3(1, 2, 3));
    game_->Despawn(p);
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->transform()->Position(), game::GamePool::kParkingPosition);
}

TEST_F(PoolTest, GamePoolSkipsEmptyTemplatesAndPoolsPlainOnesWithALogLine) {
    EXPECT_EQ(game_->CopiesOf("Skipped"), nullptr);
    ASSERT_NE(game_->CopiesOf("Plain"), nullptr);
    EXPECT_EQ(game_->CopiesOf("Plain")->size(), 5u);
    // A template without the poolable component still gets the default five copies; the log line
    // is the only difference checked here.
    EXPECT_TRUE(engine::Log::Contains("The class doesnt extend PoolableObject! Plain"));
    // Template ids follow the folder's name order.
    EXPECT_EQ(game_->ENTRIES.at("Counted").uniqueID, 1);
    EXPECT_EQ(game_->ENTRIES.at("Plain").uniqueID, 3);
}

TEST_F(PoolTest, MenuCopiesGoToTheSceneRootAndComeBackUnderThePool) {
    ASSERT_EQ(menu_->CopiesOf("PlusOne")->size(), 2u);
    for (const auto& copy : *menu_->CopiesOf("PlusOne")) EXPECT_EQ(copy.gob->transform()->Parent(), menu_->transform());
    engine::Object* hudParent = world_->CreateObject("Hud");
    // With a parent given, the copy goes under it; without one, it goes to the scene root, shown
    // by a null parent.
    engine::Object* c = menu_->Spawn("PlusOne", hudParent->transform());
    EXPECT_EQ(c->transform()->Parent(), hudParent->transform());
    engine::Object* d = menu_->Spawn("PlusOne");
    EXPECT_EQ(d->transform()->Parent(), nullptr);
    EXPECT_TRUE(d->ActiveSelf());
    menu_->Despawn(d);
    EXPECT_EQ(d->transform()->Parent(), menu_->transform());
    EXPECT_FALSE(d->ActiveSelf());
}

TEST_F(PoolTest, PopEffectLeavesAMovingParentBeforeReturning) {
    engine::Object* carrier = world_->CreateObject("Racer");
    engine::Object* pop = game_->Spawn("Pop", carrier->transform());
    EXPECT_EQ(pop->transform()->Parent(), carrier->transform());
    // Forty steps of 1/60 s come to about 0.67 s, past the effect's 0.5 s lifetime. The carrier
    // moves before each step, so the effect has to follow it and still let go in time.
    for (int i = 0; i < 40; ++i) {
        carrier->transform()->Translate({0, 0, 0.5f});
        world_->Step(1.0f / 60.0f);
    }
    EXPECT_EQ(pop->transform()->Parent(), nullptr);
    EXPECT_FALSE(pop->ActiveSelf());
    // The effect was the first copy handed out, so entry 0 is the same object and must be marked
    // ready for reuse.
    EXPECT_TRUE((*game_->CopiesOf("Pop"))[0].ready);
}

} // namespace
