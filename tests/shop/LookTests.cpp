/*
 * Checks the looks of helmets and balloons from their definitions through to the scene. The plain
 * tests compare the look list with the saved skin count and measure how far the drawn icons lie
 * apart. The fixture tests load the main scene and read which child models are active under the
 * player, the rivals and the shop's filming stage. Storage is the shared state: a selection made
 * before the scene loads must show on the built models, and a later one must reach them at once.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "content/SkinLooks.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprites.h"
#include "game/GameFixture.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"
#include "screens/PlayerShopPreviewPlatform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace {

using game::SkinType;
using game::Storage;

// Both loops over skin types run on this list, so a further type gets its looks and icons checked
// only once it is added here.
constexpr SkinType kFamilies[] = {SkinType::PLAYER_HELMET, SkinType::BALLOON};

// Mean difference per channel of two icons, 0..255.
double IconDistance(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // Reads b by a's length and divides by it, so both icons must have the same size and must not
    // be empty. Two pixels of {10, 0, 0, 255} and {22, 0, 0, 255} differ by 12 over 4 channels,
    // which gives 3.0.
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

TEST(SkinLooks, EveryFamilyHasOneLookPerSkinAndEveryIconStandsApart) {
    for (SkinType type : kFamilies) {
        SCOPED_TRACE(std::string(game::EnumName(type)));
        const auto& looks = game::content::LookDefs(type);
        // Stops the test on a mismatch, because the loops below take an index from the look list
        // and use it as a skin index.
        ASSERT_EQ(static_cast<int>(looks.size()), Storage::FindSkinByType(type).SkinCount());
        std::vector<std::vector<unsigned char>> icons;
        for (int i = 0; i < static_cast<int>(looks.size()); ++i) {
            EXPECT_FALSE(looks[static_cast<std::size_t>(i)].parts.empty()) << i;
            icons.push_back(game::content::DrawLookIcon(type, i, 48));
            // Equal sizes are the precondition of IconDistance. At 48 pixels square an icon has
            // 9216 bytes, so the 6.0 demanded below means a summed difference above 55296.
            ASSERT_EQ(icons.back().size(), 48u * 48u * 4u);
        }
        // Two looks a player could mistake for each other in the shop's grid would
        // show here: a copied look, a part left out of view, a colour lost.
        for (std::size_t i = 0; i < icons.size(); ++i)
            for (std::size_t j = i + 1; j < icons.size(); ++j)
                EXPECT_GT(IconDistance(icons[i], icons[j]), 6.0) << looks[i].name << " and " << looks[j].name;
    }
}

// The game's main scene with the player and the rivals built by the content.
class WornLooks : public test::GameFixture {
protected:
    // Gives the indices of children whose own active flag is set, in child order. Inactive
    // ancestors make no difference here, so a hidden stage can still be asked which model it has
    // chosen.
    static std::vector<int> ShownChildren(engine::Transform* parent) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i)->GetObject()->ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // Searches depth first, with the root itself included, and returns the first match or null.
    // The root must not be null.
    static engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
        if (root->GetObject()->name == name) return root;
        for (std::size_t i = 0; i < root->ChildCount(); ++i)
            if (engine::Transform* t = FindBelow(root->GetChild(i), name)) return t;
        return nullptr;
    }
};

TEST_F(WornLooks, ThePlayerShowsTheWornHelmetAndBalloonAndFollowsEveryChange) {
    // Selected before the scene loads, so the first checks cover what the player is built with;
    // the changes further down cover a player that already exists.
    Storage::SkinHelmet.SetSelected(7);
    Storage::SkinBalloon.SetSelected(3);
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    UntilLevelReady();
    game::PlayerController* player = game::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    engine::Transform* helmets = FindBelow(player->transform(), "HelmetLooks");
    engine::Transform* balloons = FindBelow(player->transform(), "BalloonLooks");
    ASSERT_NE(helmets, nullptr);
    ASSERT_NE(balloons, nullptr);
    EXPECT_EQ(helmets->ChildCount(), 18u);
    EXPECT_EQ(balloons->ChildCount(), 9u);
    EXPECT_EQ(ShownChildren(helmets), std::vector<int>{7});
    EXPECT_EQ(ShownChildren(balloons), std::vector<int>{3});

    // A row names one change but both expected results, so that switching one family is also shown
    // to leave the other alone.
    struct Change {
        SkinType type;
        int index;
        std::vector<int> helmet, balloon;
    };
    const Change changes[] = {
        {SkinType::PLAYER_HELMET, 0, {0}, {3}},
        {SkinType::BALLOON, 8, {0}, {8}},
        {SkinType::PLAYER_HELMET, 17, {17}, {8}},
    };
    // The rows build on each other: the last one still expects balloon 8 from the row before. No
    // frame runs between the selection and the checks, so the models must switch within
    // SetSelected itself.
    for (const Change& c : changes) {
        Storage::FindSkinByType(c.type).SetSelected(c.index);
        EXPECT_EQ(ShownChildren(helmets), c.helmet);
        EXPECT_EQ(ShownChildren(balloons), c.balloon);
    }

    // The rivals keep the starting helmet and balloon whatever the player wears.
    for (auto* rival : world_->FindObjectsOfType<game::EnemyController>(true)) {
        // A rival has no container of switchable helmets at all, only the fixed models looked up
        // by name below.
        EXPECT_EQ(FindBelow(rival->transform(), "HelmetLooks"), nullptr);
        EXPECT_NE(FindBelow(rival->transform(), "Racer"), nullptr);
        EXPECT_NE(FindBelow(rival->transform(), "Classic"), nullptr);
    }
}

TEST_F(WornLooks, TheShopIconsAreRegisteredUnderTheConfiguredNames) {
    // Has to run before the lookups below, which find a sprite only by its registered name.
    game::content::RegisterSkinIcons();
    for (SkinType type : kFamilies) {
        const auto& names = Storage::FindSkinSpritesByType(type);
        ASSERT_EQ(static_cast<int>(names.size()), Storage::FindSkinByType(type).SkinCount());
        for (const std::string& name : names) {
            const engine::ui::Sprite* sprite = engine::ui::Sprites::Get(name);
            // Ends the test on a missing sprite, since the next line reads its width.
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_GT(sprite->width, 64) << name;
        }
    }
}

} // namespace

namespace {

// The stage the shop films: which model it shows, what the main camera films, and
// the balloon's bob with its string.
TEST_F(WornLooks, TheStageShowsTheDancerOrTheBobbingBalloonAndHandsTheCameraBack) {
    // Differs from the starting helmet 0, so the dancer check at the end can't pass on a default.
    Storage::SkinHelmet.SetSelected(4);
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    UntilLevelReady();
    auto* stage = game::PlayerShopPreviewPlatform::Instance();
    ASSERT_NE(stage, nullptr);
    // at() throws when the scene has no camera brain, which fails the test instead of reading past
    // an empty list.
    auto* brain = world_->FindObjectsOfType<engine::CameraBrain>(false).at(0);
    const engine::VirtualCamera* stageCamera = stage->cam->GetComponent<engine::VirtualCamera>();
    EXPECT_FALSE(stage->CameraShown());
    EXPECT_NE(brain->ActiveVirtualCamera(), stageCamera) << "the gameplay cameras film the runner";

    stage->EnableBalloon();
    // Gives the brain time to take up the stage camera and the bob time to lift the balloon past
    // the 0.05 checked below.
    Frames(45);
    EXPECT_TRUE(stage->CameraShown());
    EXPECT_EQ(brain->ActiveVirtualCamera(), stageCamera);
    EXPECT_TRUE(stage->BalloonShown());
    EXPECT_FALSE(stage->animator->GetObject()->ActiveInHierarchy());
    engine::Transform* models = stage->skinPreviewActiveInactiveBalloon->parentOfModelsTransform.Get();
    EXPECT_GT(models->LocalPosition().y, 0.05f) << "the balloon bobs up";
    // Compared exactly while the balloon moves, so the string's end has to be set from the same
    // frame's position; an end lagging one frame behind would differ.
    EXPECT_EQ(stage->previewBalloonLineRenderer->GetPosition(1), models->LocalPosition()) << "the string follows";

    stage->EnableHelmet();
    Frames(2);
    EXPECT_FALSE(stage->BalloonShown());
    ASSERT_TRUE(stage->animator->GetObject()->ActiveInHierarchy());
    EXPECT_TRUE(stage->animator->GetBool("Dance"));
    EXPECT_FALSE(stage->animator->GetBool("Idle"));
    engine::Transform* helmets = stage->skinPreviewActiveInactiveHelmet->parentOfModelsTransform.Get();
    EXPECT_EQ(ShownChildren(helmets), std::vector<int>{4}) << "the dancer wears the worn helmet";

    stage->DisableCamera();
    // The brain chooses its camera as frames run, so the switch back is read only after some have
    // passed.
    Frames(2);
    EXPECT_FALSE(stage->CameraShown());
    EXPECT_NE(brain->ActiveVirtualCamera(), stageCamera);
}

} // namespace
