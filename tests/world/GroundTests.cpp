/*
 * Builds levels through the world fixture and checks the road that results: its look in each track
 * variant, which pieces count as ground, and the gaps. The track variant is read from a static
 * flag while the level is built, so it has to be set before the level is played. Gaps are checked
 * twice, first as text that the level parser must refuse, then as openings in a built road with a
 * pit under each.
 */
#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "world/GroundPieces.h"
#include "world/Obstacles.h"

namespace {

class GroundTest : public test::WorldFixture {};

// The wide track (the default) has 1.2-wide slabs with rails level with them; the
// normal one 1-wide slabs with rails 0.175 above.
struct VariantCase {
    bool wide;
    float width;
    // Height of the rail's position above the slab's position, not above the slab's top face.
    float railRise;
};
// The parameter comes in through WithParamInterface because the fixture is already a test class;
// TestWithParam would bring in a second Test base.
class GroundVariantTest : public GroundTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(GroundVariantTest, EveryStretchOfRoadIsDressedForTheTrackVariant) {
    const VariantCase c = GetParam();
    // Set before the level is built and put back right after, ahead of the first ASSERT, which
    // could leave the test early and pass the flag on to others.
    game::Storage::ABTestBigCached = c.wide;
    PlayEmptyLevel();
    game::Storage::ABTestBigCached = true;
    const auto selectors =
        game::LevelMgr::Instance()->CurrentLevel->GetObject()->GetComponentsInChildren<game::GroundABSelector>(true);
    // Without a selector the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(selectors.empty());
    for (const game::GroundABSelector* s : selectors) {
        const engine::Transform* slab = s->mainGroundObject->transform();
        EXPECT_FLOAT_EQ(slab->LocalScale().x, c.width);
        EXPECT_EQ(s->mainGroundMR->sharedMaterial(),
                  c.wide ? game::Const::Materials().groundABBig.Get() : game::Const::Materials().groundNormal.Get());
        // Both rail sets exist on each slab and exactly one is active, so the hidden one is
        // checked as well as the shown one.
        const engine::Object* shown = c.wide ? s->leftRailAB.Get() : s->leftRailNormal.Get();
        const engine::Object* hidden = c.wide ? s->leftRailNormal.Get() : s->leftRailAB.Get();
        EXPECT_TRUE(shown->ActiveSelf());
        EXPECT_FALSE(hidden->ActiveSelf());
        EXPECT_EQ((c.wide ? s->windowGobAB : s->windowGobNormal)->ActiveSelf(), true);
        EXPECT_EQ((c.wide ? s->windowGobNormal : s->windowGobAB)->ActiveSelf(), false);
        EXPECT_NEAR(shown->transform()->Position().y, slab->Position().y + c.railRise, 1e-4f);
        EXPECT_NEAR(shown->transform()->Position().z, slab->Position().z, 1e-4f);
        // The rail takes the slab's length, so it neither stops short nor sticks out when a
        // stretch is longer or shorter.
        EXPECT_FLOAT_EQ(shown->transform()->LocalScale().z, slab->LocalScale().z);
        EXPECT_TRUE(slab->GetObject()->CompareTag("Ground"));
        EXPECT_NE(slab->GetObject()->GetComponent<engine::Collider>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, GroundVariantTest,
                         ::testing::Values(VariantCase{true, 1.2f, 0.0f}, VariantCase{false, 1.0f, 0.175f}));

TEST_F(GroundTest, WallsAndShutDoorwaysAreGroundAndPickupsAndHazardsAreNot) {
    PlayEmptyLevel();
    struct Case {
        const char* piece;
        bool ground;
    } cases[] = {{"Wall", true},  {"Doors", true},  {"MovingWall", true}, {"Helium", false}, {"Gem", false},
                 {"Lava", false}, {"Saw", false},   {"FanGround", false}, {"DeathZone", false},
                 {"SpikedPole", false}, {"DeathObstacle", false}, {"JumpPad", false}, {"LightningBolt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        // The pieces pile up at the same spot, which does no harm because no frame runs inside the
        // loop.
        engine::Object* o = Place(c.piece, {0, 0, 190});
        bool ground = false;
        // One solid collider with the tag, anywhere in the piece, makes it ground. A tagged
        // trigger does not count, since nothing can stand on it.
        for (engine::Collider* col : o->GetComponentsInChildren<engine::Collider>(true))
            ground = ground || (col->GetObject()->CompareTag("Ground") && !col->isTrigger);
        EXPECT_EQ(ground, c.ground);
        // Something to see, the pit included.
        EXPECT_FALSE(o->GetComponentsInChildren<engine::Renderer>(true).empty());
    }
}

// Gaps in a level file: validated, and left open in the road with a pit under each.
TEST(LevelGaps, BadGapsAreRefusedWithTheField) {
    struct Case {
        const char* gaps;
        const char* field;
    } cases[] = {
        {R"("gaps": 3)", "gaps"},
        {R"("gaps": [[10]])", "gaps[0]"},
        {R"("gaps": [[10, "x"]])", "gaps[0]"},
        {R"("gaps": [[20, 10]])", "gaps[0]"},
        {R"("gaps": [[-5, 10]])", "gaps[0]"},
        {R"("gaps": [[10, 20], [15, 30]])", "gaps[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gaps);
        // Each variant is still valid JSON, so the refusal has to come from the level parser and
        // not from the JSON library.
        const std::string doc = std::string(R"({ "track": [[0, 0, 0], [0, 0, 100]], )") + c.gaps + "}";
        game::LevelData data;
        std::string error;
        EXPECT_FALSE(game::LevelFile::Parse(nlohmann::json::parse(doc), "gap.json", &data, &error));
        // The closing quote is part of the search, so an error about 'gaps[0]' does not pass for
        // one about 'gaps'.
        EXPECT_NE(error.find("field '" + std::string(c.field) + "'"), std::string::npos) << error;
    }
}

TEST_F(GroundTest, AGapLeavesNoRoadAndAPitOfItsLengthUnderIt) {
    PlayLevel("world_gap", R"({ "track": [[0, 0, 0], [0, 0, 100]], "gaps": [[32, 40], [75, 78]] })");
    engine::Object* level = game::LevelMgr::Instance()->CurrentLevel->GetObject();
    float road = 0;
    std::vector<engine::Object*> pits;
    for (engine::Transform* t : level->transform()->Children()) {
        engine::Object* o = t->GetObject();
        if (o->name == "DeathZone") pits.push_back(o);
        if (o->name != "Ground") continue;
        // A slab reaches half its z scale to either side of its position.
        const float z = t->Position().z, half = t->LocalScale().z * 0.5f;
        road += 2 * half;
        // The probes sit half a unit inside the edges of the gaps, with one more in the middle of
        // the long gap.
        for (float gz : {32.5f, 36.0f, 39.5f, 75.5f, 77.5f})
            EXPECT_FALSE(z - half < gz && gz < z + half) << "road over the gap at " << gz;
    }
    // The gaps take 8 + 3 = 11 of the 100 units. This is a lower bound only, so road beyond the
    // ends of the track is allowed.
    EXPECT_GT(road, 100.0f - 11.0f);
    ASSERT_EQ(pits.size(), 2u);
    // The pit is centred in its gap, (32 + 40) / 2 = 36, and is 40 - 32 = 8 long. The indices rely
    // on the pits being children in the order of the gaps.
    EXPECT_NEAR(pits[0]->transform()->Position().z, 36.0f, 1e-3f);
    EXPECT_NEAR(pits[0]->transform()->LocalScale().z, 8.0f, 1e-3f);
    EXPECT_NEAR(pits[1]->transform()->LocalScale().z, 3.0f, 1e-3f);
    EXPECT_NE(pits[0]->GetComponent<game::DeathZone>(), nullptr);
}

} // namespace
