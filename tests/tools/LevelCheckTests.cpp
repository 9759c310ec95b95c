#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "levels/LevelCheck.h"

namespace {

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        world_ = std::make_unique<engine::World>();
        std::string error;
        // A fatal failure here keeps the test body from running against a world without templates.
        ASSERT_TRUE(tools::LoadPieceTemplates(std::string(HD_SOURCE_DATA_DIR) + "/config/const.json", *world_, &error))
            << error;
        // A crate whose solid box forgot its tag: the sensors would never see it.
        engine::Assets::Register("Pieces/TestUntaggedCrate", [](engine::Object& root) {
            root.AddComponent<engine::BoxCollider>();
        });
        // The process id and the test name keep test processes running side by side out of each
        // other's folders. The folder is emptied first in case an earlier process with the same id
        // left one behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("hd_levelcheck_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        world_.reset();
        std::filesystem::remove_all(dir_);
        engine::Log::SetStderr(true);
    }

    // The findings for one level document, as a key level or not.
    std::vector<std::string> Check(const std::string& doc, bool keyLevel = false) {
        // A level the loader refuses comes back as a single text, the loader's error, so a test
        // expecting no findings fails with the reason in view. The name x.json is what the
        // expected texts start with.
        game::LevelData data;
        std::string error;
        if (!game::LevelFile::Parse(nlohmann::json::parse(doc), "x.json", &data, &error)) return {error};
        std::vector<tools::LevelFinding> out;
        tools::CheckLevel(data, keyLevel, *world_, out);
        std::vector<std::string> texts;
        for (const auto& f : out) texts.push_back(f.text);
        return texts;
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before the checker reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    std::unique_ptr<engine::World> world_;
    std::filesystem::path dir_;
};

// A straight 250 long track with its finish at 180 (the sky finish's run-up after it): nothing to complain about.
constexpr const char* kTrack = R"("track": [[0,0,0],[0,0,250]], "finish": {"distance": 180})";

// The rest is pasted in as raw JSON members without a leading comma. The comma is added only when
// there is something to paste, since a trailing one would not parse.
std::string Level(const std::string& rest, int players = 1) {
    return "{\"players\": " + std::to_string(players) + ", " + kTrack + (rest.empty() ? "" : ", " + rest) + "}";
}

TEST_F(LevelCheckTest, TheShippedLevelsPass) {
    engine::World& world = *world_;
    const tools::LevelCheckResult r = tools::CheckLevelFolder(std::string(HD_SOURCE_DATA_DIR) + "/levels", world);
    std::string all;
    for (const auto& f : r.findings) all += f.text + "\n";
    // Only errors fail the shipped levels; warnings are let through. The minimum count below keeps
    // a folder with no levels from passing.
    EXPECT_EQ(r.Errors(), 0) << all;
    EXPECT_GE(r.levelsChecked, 2);
}

TEST_F(LevelCheckTest, PlayableLevelsHaveNoFindings) {
    // Helium may float over the gap at 64, where a Wall is reported in the next test. In the
    // three-racer level the pile at -5.2 is copied in steps of 3.5 to -1.7 and 1.8, all within the
    // 5.25 the road allows, and having a pile also satisfies the key level rule.
    EXPECT_EQ(Check(Level(R"("gaps": [[60, 68]], "pieces": [{"template": "Wall", "distance": 40}, {"template": "Helium", "distance": 64, "height": 2}])")),
              std::vector<std::string>{});
    // Lane elements from the leftmost lane, copied to the right, one beside each racer.
    EXPECT_EQ(Check(Level(R"("pieces": [{"template": "Wall", "distance": 40, "offset": -3.5, "clone": "RIGHT"},
                                        {"template": "BalloonPile", "distance": 30, "offset": -5.2, "clone": "RIGHT"}])",
                          3),
                    true),
              std::vector<std::string>{});
    // Copies step by 3.5 but two racers stand only 3 apart, at -1.5 and 1.5. Starting from -1.75
    // the copies land at -1.75 and 1.75, each 0.25 from its lane, which the checker accepts.
    EXPECT_EQ(Check(Level(R"("pieces": [{"template": "Helium", "distance": 40, "offset": -1.75, "clone": "RIGHT"}])", 2)),
              std::vector<std::string>{});
}

