// Two rivals race the player on a level of our own, played through the real input
// path: a wall stands in each rival's lane and none in the player's, so the rivals
// are stunned and fall behind, and the catch-up check brings each back to five
// behind the player. The dump's rivals section shows them.
#include <algorithm>
#include <vector>

#include "../world/WorldFixture.h"
#include "engine/app/Dump.h"
#include "engine/input/Input.h"
#include "rivals/RivalDump.h"

namespace {

class RivalCatchUpScenario : public test::WorldFixture {
protected:
    float PlayerDistance() const { return player_->splineController->absolutePosition; }
    static float RivalDistance(const game::EnemyController* r) { return r->splineController->absolutePosition; }
};

// Helium in the rivals' lanes (offsets 0 and -3.5), then a wall in each; the player's
// lane (3.5) is clear.
constexpr const char* kLevel = R"({ "players": 3, "track": [[0, 0, 0], [0, 0, 400]], "pieces": [
    { "template": "Helium", "distance": 14, "offset": 0 }, { "template": "Helium", "distance": 14, "offset": -3.5 },
    { "template": "Helium", "distance": 17, "offset": 0 }, { "template": "Helium", "distance": 17, "offset": -3.5 },
    { "template": "Helium", "distance": 20, "offset": 0 }, { "template": "Helium", "distance": 20, "offset": -3.5 },
    { "template": "Wall", "distance": 34, "offset": 0 }, { "template": "Wall", "distance": 34, "offset": -3.5 } ] })";

TEST_F(RivalCatchUpScenario, StunnedRivalsFallBehindAndAreBroughtBackToFiveBehindThePlayer) {
    PlayLevel("rival_catch_up", kLevel);
    game::EnemyController* rivals[2] = {Rival(0), Rival(1)};
    ASSERT_NE(rivals[0], nullptr);
    ASSERT_NE(rivals[1], nullptr);
    // The tap that starts the race.
    engine::Input::QueueTouchDown(0, {540, 800});
    Frames(1);
    engine::Input::QueueTouchUp(0, {540, 800});

    const float start[2] = {RivalDistance(rivals[0]), RivalDistance(rivals[1])};
    float previous[2] = {start[0], start[1]};
    float widestGap[2] = {0, 0};
    std::vector<float> catchUps[2]; // the gap to the player just after each jump forward
    bool stunned[2] = {false, false};
    for (int frame = 0; frame < 60 * 14; ++frame) {
        Frames(1);
        for (int i = 0; i < 2; ++i) {
            const float d = RivalDistance(rivals[i]);
            stunned[i] = stunned[i] || rivals[i]->IsStunned;
            widestGap[i] = std::max(widestGap[i], PlayerDistance() - d);
            // A racer runs well under one unit a frame: more is the catch-up's move.
            if (d - previous[i] > 1.0f) catchUps[i].push_back(PlayerDistance() - d);
            previous[i] = d;
        }
    }

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rivals[i]->GetObject()->name);
        EXPECT_TRUE(stunned[i]);
        EXPECT_FALSE(rivals[i]->IsDead);
        EXPECT_GT(widestGap[i], 8.0f);
        ASSERT_FALSE(catchUps[i].empty());
        // Brought to five behind (the player has run one more frame's step since).
        for (const float gap : catchUps[i]) EXPECT_NEAR(gap, 5.0f, 0.2f);
        // Past the wall and still racing, close behind the player: a rival runs 0.4 a
        // second slower, so between two checks it drops at most 1.6 further back.
        EXPECT_GT(previous[i] - start[i], 80.0f);
        EXPECT_LT(PlayerDistance() - previous[i], 5.0f + 1.6f + 0.2f);
    }
    EXPECT_TRUE(game::GMgr::Instance()->Game_Running);
    EXPECT_FALSE(player_->IsStunned);

    game::AddRivalDumpSections();
    const nlohmann::json dump = engine::Dump::Collect();
    ASSERT_EQ(dump["rivals"].size(), 2u) << dump.dump(1);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(dump["rivals"][i]["distance"].get<float>(), previous[i], 1e-3f);
        EXPECT_EQ(dump["rivals"][i]["alive"], true);
    }
}

} // namespace
