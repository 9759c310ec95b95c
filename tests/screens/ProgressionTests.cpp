/*
 * Checks two views of the player's progress: the balloon scene and the strip of five level
 * squares. The scene tests store a progress value or level counter, call Initialize and read back
 * which pooled balloons, backdrops and colours are on; later calls add balloons or start the
 * flight, with frames run in between. The strip reads the same storage but refreshes when
 * OnLevelLoaded is raised.
 */
#include <algorithm>
#include <string>

#include "content/EndScreens.h"
#include "engine/ui/UIBuild.h"
#include "game/GameFixture.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "screens/ProgressionPanel.h"
#include "screens/ProgressionRender.h"
#include "services/AudioManager.h"

namespace {

using game::ProgressionPanelEntryState;
using game::ProgressionRender;
using game::Storage;

class ProgressionRenderTest : public test::GameFixture {
protected:
    // Initialize is left to the tests, since it reads values they store first. The audio requests
    // are cleared last so that pops are counted from an empty log.
    void SetUp() override {
        GameFixture::SetUp();
        render_ = game::content::BuildProgressionScene(*world_);
        Frames(1);
        game::AudioManager::ClearRequests();
    }
    std::vector<int> Visible() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < render_->balloons.size(); ++i)
            if (render_->balloons[i]->GetObject()->ActiveSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    ProgressionRender* render_ = nullptr;
};

// The expected values fit ((n - 1) / 5 + 1) % 5 in integer arithmetic: 20 gives 3 + 1 = 4, 21
// gives 5 % 5 = 0, and 26 is back at 1. A counter of 0 shares world 1 with levels 1 to 5.
TEST(ProgressionWorlds, TheBackdropChangesEveryFiveLevelsInACycleOfFive) {
    struct Case {
        int levelTotal, world;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}, Case{20, 4}, Case{21, 0},
                         Case{25, 0}, Case{26, 1}})
        EXPECT_EQ(ProgressionRender::WorldIndex(c.levelTotal), c.world) << c.levelTotal;
}

TEST_F(ProgressionRenderTest, ThePoolHoldsEveryBalloonProgressCanShowAndStartsHidden) {
    EXPECT_GE(render_->balloons.size(), 100u);
    EXPECT_FALSE(render_->wrapper->ActiveSelf());
    EXPECT_TRUE(Visible().empty());
}

TEST_F(ProgressionRenderTest, InitializeShowsOneRandomBalloonPlusOnePerProgressPoint) {
    struct Case {
        int progress;
    };
    // The same scene is initialised again for each case, so Initialize must also hide the random
    // balloon left by the case before.
    for (const Case c : {Case{0}, Case{1}, Case{10}, Case{99}}) {
        Storage::ABProgressionProgress.Set(c.progress);
        render_->Initialize();
        const std::vector<int> shown = Visible();
        for (int i = 0; i < c.progress; ++i) EXPECT_TRUE(std::find(shown.begin(), shown.end(), i) != shown.end()) << i;
        // The random balloon may fall on one that progress already shows: with progress 10,
        // picking index 4 leaves 10 visible and picking 57 makes 11.
        EXPECT_TRUE(shown.size() == static_cast<std::size_t>(c.progress) || shown.size() == static_cast<std::size_t>(c.progress) + 1)
            << c.progress << ": " << shown.size();
        if (c.progress == 0) {
            EXPECT_EQ(shown.size(), 1u);
        }
    }
    EXPECT_TRUE(render_->wrapper->ActiveSelf());
    EXPECT_TRUE(render_->playerAnimator->GetBool("Dance"));
}

TEST_F(ProgressionRenderTest, EachWorldShowsItsOwnBackdropAndColour) {
    // One level from each world, giving indices 1, 2, 3, 4 and 0; the inner loop also proves that
    // the previous backdrop was switched off.
    for (int level : {3, 7, 12, 17, 22}) {
        Storage::LevelTotal.Set(level);
        render_->Initialize();
        const int w = ProgressionRender::WorldIndex(level);
        for (int i = 0; i < ProgressionRender::kWorldCount; ++i)
            EXPECT_EQ(render_->bgs[static_cast<std::size_t>(i)]->ActiveSelf(), i == w) << level << " " << i;
        EXPECT_EQ(render_->bgColorMat->GetColor("_Color"), render_->bgColors[static_cast<std::size_t>(w)]);
    }
}

TEST_F(ProgressionRenderTest, AddedBalloonsComeInPoolOrderWithARisingPop) {
    Storage::ABProgressionProgress.Set(10);
    render_->Initialize();
    std::vector<int> before = Visible();
    std::vector<int> expected;
    // Collects the 20 lowest pool positions still hidden: with progress 10 and the random balloon
    // at 12, these are 10, 11 and 13 to 30.
    for (int i = 0; expected.size() < 20; ++i)
        if (std::find(before.begin(), before.end(), i) == before.end()) expected.push_back(i);

    render_->AddBalloons(20);
    Frames(1);
    EXPECT_EQ(Visible().size(), before.size() + 1) << "the first comes at once";
    Frames(100); // 1.5 s and a bit
    std::vector<int> after = Visible();
    EXPECT_EQ(after.size(), before.size() + 20);
    for (int i : expected) EXPECT_TRUE(std::find(after.begin(), after.end(), i) != after.end()) << i;

    ASSERT_EQ(game::AudioManager::RequestCount(game::FxType::POP2), 20u);
    std::vector<float> pitches;
    for (std::size_t i = 0; i < game::AudioManager::RecentCount(); ++i)
        if (game::AudioManager::Recent(i).type == game::FxType::POP2) pitches.push_back(game::AudioManager::Recent(i).pitch);
    EXPECT_FLOAT_EQ(pitches.front(), 1.0f);
    // From the first pop to the twentieth are 19 steps, so an even rise is 0.05 a pop: 1.0 + 19 *
    // 0.05 = 1.95.
    EXPECT_FLOAT_EQ(pitches.back(), 1.95f);
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()));
}

