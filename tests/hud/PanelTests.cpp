/*
 * Checks the small HUD panels against the state they mirror: the progress bar with its markers and
 * score, the key icons and the gem balance. The progress tests run in the loaded main scene, where
 * there is a real track and player; the others build one bare panel each. Several checks change a
 * saved value or raise a game event and read the panel straight away, with no frame stepped, so
 * they also require the panel to update at once.
 */
#include <algorithm>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/Level.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "ui/CurrencyMainPanel.h"
#include "ui/GameProgressPanel.h"
#include "ui/KeyPanel.h"
#include "ui/UIMgr.h"

namespace {

using game::GameProgressPanel;
using game::KeyPanel;
using game::Storage;

class ProgressPanelTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        panel_ = game::UIMgr::Instance()->gameProgresPanel.Get();
        ASSERT_NE(panel_, nullptr);
    }
    // Looks at the marker's own flag, so a hidden parent panel makes no difference.
    static bool Shown(const engine::Ref<engine::ui::Image>& m) { return m && m->GetObject()->ActiveSelf(); }
    GameProgressPanel* panel_ = nullptr;
};

TEST_F(ProgressPanelTest, OneMarkerPerRacer) {
    game::Level* level = game::LevelMgr::Instance()->CurrentLevel.Get();
    ASSERT_NE(level, nullptr);
    // The test edits the live level, so the real count is kept and put back after the loop.
    const int original = level->NumOfPlayers;
    for (int racers : {1, 2, 3}) {
        level->NumOfPlayers = racers;
        // Raising the event makes the panel count the racers again without loading a level.
        game::GMgr::AfterLevelLoad.Raise();
        EXPECT_TRUE(Shown(panel_->marker1)) << racers;
        EXPECT_EQ(Shown(panel_->marker2), racers > 1) << racers;
        EXPECT_EQ(Shown(panel_->marker3), racers > 2) << racers;
    }
    level->NumOfPlayers = original;
    EXPECT_EQ(panel_->marker2->color, glm::vec4(1, 0, 0, 1));
    // The bar ends 65 before the track's last control point.
    EXPECT_FLOAT_EQ(panel_->EndPos(), game::LevelMgr::Instance()->LastControlPointAbsolutePos - 65.0f);
}

TEST_F(ProgressPanelTest, MarkersTrackTheRaceAndOvershootTheBarNearTheFinish) {
    game::PlayerController* p = game::PlayerController::Instance();
    ASSERT_NE(p, nullptr);
    const float width = panel_->MarkersParentWidth();
    // The checks below are fractions or multiples of the width and would mean nothing at zero.
    ASSERT_GT(width, 0.0f);
    game::GMgr::Instance()->BeginLevel();
    Frames(1);
    // One frame of the race has already run, so 2% of the bar's width is allowed.
    EXPECT_NEAR(panel_->marker1RT->AnchoredPosition().x, 0.0f, width * 0.02f) << "at the start line";
    // Puts the racer 40 past the point where the bar is full.
    p->splineController->SetAbsolutePosition(panel_->EndPos() + 40.0f);
    Frames(1);
    EXPECT_GT(panel_->marker1RT->AnchoredPosition().x, width) << "not clamped to the bar";
}

TEST_F(ProgressPanelTest, EachHeliumCountsOnTheBarForTheWholeRun) {
    // The count is static and may hold helium from earlier tests in the same process, so the
    // expected values are relative: from 2, the label goes 3, 4, 5.
    const int before = GameProgressPanel::HeliumCollectedThisLaunch;
    for (int i = 1; i <= 3; ++i) {
        game::PlayerController::OnHeliumCollected.Raise();
        EXPECT_EQ(panel_->scoreText->text, std::to_string(before + i));
    }
    Frames(2);
    game::GMgr::AfterLevelLoad.Raise();
    EXPECT_EQ(panel_->scoreText->text, std::to_string(before + 3)) << "a level load keeps the count";
}

// A key panel with three icons and nothing else.
class KeyPanelTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Object* o = world_->CreateObject("KeyPanel");
        // Inactive until the icons are attached, so the panel starts with its list complete.
        o->SetActive(false);
        panel_ = o->AddComponent<KeyPanel>();
        for (int i = 0; i < 3; ++i) {
            engine::Object* key = world_->CreateObject("Key" + std::to_string(i), o->transform());
            key->AddComponent<engine::ui::RectTransform>();
            panel_->keys.emplace_back(key->AddComponent<engine::ui::Image>());
        }
        o->SetActive(true);
    }
    int IconsShown() const {
        int n = 0;
        for (const auto& k : panel_->keys) n += k->GetObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
    KeyPanel* panel_ = nullptr;
};

TEST_F(KeyPanelTest, IconsFollowTheSavedKeysUpToThree) {
    // Icons and count part ways at the edges: 5 saved keys show three icons but still count as 5,
    // and -2 is saved as 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}, {-2, 0}};
    for (const auto& [keys, shown] : cases) {
        Storage::SetKeys(keys);
        EXPECT_EQ(IconsShown(), shown) << keys;
        EXPECT_EQ(panel_->Count(), std::max(keys, 0)) << "the save never holds fewer than no keys";
    }
}

TEST_F(KeyPanelTest, TheNewestKeyPops) {
    panel_->SetKeyCount(0);
    panel_->Animate();
    for (const auto& k : panel_->keys) EXPECT_EQ(k->transform()->LocalScale(), glm::vec3(1.0f)) << "no key to pop";

    // With two keys the newest is index 1. It restarts from scale 0 while the older one keeps its
    // size, and is back to full size within 70 frames, about 1.2 s.
    panel_->SetKeyCount(2);
    panel_->Animate();
    EXPECT_EQ(panel_->keys[1]->transform()->LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(panel_->keys[0]->transform()->LocalScale(), glm::vec3(1.0f));
    Frames(70);
    EXPECT_NEAR(panel_->keys[1]->transform()->LocalScale().x, 1.0f, 1e-3f);
}

using BalanceLabelTest = test::GameFixture;

TEST_F(BalanceLabelTest, FollowsTheBalance) {
    engine::Object* o = world_->CreateObject("Balance");
    // The label is assigned before activation, as the panel needs it from its start.
    o->SetActive(false);
    auto* label = o->AddComponent<engine::ui::Text>();
    o->AddComponent<game::CurrencyMainPanel>()->text = label;
    o->SetActive(true);
    // Five billion doesn't fit in 32 bits, so a narrower type anywhere between the save and the
    // label would show a wrong number.
    for (std::int64_t gems : {0LL, 42LL, 5'000'000'000LL}) {
        Storage::SetCurrencyMain(gems);
        EXPECT_EQ(label->text, std::to_string(gems));
    }
}

} // namespace
