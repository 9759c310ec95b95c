/*
 * Checks the game's constants from three sides: the shipped JSON document loads with its expected
 * contents, damaged documents are refused with an error naming the file and the field, and the
 * static accessors still answer when nothing is loaded. ConstTest gives each test its own world
 * and a captured log. ConstErrors builds on it and runs once per BadDoc, patching the shipped
 * document in memory before handing it to LoadJson. A separate fixture on an in-memory save
 * follows a skin preview from template to destroyed instance.
 */
#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PrefsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "persistence/Const.h"
#include "persistence/SkinPreview_ActiveInactive.h"
#include "persistence/Storage.h"

namespace {

using game::Const;

class ConstTest : public ::testing::Test {
protected:
    // Lines captured by an earlier test are cleared, so a log check can match only what this test
    // caused. The fixed seed makes the random draws repeatable.
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
        engine::Random::InitState(99);
    }
    void TearDown() override { engine::Log::SetCapture(false); }
    // GoogleTest builds a new fixture object per test, so assets loaded into this world go away
    // with it. The test that expects a null Instance() depends on that.
    engine::World world;
};

TEST_F(ConstTest, TheShippedFileLoadsCompletely) {
    std::string error;
    Const* c = Const::Load(Const::DefaultPath(), &error, &world);
    // Stops the test here on failure, since c is dereferenced below, and prints the loader's own
    // message.
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(Const::Instance(), c);
    // Addresses are compared, not contents: the static accessor must hand out the loaded asset's
    // own record rather than a copy.
    EXPECT_EQ(&Const::Colors(), &c->colors);
    EXPECT_EQ(Const::Colors().bgVariants.size(), 3u);
    for (const auto& bg : Const::Colors().bgVariants) {
        EXPECT_EQ(bg.bodyMaterials.size(), 3u);
        EXPECT_EQ(bg.balloonMaterials.size(), 3u);
        EXPECT_FALSE(bg.progressColors.empty());
        for (const auto& m : bg.bodyMaterials) EXPECT_TRUE(static_cast<bool>(m));
    }
    EXPECT_EQ(Const::Sprites().skinsHelmet.size(), 18u);
    EXPECT_EQ(Const::Sprites().skinsBalloon.size(), 9u);
    EXPECT_EQ(&game::Storage::FindSkinSpritesByType(game::SkinType::BALLOON), &Const::Sprites().skinsBalloon);
    EXPECT_EQ(&game::Storage::FindSkinSpritesByType(game::SkinType::PLAYER_HELMET), &Const::Sprites().skinsHelmet);
    // The next line dereferences the material, so a missing one must end the test first.
    ASSERT_TRUE(static_cast<bool>(Const::Materials().water));
    EXPECT_TRUE(Const::Materials().water->HasColor("_Color"));
    EXPECT_FALSE(Const::Materials().balloons.empty());
    EXPECT_FALSE(Const::Curves().warpX.Empty());
    EXPECT_NE(std::find(Const::Dialogs().dialogs.begin(), Const::Dialogs().dialogs.end(), "LevelCompletedDialog_Full"),
              Const::Dialogs().dialogs.end());
    // The materials are world assets, found like any other.
    EXPECT_FALSE(world.FindAssets<engine::Material>().empty());
    // The file carries the same pool as the code.
    EXPECT_EQ(Const::FixedValues().GLOBAL_NICKNAMES, Const::FixedValuesRecord::DefaultNicknames());
}

TEST_F(ConstTest, TheDefaultNamePoolHasThreeHundredCapitalisedNames) {
    const auto& pool = Const::FixedValuesRecord::DefaultNicknames();
    EXPECT_EQ(pool.size(), 300u);
    // A set drops duplicates, so an equal size proves that the names are all different.
    EXPECT_EQ(std::set<std::string>(pool.begin(), pool.end()).size(), 300u);
    int hyphenated = 0;
    for (const std::string& name : pool) {
        ASSERT_FALSE(name.empty());
        // std::isupper is undefined for negative values, which a plain char outside ASCII can
        // have, hence the cast.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        if (name.find('-') != std::string::npos) ++hyphenated;
    }
    EXPECT_GT(hyphenated, 5);
}