// Each case is a level the loader accepts but a racer could not play as meant.
TEST_F(LevelCheckTest, UnplayableLevelsAreReportedWithTheirField) {
    const struct {
        std::string doc;
        bool keyLevel;
        const char* finding;
    } cases[] = {
        {Level(R"("gaps": [[60, 68]], "pieces": [{"template": "Wall", "distance": 64}])"), false,
         "x.json: field 'pieces[0].distance': expected a place on the road for 'Wall', not 64 inside gaps[0] [60, 68]"},
        {Level(R"("pieces": [{"template": "TestUntaggedCrate", "distance": 50}])"), false,
         "x.json: field 'pieces[0].template': expected solid parts tagged \"Ground\", but 'TestUntaggedCrate' has the solid "
         "part 'TestUntaggedCrate' without it"},
        {R"({"track": [[0,0,0],[0,0,200]], "finish": {"distance": 198}})", false,
         "x.json: field 'finish.distance': expected a number from 0 to"},
        {R"({"track": [[0,0,0],[0,0,100]], "finish": {"distance": 25}})", false,
         "x.json: field 'finish.distance': expected a finish at least 20 after the start line (at 10), not at 25"},
        // The game's own rules, in the game's words (it refuses these when it builds them).
        {R"({"track": [[0,0,0],[0,0,250]], "finish": {"distance": 0}})", false,
         "x.json: field 'finish.distance': expected a finish at least 20 after the start line (at 10), not at 0"},
        {R"({"startHeight": 1000, "track": [[0,0,0],[0,0,250]], "finish": {"distance": 180}})", false,
         "x.json: field 'startHeight': expected a number from 0 to 10, not 1000"},
        {Level(R"("gaps": [[176, 186]])"), false,
         "x.json: field 'gaps[0]': expected a gap at least 5 clear of the finish at 180, not [176, 186]"},
        {Level(R"("pieces": [{"template": "Wall", "distance": 190}])"), false,
         "x.json: field 'pieces[0].distance': expected obstacles before the finish at 180: 'Wall' at 190 is never met"},
        {Level(R"("pieces": [{"template": "Helium", "distance": 50, "offset": 3}])"), false,
         "x.json: field 'pieces[0].offset': expected 'Helium' on the road (at most 2 either side for 1 racer), but it "
         "stands at 3"},
        // Copied from the middle lane, the last copy lands beside the road.
        {Level(R"("pieces": [{"template": "Helium", "distance": 50, "clone": "RIGHT"}])", 3), false,
         "x.json: field 'pieces[0].offset': expected 'Helium' on the road (at most 5.25 either side for 3 racers), but its "
         "lane copy 2 at 7"},
        // In a two-racer level the lanes are at ±1.5: copies from -3.5 miss both.
        {Level(R"("pieces": [{"template": "Helium", "distance": 50, "offset": -3.25, "clone": "RIGHT"}])", 2), false,
         "x.json: field 'pieces[0].offset': expected 'Helium' in the racers' lanes (x -1.5, 1.5); it and its copies land at "
         "x -3.25, 0.25"},
        {Level("", 1), true,
         "x.json: field 'pieces': expected a BalloonPile: this level comes up as a key level"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = Check(c.doc, c.keyLevel);
        ASSERT_EQ(found.size(), 1u) << c.doc << "\n  gave " << found.size() << " findings"
                                    << (found.empty() ? "" : ", the first: " + found[0]);
        EXPECT_EQ(found[0].rfind(c.finding, 0), 0u) << c.doc << "\n  gave: " << found[0];
    }
}

// On a track that runs across world x, copies moved along world x run down the
// track instead of across it: the lanes no longer line up.
TEST_F(LevelCheckTest, LaneCopiesOnATrackThatTurnsAwayFromTheLanesAreReported) {
    const auto found = Check(R"({"players": 3, "track": [[0,0,0],[250,0,0]], "finish": {"distance": 180},
                                 "pieces": [{"template": "Helium", "distance": 50, "offset": -3.5, "clone": "RIGHT"}]})");
    // Only the first finding is compared, so the checker may report more about this level.
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found[0].find("field 'pieces[0].clone': expected lane copies that keep one place beside each racer (racers "
                            "at x -3.5, 0, 3.5)"),
              std::string::npos)
        << found[0];
}

// The folder as the game reads it: the index, its names and the files beside it.
TEST_F(LevelCheckTest, TheFolderIsCheckedAgainstItsIndex) {
    const std::string good = Level(R"("pieces": [{"template": "BalloonPile", "distance": 30}])");
    // No gone.json is written, so the looped list names a missing file. The files spare and broken
    // are left out of the index, and broken also misspells its pieces field.
    Write("index.json", R"({"levels": ["a", "b"], "looped": ["a", "gone"]})");
    Write("a.json", good);
    Write("b.json", Level("")); // the second level is a key level, and has no pile
    Write("spare.json", good);
    Write("broken.json", R"({"track": [[0,0,0],[0,0,250]], "piece": []})");
    engine::World& world = *world_;
    const tools::LevelCheckResult r = tools::CheckLevelFolder(dir_.string(), world);
    std::vector<std::string> texts;
    // Cuts the folder and the slash after it, as the folder's name changes with each process.
    for (const auto& f : r.findings) texts.push_back(f.text.substr(dir_.string().size() + 1));
    const std::vector<std::string> expected{
        "index.json: field 'looped[1]': expected the name of a level file in " + dir_.string() +
            ", but gone.json is not there",
        "b.json: field 'pieces': expected a BalloonPile: this level comes up as a key level, and the key is placed on its "
        "first balloon pile",
        "broken.json: field 'piece': expected one of the known fields (players, startHeight, track, finish, pieces, gaps), "
        "not an unknown field",
        "spare.json: warning: expected the file to be listed in index.json; it is never played",
    };
    // The order counts too: the index first, then the listed levels, then the files outside the
    // index. For broken.json the loader's error is expected and no warning about being unlisted.
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(r.Errors(), 3);
    EXPECT_EQ(r.Warnings(), 1);
    // The four files present are counted, including the one that does not load; gone.json is not.
    EXPECT_EQ(r.levelsChecked, 4);
}

} // namespace
