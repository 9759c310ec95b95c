/*
 * Checks which level is picked for a level count and how LevelMgr builds it into the running
 * scene. LevelChoiceTest and the LevelRules tests call the rules directly, without loading a
 * scene. LevelBuildTest loads the main scene, steps the world until the level is uncovered, and
 * reads the result from the singletons and the hook history. A saved count or command-line option
 * has to be set before LoadMain, because the first build is requested as the scene starts.
 */
#include <climits>
#include <cmath>
#include <optional>

#include "GameFixture.h"
#include "game/BalloonPile.h"
#include "game/Clonable.h"
#include "game/LevelMgr.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "startup/ScreenLoadTransition.h"

using game::LevelMgr;

namespace {

// The level rules on their own, over lists of bare templates.
class LevelChoiceTest : public test::GameFixture {
protected:
    // A bare Level component is enough for choosing, and the tests tell the templates apart by
    // object name.
    engine::Ref<game::Level> MakeTemplate(const std::string& name) {
        engine::Object* t = world_->CreateTemplate(name);
        return t->AddComponent<game::Level>();
    }
};

TEST_F(LevelChoiceTest, IntroductoryLevelsFirstThenTheLoopedListOverAndOver) {
    engine::Object* o = world_->CreateObject("LevelMgr");
    auto* lm = o->AddComponent<LevelMgr>();
    lm->Levels = {MakeTemplate("intro0"), MakeTemplate("intro1")};
    for (int i = 0; i < 5; ++i) lm->LoopedLevels.push_back(MakeTemplate("loop" + std::to_string(i)));
    const struct {
        int levelTotal;
        const char* expected;
    } cases[] = {{0, "intro0"}, {1, "intro1"}, {2, "loop0"}, {3, "loop1"}, {6, "loop4"}, {7, "loop0"}, {12, "loop0"}};
    // With two introductory and five looped levels, a count of 6 picks looped entry 6 - 2 = 4, and
    // 7 wraps round to (7 - 2) % 5 = 0.
    for (const auto& c : cases) {
        ASSERT_NE(lm->ChooseLevel(c.levelTotal), nullptr) << c.levelTotal;
        EXPECT_EQ(lm->ChooseLevel(c.levelTotal)->GetObject()->name, c.expected) << "LevelTotal " << c.levelTotal;
    }
    // The expected names fit a start index that is added to the count and wrapped over the two
    // introductory levels: 1 + 0 gives intro1, and 1 + 3 = 4 wraps to intro0.
    lm->startFromSpecificLevelIndex = true;
    lm->startSpecificLevelIndex = 1;
    EXPECT_EQ(lm->ChooseLevel(0)->GetObject()->name, "intro1");
    EXPECT_EQ(lm->ChooseLevel(3)->GetObject()->name, "intro0");
    // The test level wins even though the specific start index is still switched on.
    lm->runTestLevel = true;
    lm->testLevel = MakeTemplate("test");
    EXPECT_EQ(lm->ChooseLevel(0)->GetObject()->name, "test");
}

// These rules are static and need no world, hence no fixture. In the tables the variant repeats
// every five levels as 0, 2, 2, 2, 1, and a level has a key when its LevelTotal is odd.
TEST(LevelRules, BackgroundVariantsAndKeyLevelsByLevelCount) {
    // Level numbers 1..11 are LevelTotal 0..10.
    const int variants[] = {0, 2, 2, 2, 1, 0, 2, 2, 2, 1, 0};
    const bool keys[] = {false, true, false, true, false, true, false, true, false, true, false};
    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(LevelMgr::BackgroundVariantIndex(n), variants[n]) << "LevelTotal " << n;
        EXPECT_EQ(LevelMgr::IsKeyLevel(n), keys[n]) << "LevelTotal " << n;
    }
}