TEST_F(ConstTest, GeneratedNicknamesMixBareNumberedAndGuestNames) {
    // Built directly, without loading a file, so the names come from the pool in the code.
    const Const::FixedValuesRecord fixed;
    int bare = 0, numbered = 0, guest = 0;
    // 20 rounds of 500 names give 10,000 samples. With independent draws the standard deviation of
    // a share is at most about 0.005, so the 0.03 tolerance below is some six deviations wide.
    const int rounds = 20;
    for (int r = 0; r < rounds; ++r) {
        const auto names = fixed.GenerateNicknames();
        ASSERT_EQ(names.size(), 500u);
        for (const std::string& n : names) {
            // The last dash counts because pool names may hold one themselves: "Ana-Sofia-1234"
            // yields the tail "1234", while a bare "Ana-Sofia" yields "Sofia" and is not taken for
            // a numbered name.
            const std::size_t dash = n.rfind('-');
            const std::string tail = dash == std::string::npos ? "" : n.substr(dash + 1);
            const bool fourDigits =
                tail.size() == 4 && std::all_of(tail.begin(), tail.end(), [](char ch) { return std::isdigit(ch); });
            if (fourDigits) {
                const int number = std::stoi(tail);
                // The range is half open: 1234 may occur, and 9422 is the largest suffix accepted.
                EXPECT_GE(number, 1234);
                EXPECT_LT(number, 9423);
            }
            // Guest names are tested first because "Guest-1234" also ends in four digits and would
            // otherwise be counted as numbered. Searching backwards from position 0 makes rfind a
            // "starts with" test.
            if (n.rfind("Guest-", 0) == 0 && fourDigits) ++guest;
            else if (fourDigits) ++numbered;
            else ++bare;
        }
    }
    const double total = 500.0 * rounds;
    EXPECT_NEAR(bare / total, 0.30, 0.03);
    EXPECT_NEAR(numbered / total, 0.55, 0.03);
    EXPECT_NEAR(guest / total, 0.15, 0.03);
}

TEST_F(ConstTest, WaitObjectsHoldTheirSeconds) {
    EXPECT_FLOAT_EQ(Const::WFS::POINT_ONE_SECOND.seconds, 0.1f);
    EXPECT_FLOAT_EQ(Const::WFS::POINT_FIVE_SECOND.seconds, 0.5f);
    EXPECT_FLOAT_EQ(Const::WFS::POINT_NINE_SECOND.seconds, 0.9f);
    EXPECT_FLOAT_EQ(Const::WFS::SECOND.seconds, 1.0f);
}

// A bad file names itself and the field, and loads nothing.
struct BadDoc {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* patch; // JSON merge patch over the shipped document
    const char* expected;
};

// Inherits the world and log capture from ConstTest and adds one BadDoc per run.
class ConstErrors : public ConstTest, public ::testing::WithParamInterface<BadDoc> {};

