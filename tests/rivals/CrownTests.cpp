/*
 * Races the player and two rivals in a real world and checks where the crown goes, when it shows
 * and when the level's backdrop is hidden. SetUp hands the racers to a level manager and the model
 * to the crown. Each test then changes the stored level total, the racers' distances or the
 * objects in the world, and reads the outcome after a load or a frame. Those steps must keep that
 * order, because nothing reacts to a new distance or object until a frame has run.
 */
#include "engine/core/Time.h"
#include "finish/CrownAnimation.h"
#include "finish/SecretLevel.h"
#include "game/LevelMgr.h"
#include "rivals/RivalFixture.h"

namespace test {
namespace {

// The race's crown over the real racers, with a level manager that knows the rivals.
class Crown : public RivalFixture {
protected:
    // Both objects stay inactive while their components are added and their fields filled, so the
    // components first wake with their references in place. A fatal failure in the base SetUp only
    // leaves that function, so without the early return this one would go on with rivals_ still
    // null.
    void SetUp() override {
        RivalFixture::SetUp();
        if (HasFatalFailure()) return;
        engine::Object* lmObject = world_->CreateObject("LevelMgr");
        lmObject->SetActive(false);
        lm_ = lmObject->AddComponent<game::LevelMgr>();
        lm_->enemyController1 = rivals_[0];
        lm_->enemyController2 = rivals_[1];
        backdrop_ = world_->CreateObject("BG");
        lm_->BGParent = backdrop_;
        lmObject->SetActive(true);
        engine::Object* o = world_->CreateObject("Crown");
        o->SetActive(false);
        model_ = world_->CreateObject("CrownModel", o->transform());
        crown_ = o->AddComponent<game::CrownAnimation>();
        crown_->model = model_;
        o->SetActive(true);
    }
    // Puts the player and the rivals this far along the track, then runs a frame.
    void Place(float player, float rival1, float rival2) {
        follower_->SetAbsolutePosition(player);
        rivals_[0]->splineController->SetAbsolutePosition(rival1);
        rivals_[1]->splineController->SetAbsolutePosition(rival2);
    }
    // The point the crown should aim for: the racer's position raised along y only. Taking a
    // Component lets the player and the rivals share it.
    static glm::vec3 Over(const engine::Component* racer) {
        return racer->transform()->Position() + glm::vec3(0, game::CrownAnimation::kHeightOverLeader, 0);
    }

    // Null until SetUp fills them. The world creates these objects, and nothing here deletes them.
    game::LevelMgr* lm_ = nullptr;
    engine::Object* backdrop_ = nullptr;
    engine::Object* model_ = nullptr;
    game::CrownAnimation* crown_ = nullptr;
};

// Zero and one sit on either side of the limit. The total is stored before Load so that the load
// sees it.
TEST_F(Crown, NoCrownOnTheVeryFirstLevel) {
    for (const auto& [levelTotal, shown] : {std::pair{0, false}, std::pair{1, true}, std::pair{7, true}}) {
        SCOPED_TRACE(levelTotal);
        game::Storage::LevelTotal.SetValue(levelTotal);
        Load();
        EXPECT_EQ(model_->ActiveSelf(), shown);
    }
}

TEST_F(Crown, TheCrownHeadsForTheLeaderAndATieKeepsItsCourse) {
    game::Storage::LevelTotal.SetValue(3);
    StartRace(0.0f);
    // Each racer holds still where it is put: only the crown is watched.
    player_->MovementEnabled = false;
    for (game::EnemyController* r : rivals_) r->MovementEnabled = false;
    struct Case {
        const char* name;
        float player, rival1, rival2;
        int leader; // 0 player, 1 and 2 the rivals, -1 the previous target
    };
    // The order of the rows matters, since a tie expects the target left by the row before. Rival
    // 2 leads at 80 in the third row; in the fourth it drops to 40 while the others tie at 90, yet
    // the target must stay at the old point over 80, not follow rival 2 back. The last two ties
    // keep that same point.
    const Case cases[] = {
        {"player ahead", 60, 50, 40, 0},
        {"rival 1 ahead", 50, 70, 40, 1},
        {"rival 2 ahead", 50, 40, 80, 2},
        {"player level with rival 1, ahead of rival 2", 90, 90, 40, -1},
        {"all three level", 95, 95, 95, -1},
        {"rival 1 level with rival 2, ahead of the player", 50, 99, 99, -1},
    };
    glm::vec3 previous = crown_->targetPos;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.player, c.rival1, c.rival2);
        Frames(1);
        // The order must match Case::leader, which indexes this array.
        const engine::Component* racers[3] = {player_, rivals_[0], rivals_[1]};
        const glm::vec3 expected = c.leader < 0 ? previous : Over(racers[c.leader]);
        EXPECT_NEAR(crown_->targetPos.x, expected.x, 1e-3f);
        EXPECT_NEAR(crown_->targetPos.y, expected.y, 1e-3f);
        EXPECT_NEAR(crown_->targetPos.z, expected.z, 1e-3f);
        previous = crown_->targetPos;
    }
    // A sixtieth of a second at rate 50 is more than the whole way: it sits on target.
    Frames(1);
    EXPECT_NEAR(glm::distance(crown_->transform()->Position(), crown_->targetPos), 0.0f, 0.01f);
}

TEST_F(Crown, ASecretLevelHidesTheBackdropUntilItIsGone) {
    engine::Object* level = world_->CreateObject("SecretLevel");
    level->AddComponent<game::SecretLevel>();
    Frames(1);
    EXPECT_FALSE(backdrop_->ActiveSelf());
    engine::Destroy(level);
    Frames(1);
    EXPECT_TRUE(backdrop_->ActiveSelf());
}

} // namespace
} // namespace test