TEST(LevelRules, LanesForOneTwoAndThreeRacers) {
    EXPECT_EQ(LevelMgr::LanePositions(1), (std::vector<float>{0.0f}));
    EXPECT_EQ(LevelMgr::LanePositions(2), (std::vector<float>{1.5f, -1.5f}));
    EXPECT_EQ(LevelMgr::LanePositions(3), (std::vector<float>{3.5f, 0.0f, -3.5f}));
    // Seven racers get the same lanes as three, so a count that is too large still yields usable
    // positions.
    EXPECT_EQ(LevelMgr::LanePositions(7), LevelMgr::LanePositions(3));
}

// Runs real builds in the main scene, where hooks, cover, rivals and backdrop all take part.
class LevelBuildTest : public test::GameFixture {
protected:
    // LoadSceneNow only puts the scene in place. The first build is requested on the first stepped
    // frame, so the wait starts counting before the level can be uncovered.
    void LoadMain() {
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
    }
    // Dereferences the singleton, so a scene with a LevelMgr has to be loaded first.
    LevelMgr& Mgr() { return *LevelMgr::Instance(); }
};

TEST_F(LevelBuildTest, OneLevelRaisesTheLoadHooksInOrderAndStartsTheClock) {
    LoadMain();
    const std::vector<std::string> expected{"OnBeforeLevelLoaded", "OnLevelLoaded", "AfterLevelLoad",
                                            "AfterScreenTransitionFinished"};
    // SetUp cleared the history, so this compares the entire sequence, and an extra or repeated
    // hook fails as well.
    EXPECT_EQ(game::GMgr::HookHistory(), expected);
    game::GMgr* gm = game::GMgr::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->Game_Running);
    Frames(6);
    // Six frames make 0.1 s, and 0.09 leaves room for rounding.
    EXPECT_GT(gm->GameRunningTime, 0.09f);
    ASSERT_TRUE(Mgr().CurrentLevel);
    EXPECT_EQ(Mgr().CurrentLevel->GetObject()->name, "level_01");
    EXPECT_FALSE(Mgr().firstLoad);
    EXPECT_FALSE(game::ScreenLoadTransition::Instance()->GetObject()->ActiveSelf());
}

TEST_F(LevelBuildTest, FirstBuildCoversAtOnceLaterBuildsFadeIn) {
    // LoadMain would step past the moment when the screen is fully covered, so the scene is loaded
    // here without waiting.
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    Frames(1); // GMgr.Start asks for the first build
    auto* cover = game::ScreenLoadTransition::Instance();
    EXPECT_FLOAT_EQ(cover->Alpha(), 1.0f);
    UntilLevelReady();
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f);

    Mgr().LoadNextLevel();
    EXPECT_TRUE(cover->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f); // not covered at once
    Frames(6);                             // 0.1 s: half way through the 0.2 s fade
    // The loose bounds only ask that the fade is under way, not that it follows a certain curve.
    EXPECT_GT(cover->Alpha(), 0.3f);
    EXPECT_LT(cover->Alpha(), 1.0f);
    UntilLevelReady();
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f);
    EXPECT_EQ(CountHook("OnLevelLoaded"), 2u);
}

