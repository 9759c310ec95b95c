/*
 * Checks how level JSON becomes a level: parsing into LevelData with range checks, the stricter
 * check that a run can end, the index of level names, and building pieces as world objects. Many
 * tests are tables that pair a document with the start of its expected message, so the path to the
 * bad field is pinned while the tail of the wording may run on. Tests that need real files write
 * them to a scratch folder made on first use.
 */
#include <cmath>

#include "GameFixture.h"
#include "game/Level.h"
#include "game/LevelFile.h"

namespace {

class LevelFileTest : public test::GameFixture {
protected:
    // Folds both outcomes into one string. Error messages start with the file name, so
    // "(accepted)" can't be mistaken for one, and a wrongly accepted document shows up plainly in
    // a failed comparison.
    static std::string ParseError(const std::string& doc) {
        game::LevelData data;
        std::string error;
        if (game::LevelFile::Parse(nlohmann::json::parse(doc), "x.json", &data, &error)) return "(accepted)";
        return error;
    }
    static std::string IndexError(const std::string& doc) {
        game::LevelIndex index;
        std::string error;
        if (game::LevelFile::ParseIndex(nlohmann::json::parse(doc), "index.json", &index, &error)) return "(accepted)";
        return error;
    }
    // A scratch content folder, removed after the test.
    std::filesystem::path Folder() {
        // Created on the first call and the same path afterwards. An empty folder_ therefore means
        // the test never touched the disk, which is what TearDown checks.
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("hd_levels_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
            // Clears what a crashed run with the same process id may have left, such as an extra
            // level file.
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_ / "levels");
        }
        return folder_;
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the caller's next line reads it.
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    void TearDown() override {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        // The base version has to run as well: it releases the world and resets the preferences.
        test::GameFixture::TearDown();
    }
    std::filesystem::path folder_;
};

// Two points are the fewest a track may have; these lie 50 apart along z.
constexpr const char* kLevel = R"({"track": [[0,0,0],[0,0,50]]})";

TEST_F(LevelFileTest, BadFilesNameTheFieldAndWhatWasExpected) {
    // List entries are named by their zero-based index, so the short second point is 'track[1]'
    // and the first piece 'pieces[0]'.
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"track": [[0,0,0]]})", "x.json: field 'track': expected an array of 2 to 1000 points"},
        {R"({"players": 4, "track": [[0,0,0],[0,0,9]]})", "x.json: field 'players': expected 1, 2 or 3"},
        {R"({"track": [[0,0,0],[0,0]]})", "x.json: field 'track[1]': expected an array of three numbers"},
        {R"({"track": [[0,0,0],[0,0,9]], "pieces": [{"template": "BalloonPile"}]})",
         "x.json: field 'pieces[0].distance': expected a number"},
        {R"({"track": [[0,0,0],[0,0,9]], "pieces": [{"template": "Nope", "distance": 1}]})",
         "x.json: field 'pieces[0].template': expected a known piece template, not 'Nope'"},
        {R"({"track": [[0,0,0],[0,0,9]], "pieces": [{"template": "Block", "distance": 1, "clone": "SIDEWAYS"}]})",
         "x.json: field 'pieces[0].clone': expected FORWARD, BACK, LEFT, RIGHT, UP or DOWN"},
    };
    for (const auto& c : cases) {
        game::LevelData data;
        std::string error;
        EXPECT_FALSE(game::LevelFile::Parse(nlohmann::json::parse(c.doc), "x.json", &data, &error)) << c.doc;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the error begins with the expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    game::LevelIndex index;
    std::string error;
    // One name in 'levels' is below the minimum of two, while a single name in 'looped' draws no
    // complaint.
    EXPECT_FALSE(game::LevelFile::ParseIndex(nlohmann::json::parse(R"({"levels": ["a"], "looped": ["b"]})"), "index.json",
                                             &index, &error));
    EXPECT_EQ(error, "index.json: field 'levels': expected at least 2 level names");
}