TEST_F(ProgressionRenderTest, BalloonsGatherAtTheTopOfTheLineAndFlyAwayWithIt) {
    Storage::ABProgressionProgress.Set(30);
    render_->Initialize();
    // Gives the balloons about four seconds at 60 frames a second to gather. The top is read after
    // the wait because the line's ends move too.
    Frames(240);
    const glm::vec3 top = render_->topPoint->transform()->Position();
    for (int i : Visible())
        EXPECT_LT(glm::distance(render_->balloons[static_cast<std::size_t>(i)]->transform()->Position(), top), 12.0f) << i;
    // The line is set before the frame's tweens move its ends on.
    EXPECT_LT(glm::distance(render_->lineRenderer->GetPosition(0), top), 0.05f);
    EXPECT_LT(glm::distance(render_->lineRenderer->GetPosition(1), render_->bottomPoint->transform()->Position()), 0.05f);

    const float platformY = render_->platform->transform()->LocalPosition().y;
    render_->AnimateFly();
    Frames(160);
    EXPECT_GT(render_->platform->transform()->LocalPosition().y, platformY + 95.0f);
    EXPECT_GT(render_->topPoint->transform()->Position().y, top.y + 95.0f);
}

// Both lists hold one entry per square, in the order of the strip's entries; an empty number means
// that the square's number is hidden.
struct StripCase {
    const char* name;
    bool house;
    std::vector<bool> keys;
    std::vector<std::string> numbers;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class LevelStrip : public test::GameFixture, public ::testing::WithParamInterface<StripCase> {};

// Level counter 7 with five squares: levels 6 to 10, level 8 the current one.
TEST_P(LevelStrip, ShowsTheBlockOfTheCurrentLevel) {
    const StripCase& c = GetParam();
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas(*world_, "Canvas");
    game::ProgressionPanel* strip = game::content::BuildProgressionStrip(canvas->transform(), {0, -250});
    Storage::AB_34_NewHouseProgression.Set(c.house);
    Storage::LevelTotal.Set(7);
    // The strip picks up both settings when this event is raised, so they must be stored first.
    game::GMgr::OnLevelLoaded.Raise();

    // The counter is zero-based: 7 / 5 * 5 = 5 starts the block, so the squares hold 5 to 9, of
    // which 5 and 6 are done, 7 is current and 8 and 9 lie ahead. Displayed numbers add one, hence
    // Level 8.
    EXPECT_EQ(strip->levelNumber->text, "Level 8");
    ASSERT_EQ(strip->entries.size(), 5u);
    const ProgressionPanelEntryState states[] = {ProgressionPanelEntryState::ACTIVE, ProgressionPanelEntryState::ACTIVE,
                                                 ProgressionPanelEntryState::CURRENT, ProgressionPanelEntryState::INACTIVE,
                                                 ProgressionPanelEntryState::INACTIVE};
    const auto& colors = game::Const::Colors();
    for (std::size_t i = 0; i < 5; ++i) {
        const game::ProgressionPanelEntry& e = *strip->entries[i];
        EXPECT_EQ(e.Level(), 5 + static_cast<int>(i));
        EXPECT_EQ(e.State(), states[i]) << i;
        const glm::vec4 want = states[i] == ProgressionPanelEntryState::ACTIVE    ? colors.progressionPanelActive
                               : states[i] == ProgressionPanelEntryState::CURRENT ? colors.progressionPanelCurrent
                                                                                  : colors.progressionPanelInactive;
        EXPECT_EQ(e.square->color, want) << i;
        EXPECT_EQ(e.key->ActiveSelf(), c.keys[i]) << i;
        EXPECT_FALSE(e.skull->ActiveSelf());
        const bool numbered = e.levelText->GetObject()->ActiveSelf();
        EXPECT_EQ(numbered ? e.levelText->text : "", c.numbers[i]) << i;
    }
    EXPECT_FALSE(strip->progressionIcon->GetObject()->ActiveSelf());
}

// The cases differ in the fifth square alone: with the house setting on it loses its key, yet its
// number stays hidden, so it shows neither.
INSTANTIATE_TEST_SUITE_P(, LevelStrip,
                         ::testing::Values(StripCase{"KeysOnEveryOtherLevel", false, {true, false, true, false, true},
                                                     {"", "7", "", "9", ""}},
                                           StripCase{"TheFifthSquareIsTheWorldsHouse", true, {true, false, true, false, false},
                                                     {"", "7", "", "9", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