TEST_F(LevelBuildTest, ThreeRacerLevelHasThreeCopiesOfEachLaneElementMovedAndColoured) {
    game::Storage::LevelTotal.SetValue(1); // level 2: three racers, a key level
    LoadMain();
    game::Level* level = Mgr().CurrentLevel.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->NumOfPlayers, 3);

    // The key replaces the first pile, so that pile is no lane element any more.
    engine::Transform* key = level->transform()->Find("KeyCollectible");
    ASSERT_NE(key, nullptr);
    std::vector<game::BalloonPile*> all = level->GetObject()->GetComponentsInChildren<game::BalloonPile>(true);
    game::BalloonPile* replaced = nullptr;
    // The search above passes true to include inactive objects, and the pile that gave way to the
    // key is recognised by being inactive.
    for (auto* p : all)
        if (!p->GetObject()->ActiveSelf()) replaced = p;
    ASSERT_NE(replaced, nullptr);
    const glm::vec3 keyExpected = replaced->transform()->Position() + LevelMgr::kKeyOffset;
    EXPECT_NEAR(glm::distance(key->Position(), keyExpected), 0.0f, 1e-3f);

    // Every active lane element exists three times, 0, 3.5 and 7 units to the right.
    std::vector<game::Clonable*> elements = level->GetObject()->GetComponentsInChildren<game::Clonable>();
    // The default search skips inactive objects, so the replaced pile does not upset the multiple
    // of three.
    ASSERT_EQ(elements.size() % 3, 0u);
    const auto& variant = game::Const::Colors().bgVariants.at(static_cast<std::size_t>(Mgr().CurrentBGVariantIndex));
    std::size_t sources = elements.size() / 3;
    ASSERT_GE(sources, 2u);
    // Seen from above: floating pickups bob up and down, each copy on its own.
    auto flat = [](const glm::vec3& p) { return glm::vec3(p.x, 0, p.z); };
    // The list holds all the originals first, then all the first copies, then all the second ones.
    // With 4 sources, copy 2 of element 1 would be at 1 + 2 * 4 = 9.
    for (std::size_t s = 0; s < sources; ++s) {
        const glm::vec3 origin = flat(elements[s]->transform()->Position());
        for (int i = 0; i < 3; ++i) {
            game::Clonable* e = elements[s + static_cast<std::size_t>(i) * sources];
            EXPECT_NEAR(glm::distance(flat(e->transform()->Position()), origin + glm::vec3(3.5f * static_cast<float>(i), 0, 0)),
                        0.0f, 1e-3f)
                << "element " << s << " copy " << i;
            if (auto* pile = e->GetObject()->GetComponent<game::BalloonPile>()) {
                // Copy i wears balloon material i of the current variant. An empty renderer list
                // has to fail here, because the loop after it would pass without checking
                // anything.
                ASSERT_FALSE(pile->mrs.empty());
                for (auto& mr : pile->mrs) EXPECT_EQ(mr->sharedMaterial(), variant.balloonMaterials.at(static_cast<std::size_t>(i)).Get());
            }
        }
    }

    // Lanes: the player at 3.5, the rivals at 0 and -3.5, both shown.
    auto* player = game::PlayerController::Instance();
    EXPECT_FLOAT_EQ(player->transform()->LocalPosition().x, 3.5f);
    EXPECT_FLOAT_EQ(Mgr().enemyController1->transform()->LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Mgr().enemyController2->transform()->LocalPosition().x, -3.5f);
    EXPECT_TRUE(Mgr().enemyController1->GetObject()->ActiveSelf());
    EXPECT_TRUE(Mgr().enemyController2->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Mgr().enemyController1->enemyPumpController->Amount(), 0.1f);
    EXPECT_FLOAT_EQ(player->StartingAbsolutePos, LevelMgr::kStartDistance);
    // The body colour sits in material slot 2 on the player but in slot 0 on the rival. The index
    // into bodyMaterials follows the lanes: 0 for the player, 2 for the second rival.
    EXPECT_EQ(player->bodyMeshRenderer->sharedMaterials[2].Get(), variant.bodyMaterials.at(0).Get());
    EXPECT_EQ(Mgr().enemyController2->bodyMeshRenderer->sharedMaterials[0].Get(), variant.bodyMaterials.at(2).Get());
    EXPECT_EQ(Mgr().CurrentBGVariantIndex, 2);
}