TEST_F(LevelFileTest, PiecesArePlacedByDistanceOffsetAndHeight) {
    game::LevelData data;
    std::string error;
    ASSERT_TRUE(game::LevelFile::Parse(
        nlohmann::json::parse(R"({"track": [[0,0,0],[0,0,100]], "pieces": [{"template": "Block", "distance": 40, "offset": 2, "height": 1, "clone": "LEFT"}]})"),
        "t.json", &data, &error))
        << error;
    engine::Object* root = world_->CreateTemplate("t");
    game::LevelFile::Build(data, *root);
    // The built object carries its template's name, which is how it is found under the root.
    engine::Transform* piece = root->transform()->Find("Block");
    ASSERT_NE(piece, nullptr);
    // The track runs straight along z from the origin, so the three placement fields map directly
    // to axes: offset 2 gives x = 2, height 1 gives y = 1 and distance 40 gives z = 40. On a bent
    // track they would follow the road's direction instead.
    EXPECT_NEAR(piece->LocalPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(piece->LocalPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(piece->LocalPosition().z, 40.0f, 1e-2f);
    ASSERT_NE(piece->GetObject()->GetComponent<game::Clonable>(), nullptr);
    // LEFT is the unit vector along negative x.
    EXPECT_EQ(piece->GetObject()->GetComponent<game::Clonable>()->GetCloneDirectionVector(), glm::vec3(-1, 0, 0));
}

// Values that used to load and then broke the game later: an endless road, infinite
// or NaN positions, a racer count cut to 32 bits, silently ignored misspellings.
TEST_F(LevelFileTest, OutOfRangeAndUnknownFieldsAreRefusedNamingTheField) {
    // Several rows pass a simpler check and fail the real one. 4294967297 is 2^32 + 1 and
    // -4294967295 is 1 - 2^32, so both become a valid 1 when cut to 32 bits; 18446744073709551615
    // is 2^64 - 1, which turns into -1 as a signed 64-bit value. The track through 30000 and
    // -20000 has each coordinate in range but is 30000 + 50000 = 80000 long. Upper bounds of 50
    // for finish and piece distances come from the length of that row's track.
    const struct {
        std::string doc;
        const char* message;
    } cases[] = {
        // The ground used to be laid for ever along this one.
        {R"({"track": [[0,0,0],[0,0,1e9]]})", "x.json: field 'track[1]': expected an array of three numbers from -50000 to 50000"},
        {R"({"track": [[0,0,0],[0,0,30000],[0,0,-20000]]})", "x.json: field 'track': expected a track at most 20000 long"},
        {R"({"track": [[0,0,0],[0,0,1e308]]})", "x.json: field 'track[1]': expected an array of three numbers"},
        {R"({"players": 4294967297, "track": [[0,0,0],[0,0,9]]})", "x.json: field 'players': expected 1, 2 or 3, not 4294967297"},
        {R"({"players": -4294967295, "track": [[0,0,0],[0,0,9]]})", "x.json: field 'players': expected 1, 2 or 3"},
        {R"({"players": 18446744073709551615, "track": [[0,0,0],[0,0,9]]})", "x.json: field 'players': expected 1, 2 or 3"},
        {R"({"track": [[0,0,0],[0,100,0]]})", "x.json: field 'track[1]': expected a point that climbs or falls at most 60 degrees"},
        {R"({"track": [[0,0,0],[0,0,10],[0,-50,11]]})", "x.json: field 'track[2]': expected a point that climbs or falls at most 60"},
        {R"({"track": [[0,0,0],[0,0,0]]})", "x.json: field 'track[1]': expected a point at least 0.1 from the one before"},
        {R"({"startHeight": 1e308, "track": [[0,0,0],[0,0,9]]})", "x.json: field 'startHeight': expected a number from 0 to 10"},
        {R"({"track": [[0,0,0],[0,0,50]], "finish": {"distance": 1e308}})", "x.json: field 'finish.distance': expected a number from 0 to 50"},
        {R"({"track": [[0,0,0],[0,0,50]], "finish": {"distance": -3}})", "x.json: field 'finish.distance': expected a number from 0 to 50"},
        {R"({"track": [[0,0,0],[0,0,50]], "pieces": [{"template": "Block", "distance": 51}]})",
         "x.json: field 'pieces[0].distance': expected a number from 0 to 50, not 51"},
        {R"({"track": [[0,0,0],[0,0,50]], "pieces": [{"template": "Block", "distance": -1e308}]})",
         "x.json: field 'pieces[0].distance': expected a number from 0 to 50"},
        {R"({"track": [[0,0,0],[0,0,50]], "pieces": [{"template": "Block", "distance": 5, "offset": 1e308}]})",
         "x.json: field 'pieces[0].offset': expected a number from -50 to 50"},
        {R"({"track": [[0,0,0],[0,0,50]], "pieces": [{"template": "Block", "distance": 5, "height": 1e9}]})",
         "x.json: field 'pieces[0].height': expected a number from -100 to 1000"},
        {R"({"plyers": 2, "track": [[0,0,0],[0,0,9]]})", "x.json: field 'plyers': expected one of the known fields"},
        {R"({"track": [[0,0,0],[0,0,50]], "finish": {"distance": 9, "at": 3}})", "x.json: field 'finish.at': expected one of the known fields (distance, type, multipliers, cubes)"},
        {R"({"track": [[0,0,0],[0,0,50]], "pieces": [{"template": "Block", "distance": 5, "hieght": 2}]})",
         "x.json: field 'pieces[0].hieght': expected one of the known fields (template, distance, offset, height, clone, value, kind)"},
    };
    for (const auto& c : cases) {
        const std::string error = ParseError(c.doc);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.doc << "\n  gave: " << error;
    }

    // Counts: the track's points and the pieces.
    std::string points = "[0,0,0]";
    // One point is already in the string and the loop adds 1000, so the track has 1001, one over
    // the limit. The points are 1 apart and 1000 long in total, so neither the spacing nor the
    // length rule can be what refuses it.
    for (int i = 1; i <= 1000; ++i) points += ",[0,0," + std::to_string(i) + "]";
    EXPECT_EQ(ParseError(R"({"track": [)" + points + "]}").rfind("x.json: field 'track': expected an array of 2 to 1000 points", 0), 0u);
    std::string pieces = R"({"template": "Block", "distance": 1})";
    // One piece plus kMaxPieces more is again one too many. The expected message spells the limit
    // out as 300, so changing the constant means changing this text too.
    for (std::size_t i = 0; i < game::LevelLimits::kMaxPieces; ++i) pieces += R"(,{"template": "Block", "distance": 1})";
    EXPECT_EQ(ParseError(R"({"track": [[0,0,0],[0,0,9]], "pieces": [)" + pieces + "]}")
                  .rfind("x.json: field 'pieces': expected an array of at most 300 pieces", 0),
              0u);

    // Right at the limits is still a level (the sky finish's run-up of 41 still fits).
    EXPECT_EQ(ParseError(R"({"players": 3, "startHeight": 10, "track": [[0,0,-50000],[0,0,-30000]],
                            "finish": {"distance": 19959},
                            "pieces": [{"template": "Block", "distance": 20000, "offset": -50, "height": -100}]})"),
              "(accepted)");
}

// Files that parse but whose run could never end: the racers start far above or
// under the road, or the finish stands before the start line, at the track's very
// end or over a gap. The game refuses them when it builds them, with the same words
// tools/levelcheck uses for them.
TEST_F(LevelFileTest, ALevelThatCouldNeverEndIsRefused) {
    // The numbers behind the refusals: the start line is at 10, so a finish has to be at 30 or
    // later. With no finish distance given, the finish lands at the track's end, 120 of 120, which
    // leaves no run-out. Around a finish at 180 a gap must end by 175 or begin at 185 or later,
    // and [176, 186] does neither.
    const struct {
        const char* doc;
        const char* message; // empty: accepted
    } cases[] = {
        {R"({"track": [[0,0,0],[0,0,250]], "finish": {"distance": 180}})", ""},
        {R"({"startHeight": 10, "track": [[0,0,0],[0,0,250]], "finish": {"distance": 180}})", ""},
        {R"({"startHeight": 1000, "track": [[0,0,0],[0,0,250]], "finish": {"distance": 180}})",
         "x.json: field 'startHeight': expected a number from 0 to 10, not 1000"},
        {R"({"startHeight": -100, "track": [[0,0,0],[0,0,250]], "finish": {"distance": 180}})",
         "x.json: field 'startHeight': expected a number from 0 to 10, not -100"},
        {R"({"track": [[0,0,0],[0,0,250]], "finish": {"distance": 0}})",
         "x.json: field 'finish.distance': expected a finish at least 20 after the start line (at 10), not at 0"},
        {R"({"track": [[0,0,0],[0,0,120]], "finish": {"type": "cube"}})",
         "x.json: field 'track': expected at least 5 of track after the finish for the run-out; the finish is at 120 of 120"},
        {R"({"track": [[0,0,0],[0,0,250]], "finish": {"distance": 180}, "gaps": [[176, 186]]})",
         "x.json: field 'gaps[0]': expected a gap at least 5 clear of the finish at 180, not [176, 186]"},
    };
    for (const auto& c : cases) {
        game::LevelData data;
        std::string error;
        const bool ok = game::LevelFile::ParsePlayable(nlohmann::json::parse(c.doc), "x.json", &data, &error);
        // The whole message is compared here, not just its start. On success the error text is
        // ignored and an empty string stands in for it.
        EXPECT_EQ(ok ? std::string() : error, c.message) << c.doc;
    }

    // Through the game's own path: the folder loads (nothing is read yet), the level
    // is refused when it is built, and nothing of it is left.
    const std::filesystem::path dir = Folder() / "levels";
    // The rows are picked by position: 0 is a playable level and 4 has its finish at distance 0.
    // Reordering the table changes what these files hold.
    Write(dir / "good.json", cases[0].doc);
    Write(dir / "never.json", cases[4].doc);
    // The bad level is listed twice because the index needs two level names and a looped one.
    Write(dir / "index.json", R"({"levels": ["good", "never"], "looped": ["never"]})");
    game::LevelIndex index;
    std::string error;
    ASSERT_TRUE(game::LevelFile::LoadFolder(dir.string(), &index, &error)) << error;
    engine::Object* root = world_->CreateObject("Never");
    EXPECT_FALSE(game::LevelFile::BuildFromFile((dir / "never.json").string(), *root, &error));
    // The message begins with the path given to BuildFromFile, in the place where the table's rows
    // have "x.json".
    EXPECT_EQ(error, (dir / "never.json").string() +
                         ": field 'finish.distance': expected a finish at least 20 after the start line (at 10), not at 0");
    // A refused build leaves no Level component behind, so the same root can take the good file
    // next.
    EXPECT_EQ(root->GetComponent<game::Level>(), nullptr);
    EXPECT_TRUE(game::LevelFile::BuildFromFile((dir / "good.json").string(), *root, &error)) << error;
    EXPECT_NE(root->GetComponent<game::Level>(), nullptr);
}

TEST_F(LevelFileTest, IndexNamesStayInsideTheLevelFolder) {
    // The rows try a parent folder, an absolute path, a nested path, a bare "..", a drive path and
    // an empty name. Inside the raw string, the doubled backslash is JSON's escape for a single
    // one, so that name is read as C:\x.
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"levels": ["../x", "b"], "looped": ["b"]})", "index.json: field 'levels[0]': expected the name of a level file in the level folder"},
        {R"({"levels": ["a", "/etc/passwd"], "looped": ["b"]})", "index.json: field 'levels[1]': expected the name of a level file"},
        {R"({"levels": ["a", "b"], "looped": ["sub/../../x"]})", "index.json: field 'looped[0]': expected the name of a level file"},
        {R"({"levels": ["a", "b"], "looped": [".."]})", "index.json: field 'looped[0]': expected the name of a level file"},
        {R"({"levels": ["a", "b"], "looped": ["C:\\x"]})", "index.json: field 'looped[0]': expected the name of a level file"},
        {R"({"levels": ["a", "b"], "looped": [""]})", "index.json: field 'looped[0]': expected the name of a level file"},
        {R"({"levels": ["a", "b"], "looped": ["b"], "loops": 3})", "index.json: field 'loops': expected one of the known fields (levels, looped)"},
    };
    for (const auto& c : cases) {
        const std::string error = IndexError(c.doc);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.doc << "\n  gave: " << error;
    }
    // Dots, dashes and underscores inside a name are fine, and a level may stand in both lists.
    EXPECT_EQ(IndexError(R"({"levels": ["level_01", "level-2.b"], "looped": ["level_01"]})"), "(accepted)");

    // A plain name that is a link leading out of the folder is refused too.
    const std::filesystem::path dir = Folder() / "levels";
    // The file outside holds a valid level, so its content can't be the reason for the refusal.
    Write(Folder() / "outside.json", kLevel);
    Write(dir / "a.json", kLevel);
    // The name "b" passes the name check by itself; the refusal has to come from where the link
    // leads.
    std::filesystem::create_symlink(Folder() / "outside.json", dir / "b.json");
    Write(dir / "index.json", R"({"levels": ["a", "b"], "looped": ["a"]})");
    game::LevelIndex index;
    std::string error;
    EXPECT_FALSE(game::LevelFile::LoadFolder(dir.string(), &index, &error));
    EXPECT_EQ(error.rfind((dir / "index.json").string() + ": field 'levels[1]': expected a level file inside", 0), 0u) << error;
}

