#include "GameFixture.h"
#include "game/LevelFile.h"

namespace {

class LevelFileTest : public test::GameFixture {};

TEST_F(LevelFileTest, BadFilesNameTheFieldAndWhatWasExpected) {
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"track": [[0,0,0]]})", "x.json: field 'track': expected an array of at least two points"},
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
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    game::LevelIndex index;
    std::string error;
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
    engine::Transform* piece = root->transform()->Find("Block");
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->LocalPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(piece->LocalPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(piece->LocalPosition().z, 40.0f, 1e-2f);
    ASSERT_NE(piece->GetObject()->GetComponent<game::Clonable>(), nullptr);
    EXPECT_EQ(piece->GetObject()->GetComponent<game::Clonable>()->GetCloneDirectionVector(), glm::vec3(-1, 0, 0));
}

} // namespace