TEST_F(LevelBuildTest, SingleRacerLevelHidesBothRivalsAndPlacesNoKeyOnTheFirstLevel) {
    // Nothing has been saved, so these are the results for a LevelTotal of 0: one racer, no key
    // and background variant 0.
    LoadMain();
    EXPECT_EQ(Mgr().CurrentLevel->NumOfPlayers, 1);
    EXPECT_EQ(Mgr().CurrentLevel->transform()->Find("KeyCollectible"), nullptr);
    EXPECT_FALSE(Mgr().enemyController1->GetObject()->ActiveSelf());
    EXPECT_FALSE(Mgr().enemyController2->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(game::PlayerController::Instance()->transform()->LocalPosition().x, 0.0f);
    EXPECT_EQ(Mgr().CurrentBGVariantIndex, 0);
    EXPECT_GT(Mgr().LastControlPointAbsolutePos, 150.0f);
}

// Levels under the level parent that are not on their way out.
std::size_t LevelsStanding() {
    std::size_t n = 0;
    // Passing true also finds inactive levels. A level marked for destruction can still hang in
    // the tree, so IsDestroying leaves it out of the count.
    for (engine::Transform* t : LevelMgr::Instance()->levelParent->GetObject()->GetComponentsInChildren<engine::Transform>(true))
        if (t->GetObject()->GetComponent<game::Level>() != nullptr && !t->GetObject()->IsDestroying()) ++n;
    return n;
}

// Requests made while a build runs wait for it; of several waiting, the last one wins
// and runs behind the same cover.
TEST_F(LevelBuildTest, RequestsDuringABuildWaitAndTheLastOneWins) {
    LoadMain();
    const int before = Mgr().BuildCount();
    Mgr().LoadNextLevel();
    Frames(2);
    ASSERT_TRUE(Mgr().Building());
    Mgr().LoadNextLevel();                           // waits...
    Mgr().StartRoutine(Mgr().LoadLevelCr(true));     // ...and is replaced by this one
    // Only the first LoadNextLevel has started a build; both later requests are still held back.
    EXPECT_EQ(Mgr().BuildCount(), before + 1);
    // The waiting slot keeps the argument of the last request, true for a secret build.
    EXPECT_EQ(Mgr().PendingBuild(), std::optional<bool>(true));

    const std::size_t uncovered = CountHook("AfterScreenTransitionFinished");
    // Written out instead of calling UntilLevelReady because the limits have to hold on each frame
    // on the way, not just at the end. It allows 300 frames, 5 seconds, for the two builds.
    for (int i = 0; i < 300 && CountHook("AfterScreenTransitionFinished") == uncovered; ++i) {
        Frames(1);
        ASSERT_LE(Mgr().BuildCount() - Mgr().BuildsFinished(), 1) << "two builds at once on frame " << i;
        ASSERT_LE(LevelsStanding(), 1u) << "frame " << i;
    }
    // Three requests led to two builds, since the replaced one never ran. Together with the build
    // from LoadMain that makes the three OnLevelLoaded hooks checked below.
    EXPECT_EQ(Mgr().BuildCount(), before + 2);
    EXPECT_EQ(Mgr().BuildsFinished(), before + 2);
    EXPECT_FALSE(Mgr().Building());
    EXPECT_EQ(CountHook("OnLevelLoaded"), 3u);
    // Uncovered once, after the last build, not in between.
    EXPECT_EQ(CountHook("AfterScreenTransitionFinished"), uncovered + 1);
    EXPECT_FALSE(Mgr().BGParent->ActiveSelf()); // the last request was the secret one

    // Nothing is left waiting: a later request builds once.
    Mgr().LoadNextLevel();
    UntilLevelReady();
    EXPECT_EQ(Mgr().BuildCount(), before + 3);
}

TEST_F(LevelBuildTest, ASecretBuildHidesTheBackdropUntilTheNextOrdinaryBuild) {
    LoadMain();
    ASSERT_TRUE(Mgr().BGParent);
    EXPECT_TRUE(Mgr().BGParent->ActiveSelf());
    Mgr().StartRoutine(Mgr().LoadLevelCr(true));
    UntilLevelReady();
    EXPECT_FALSE(Mgr().BGParent->ActiveSelf());
    // An ordinary build brings the backdrop back, whether it is asked for with false, as here, or
    // through LoadNextLevel.
    Mgr().StartRoutine(Mgr().LoadLevelCr(false));
    UntilLevelReady();
    EXPECT_TRUE(Mgr().BGParent->ActiveSelf());
    Mgr().LoadNextLevel();
    UntilLevelReady();
    EXPECT_TRUE(Mgr().BGParent->ActiveSelf());
    // One build from LoadMain, one secret and two ordinary ones.
    EXPECT_EQ(CountHook("OnLevelLoaded"), 4u);
}

// Whatever the saved count or the developer options hold, a level is built and
// uncovered, and no index arithmetic overflows (the sanitizer build checks that).
// The saved count reads within 0..1000000 (the store clamps it), so the extremes
// reach the manager as those bounds; start indexes reach it whole.
TEST_F(LevelBuildTest, AnyLevelCountBuildsALevel) {
    // 1000000 is even and a multiple of five, so it gives no key and variant 0, while 999999 gives
    // a key and variant 1. An INT_MAX override expects the results of 1000000, not those of an odd
    // count, so it is bounded as well. With a start index only the level changes: INT_MAX +
    // 1000000 is odd and gives level_02, INT_MAX + 999999 is even and gives level_01.
    const struct {
        int saved;
        std::optional<int> levelTotalOverride;
        std::optional<int> startIndex;
        const char* level;
        int variant;
        bool key;
    } cases[] = {
        {-5, {}, {}, "level_01", 0, false},
        {INT_MIN, {}, {}, "level_01", 0, false},
        {INT_MAX, {}, {}, "cube_run", 0, false},
        {999999, {}, {}, "level_12", 1, true},
        {0, INT_MAX, {}, "cube_run", 0, false},
        {0, -5, {}, "level_01", 0, false},
        {INT_MAX, {}, INT_MAX, "level_02", 0, false},
        {INT_MAX, {}, INT_MIN, "level_01", 0, false},
        {-5, {}, INT_MAX, "level_02", 0, false},
        {999999, {}, INT_MAX, "level_01", 1, true},
        {0, INT_MAX, INT_MAX, "level_02", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + " override " +
                     (c.levelTotalOverride ? std::to_string(*c.levelTotalOverride) : "-") + " start index " +
                     (c.startIndex ? std::to_string(*c.startIndex) : "-"));
        engine::Log::ClearCaptured();
        // Emptied for each case, so that the two transitions counted below are this case's own:
        // one from LoadMain and one from LoadNextLevel.
        game::GMgr::HookHistory().clear();
        game::Storage::LevelTotal.SetValue(c.saved);
        LevelMgr::CommandLine() = {};
        LevelMgr::CommandLine().levelTotalOverride = c.levelTotalOverride;
        LevelMgr::CommandLine().startSpecificLevelIndex = c.startIndex;
        LoadMain();
        // The second build works from the same count as the first: 999999 still has to give
        // level_12 afterwards.
        Mgr().LoadNextLevel();
        UntilLevelReady();
        // The options are static and outlive the world. They are cleared before the assertions,
        // because a failing ASSERT leaves the test at once and would carry them into later tests.
        LevelMgr::CommandLine() = {};

        ASSERT_TRUE(Mgr().CurrentLevel);
        EXPECT_EQ(Mgr().CurrentLevel->GetObject()->name, c.level);
        EXPECT_EQ(Mgr().CurrentBGVariantIndex, c.variant);
        EXPECT_EQ(Mgr().CurrentLevel->transform()->Find("KeyCollectible") != nullptr, c.key);
        EXPECT_EQ(CountHook("AfterScreenTransitionFinished"), 2u);
        EXPECT_FALSE(game::ScreenLoadTransition::Instance()->GetObject()->ActiveSelf());
        EXPECT_FALSE(engine::Log::Contains("No level template"));
    }
}

} // namespace