TEST_F(LevelFileTest, NumbersBeyondAnyTypeAreABadFileNotACrash) {
    const std::filesystem::path file = Folder() / "levels" / "big.json";
    // The largest double is about 1.8e308. The 1e308 in other tests is still a number and reaches
    // the range checks, but 1e400 already fails inside the JSON parser, so ReadFile has to report
    // it as an ordinary error with the file's path.
    Write(file, R"({"track": [[0,0,0],[0,0,1e400]]})");
    nlohmann::json doc;
    std::string error;
    EXPECT_FALSE(game::LevelFile::ReadFile(file.string(), &doc, &error));
    EXPECT_EQ(error.rfind(file.string() + ": not valid JSON", 0), 0u) << error;
}

// The loader refuses such tracks, but the builder must not turn one into NaN either:
// a hairpin between gentle segments can point the curve straight up.
TEST_F(LevelFileTest, AVerticalTrackBuildsWithFiniteTransforms) {
    game::LevelData data;
    // Filled in directly, because Parse would stop at the 60 degree climb limit.
    data.track = {{0, 0, 0}, {0, 30, 0}};
    // The block stands halfway up the 30 long track and 2 to the side. Finding "to the side" is
    // the hard part: the track's direction is parallel to the up axis, their cross product is
    // zero, and normalising that gives NaN.
    data.pieces.push_back({"Block", 15.0f, 2.0f, 0.0f, false, game::CloneDirection::RIGHT});
    engine::Object* root = world_->CreateTemplate("vertical");
    game::LevelFile::Build(data, *root);
    // Counted so that an empty list of transforms can't pass without one check having run.
    std::size_t checked = 0;
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true)) {
        const glm::vec3 p = t->LocalPosition();
        const glm::quat q = t->LocalRotation();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << t->GetObject()->name;
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << t->GetObject()->name;
        ++checked;
    }
    EXPECT_GE(checked, 4u); // the root, the track, the finish, the ground and the block
}

} // namespace
