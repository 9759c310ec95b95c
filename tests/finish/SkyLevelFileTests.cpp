/*
 * Gives level documents to the level loader and checks both what it refuses and what it builds for
 * a sky finish. Refusals are compared by the opening words of the error text, which name the file
 * and the field. An accepted document goes from JSON to LevelData, from there into a template
 * object, and then into an instantiated copy. Each stage works on the result of the one before, so
 * the calls must keep that order.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "finish/AB52Finish.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "finish/AB52_FlyTrigger.h"
#include "finish/BalloonMultiplier.h"
#include "finish/EntranceCameraTrigger.h"
#include "finish/FinishEntryCanvas.h"
#include "finish/FinishFlyButton.h"
#include "game/GameFixture.h"
#include "game/Level.h"
#include "game/LevelFile.h"

namespace {

class SkyLevelFileTest : public test::GameFixture {
protected:
    // Returns a marker text on success, so a document that should have been refused fails the
    // comparison and shows up as "(accepted)". The text must be well-formed JSON: json::parse
    // throws on anything else, before the field checks are reached.
    static std::string ParseError(const std::string& doc) {
        game::LevelData data;
        std::string error;
        if (game::LevelFile::Parse(nlohmann::json::parse(doc), "x.json", &data, &error)) return "(accepted)";
        return error;
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. After a failure the caller still gets the data, in whatever state the parser
    // left it.
    static game::LevelData Parsed(const std::string& doc) {
        game::LevelData data;
        std::string error;
        EXPECT_TRUE(game::LevelFile::Parse(nlohmann::json::parse(doc), "x.json", &data, &error)) << error;
        return data;
    }
};

// The distance limit is the track length less the run-up: 100 - 41 = 59 with the default blocks,
// and 100 - 71 = 29 with eight. The gate value 4294967298 is 2^32 + 2, which would turn into an
// acceptable 2 if it were cut to 32 bits before the range check.
TEST_F(SkyLevelFileTest, TheFinishAndTheGateFieldsAreCheckedNamingTheField) {
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"track": [[0,0,0],[0,0,100]], "finish": {"type": "moon"}})", "x.json: field 'finish.type': expected \"sky\" or \"cube\", not \"moon\""},
        {R"({"track": [[0,0,0],[0,0,100]], "finish": {"multipliers": 0}})", "x.json: field 'finish.multipliers': expected a whole number from 1 to 8, not 0"},
        {R"({"track": [[0,0,0],[0,0,100]], "finish": {"multipliers": 2.5}})", "x.json: field 'finish.multipliers': expected a whole number from 1 to 8"},
        // 100 long, a run-up of 41: the finish may begin at 59 at the latest.
        {R"({"track": [[0,0,0],[0,0,100]], "finish": {"distance": 60}})",
         "x.json: field 'finish.distance': expected a number from 0 to 59, so the sky finish's run-up (41 long) fits on the track, not 60"},
        {R"({"track": [[0,0,0],[0,0,100]], "finish": {"distance": 40, "multipliers": 8}})",
         "x.json: field 'finish.distance': expected a number from 0 to 29, so the sky finish's run-up (71 long) fits"},
        {R"({"track": [[0,0,0],[0,0,100]], "pieces": [{"template": "Block", "distance": 5, "value": 3}]})",
         "x.json: field 'pieces[0].value': expected no value on a 'Block' (only a balloon gate has one)"},
        {R"({"track": [[0,0,0],[0,0,100]], "pieces": [{"template": "BalloonGate", "distance": 5, "kind": "Divide"}]})",
         "x.json: field 'pieces[0].kind': expected Multiply, Add or Subtract, not \"Divide\""},
        {R"({"track": [[0,0,0],[0,0,100]], "pieces": [{"template": "BalloonGate", "distance": 5, "value": 4294967298}]})",
         "x.json: field 'pieces[0].value': expected a whole number from -1000 to 1000, not 4294967298"},
    };
    for (const auto& c : cases) {
        const std::string error = ParseError(c.doc);
        // rfind with position 0 can only match at the very start, so this is a prefix test. That
        // is why some expected messages stop before the offending value.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.doc << "\n  gave: " << error;
    }
    // The limit itself is allowed: 59 is the highest distance the message above offers on a track
    // of 100.
    EXPECT_EQ(ParseError(R"({"track": [[0,0,0],[0,0,100]], "finish": {"type": "sky", "distance": 59, "multipliers": 3}})"),
              "(accepted)");
}

// Without a distance the finish goes as late as its run-up fits.
TEST_F(SkyLevelFileTest, TheSkyFinishIsLaidOutInOrderAndWiredTogether) {
    const game::LevelData data = Parsed(R"({"track": [[0,0,0],[0,0,200]], "finish": {"multipliers": 4},
        "pieces": [{"template": "BalloonGate", "distance": 50, "value": 25, "kind": "Add"}]})");
    engine::Object* root = world_->CreateTemplate("sky");
    game::LevelFile::Build(data, *root);
    game::Level* level = root->GetComponent<game::Level>();
    game::AB52Finish* finish = level->finish.Get();
    ASSERT_NE(finish, nullptr);
    // The track is 200 long, so the finish starts at 200 less the run-up for four blocks. The
    // length comes from the layout's own function, so a change to the spacing there doesn't break
    // this line.
    EXPECT_NEAR(finish->transform()->Position().z, 200.0f - game::SkyFinishLayout::Length(4), 1e-3f);
    ASSERT_EQ(finish->multipliers.size(), 4u);
    ASSERT_TRUE(finish->playerYPosClamp);

    auto z = [](const engine::Component* c) { return c->transform()->Position().z; };
    auto* cameraTrigger = finish->GetObject()->GetComponentInChildren<game::AB52_FinishCameraTrigger>(true);
    auto* entrance = finish->GetObject()->GetComponentInChildren<game::EntranceCameraTrigger>(true);
    auto* button = finish->GetObject()->GetComponentInChildren<game::FinishFlyButton>(true);
    auto* fly = finish->GetObject()->GetComponentInChildren<game::AB52_FlyTrigger>(true);
    ASSERT_TRUE(cameraTrigger && entrance && button && fly);
    // Along the track: finish line, entrance, blocks, fly button, platform.
    std::vector<float> order = {z(cameraTrigger), z(entrance)};
    // Blocks are added in list order, not sorted, so the comparison below also proves that the
    // list itself runs along the track.
    for (const auto& m : finish->multipliers) order.push_back(z(m.Get()));
    order.push_back(z(button));
    order.push_back(z(fly));
    // Strictly less: two parts at the same spot fail too. Four blocks and the four other parts
    // give eight positions and seven comparisons.
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
    EXPECT_LE(order.back(), 200.0f);
    EXPECT_EQ(entrance->flyTrigger.Get(), fly);
    EXPECT_EQ(button->finishFlyTrigger.Get(), fly);
    EXPECT_EQ(fly->finish.Get(), finish);

    // The gate carries the level file's value and operation into the played level.
    engine::Object* played = world_->Instantiate(*root);
    // Searched for in the instantiated copy, not in the template, so the value and the kind must
    // have survived the copying.
    auto* gate = played->GetComponentInChildren<game::BalloonMultiplier>(true);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Value, 25);
    EXPECT_EQ(gate->AddType, game::AddType::Add);
    EXPECT_EQ(gate->texts.front()->text, "+ 25");
    // The played copy's blocks are numbered for the balloon upgrade: 4 blocks, none bought.
    game::AB52Finish* copy = played->GetComponent<game::Level>()->finish.Get();
    EXPECT_EQ(copy->multipliers[0]->text->text, "+4");
    EXPECT_EQ(copy->multipliers[3]->text->text, "+11");
    // The billboards over the finish wait hidden: from down the track they would be
    // specks of text in the sky.
    auto* copyFly = copy->GetObject()->GetComponentInChildren<game::AB52_FlyTrigger>(true);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(copyFly->finishEntryCanvases.empty());
    for (const auto& entry : copyFly->finishEntryCanvases) EXPECT_FALSE(entry->GetObject()->ActiveSelf());
}

} // namespace