TEST_P(ConstErrors, NameTheFileAndTheField) {
    // Starting from the shipped document keeps everything else valid, so the patch is the one
    // cause of the failure.
    std::ifstream in(Const::DefaultPath());
    nlohmann::json doc = nlohmann::json::parse(in);
    // A merge patch merges objects key by key but replaces arrays whole. The MissingColour patch
    // therefore leaves a single variant holding just waterColor, while the other fields of Colors
    // stay as shipped.
    doc.merge_patch(nlohmann::json::parse(GetParam().patch));
    std::string error;
    // The document is already in memory, so the path serves as the label that the error must start
    // with.
    EXPECT_EQ(Const::LoadJson(doc, "config/const.json", &error, &world), nullptr);
    EXPECT_EQ(error.rfind("config/const.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // A refused document must leave nothing behind in the world, neither materials created on the
    // way nor the asset itself.
    EXPECT_TRUE(world.FindAssets<engine::Material>().empty());
    EXPECT_TRUE(world.FindAssets<Const>().empty());
    EXPECT_TRUE(engine::Log::Contains(error));
}

// List positions in the expected texts count from zero. In CurveOutOfOrder the times are 1 and
// then 0, so the second key is the first to break the order and the error names warpY[1].
// MisspeltField adds skinHelmet beside the intact skinsHelmet, so the complaint is about an
// unknown field, not a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstErrors,
    ::testing::Values(
        BadDoc{"UnknownMaterial", R"({"Materials": {"water": "Lava"}})", "Materials.water: no material named \"Lava\""},
        BadDoc{"BadColour", R"({"Colors": {"finishEntryBGActivated": "#12345"}})", "Colors.finishEntryBGActivated: expected a colour"},
        BadDoc{"NoVariants", R"({"Colors": {"bgVariants": []}})", "Colors.bgVariants: expected a non-empty list"},
        BadDoc{"MisspeltField", R"({"Sprites": {"skinHelmet": []}})", "Sprites.skinHelmet: unknown field"},
        BadDoc{"NameNotText", R"({"Dialogs": {"dialogs": ["ShopDialog", 3]}})", "Dialogs.dialogs[1]: expected a non-empty name"},
        BadDoc{"CurveOutOfOrder", R"({"Curves": {"warpY": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]}})",
               "Curves.warpY[1].time: expected times in increasing order"},
        BadDoc{"MissingColour", R"({"Colors": {"bgVariants": [{"waterColor": "#000000"}]}})",
               "Colors.bgVariants[0].bgGradient1: missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstTest, MissingAndBrokenFilesAreClearErrors) {
    std::string error;
    EXPECT_EQ(Const::Load("/nonexistent/const.json", &error, &world), nullptr);
    EXPECT_EQ(error, "/nonexistent/const.json: cannot open the configuration file");
    const std::string broken = ::testing::TempDir() + "/broken_const.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(broken) << "{ \"Colors\": ";
    EXPECT_EQ(Const::Load(broken, &error, &world), nullptr);
    EXPECT_EQ(error.rfind(broken + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

TEST_F(ConstTest, WithoutAnAssetTheRecordsAreEmptyButUsable) {
    EXPECT_EQ(Const::Instance(), nullptr);
    EXPECT_TRUE(Const::Colors().bgVariants.empty());
    EXPECT_EQ(Const::FixedValues().GLOBAL_NICKNAMES.size(), 300u);
    EXPECT_EQ(Const::FixedValues().GenerateNicknames().size(), 500u);
}

class SkinPreview : public test::FreshStore {
protected:
    engine::World world;
};

TEST_F(SkinPreview, ShowsTheWornLookAndFollowsChanges) {
    // Built as a template, so the family is set before the copy wakes up, as in a scene.
    engine::Object* tmpl = world.CreateTemplate("Preview");
    for (int i = 0; i < 4; ++i) world.CreateObject("Look" + std::to_string(i), tmpl->transform());
    // The type goes on the template's component and is carried over to the copy by Instantiate.
    tmpl->AddComponent<game::SkinPreview_ActiveInactive>()->skinType = game::SkinType::BALLOON;
    // Selected before the copy exists, so the first look shown must come from reading the save,
    // not from the change hook.
    game::Storage::SkinBalloon.SetSelected(2);
    engine::Object* root = world.Instantiate(*tmpl);
    auto* preview = root->GetComponent<game::SkinPreview_ActiveInactive>();
    std::vector<engine::Object*> models;
    for (std::size_t i = 0; i < root->transform()->ChildCount(); ++i)
        models.push_back(root->transform()->GetChild(i)->GetObject());
    ASSERT_EQ(models.size(), 4u);
    world.Step(1.0f / 60.0f);
    // Reads the active flags afresh on each call, in child order, so position i stands for skin i.
    auto shown = [&] {
        std::vector<bool> out;
        for (auto* m : models) out.push_back(m->ActiveSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    // No step follows this write, so the preview has to react within the hook call itself.
    game::Storage::SkinBalloon.SetSelected(0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    preview->ForceDisplaySkin(9); // outside the models: all hidden
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    game::Storage::SkinHelmet.SetSelected(1); // another family changes nothing
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // The template carries the component too, yet the count is one: just the live copy has
    // subscribed.
    EXPECT_EQ(game::Storage::SkinBalloon.OnSelectedSkinChanged.Count(), 1u);
    world.Destroy(root);
    // The hook belongs to a static skin and outlives this world, so the preview must have taken
    // its handler back by the end of this step. A handler left behind would be called for a
    // destroyed object.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(game::Storage::SkinBalloon.OnSelectedSkinChanged.Count(), 0u);
}

} // namespace
