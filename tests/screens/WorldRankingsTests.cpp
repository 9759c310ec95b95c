/*
 * Drives the world rankings board from a stored rank and a gem count, then checks the ranks it
 * computes, the rows it shows and how it comes to rest. The inputs go through global Storage, so
 * Start writes them before Initialize reads the earnings and Animate sets the rows moving; the
 * tests then step frames and read the board's public state. Expected ranks are worked out by hand
 * from one rule: places gained times a multiplier, subtracted from the old rank and stopped at 1.
 */
#include <algorithm>
#include <string>

#include "content/EndScreens.h"
#include "engine/ui/UIBuild.h"
#include "game/GameFixture.h"
#include "persistence/Storage.h"
#include "screens/WorldRankingsPanel.h"
#include "persistence/Const.h"
#include "services/AudioManager.h"
#include "util/MathUtils.h"

namespace {

using game::FakeEntryData;
using game::Storage;
using game::WorldRankingsPanel;

// One row of the climb table. The target follows from the other numbers: to is from - toAchieve *
// multiplier, but not below 1. For example 213452 - 20 * 300 = 207452, while 10 - 15 * 1 would be
// -5 and gives 1.
struct Climb {
    const char* name;
    int from;
    std::int64_t earned;
    bool newLevels;
    int toAchieve;
    int multiplier;
    int to;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Climb.
// A failing case then prints its name instead of raw bytes.
void PrintTo(const Climb& c, std::ostream* os) { *os << c.name; }

// The board as the level-completed dialog holds it, on a canvas of its own.
class RankingsFixture : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas(*world_, "Canvas");
        board_ = game::content::BuildWorldRankingsBoard(canvas->transform(), {840, 820}, {0, 0}, false); // the dialog's slot
        // Sound requests are counted globally, so they are cleared here and the counts in a test
        // start from zero.
        game::AudioManager::ClearRequests();
    }
    void Start(int from, std::int64_t earned, std::int64_t lifetime, bool newLevels = true) {
        Storage::WorldRankingsPosition.Set(from);
        Storage::PlayerGemsCollectedTotal.Set(lifetime);
        Storage::AB_34_NewLevels.Set(newLevels);
        board_->Initialize(earned);
        board_->Animate();
    }
    // Until the board has stopped and settled, or a minute of game time.
    void UntilSettled() {
        // At 60 frames a second 3600 frames are the minute. The 150 frames after the stop, 2.5 s,
        // leave time for the player's row and its label to finish.
        for (int i = 0; i < 3600 && !board_->MoveStopped(); ++i) Frames(1);
        Frames(150);
    }
    float Height(const game::WorldRankingsEntry& row) const {
        return row.transform()->Position().y;
    }
    WorldRankingsPanel* board_ = nullptr;
};

class RankingsClimb : public RankingsFixture, public ::testing::WithParamInterface<Climb> {};

TEST_P(RankingsClimb, EarningsBuyPlacesScaledByHowFarDownThePlayerIs) {
    const Climb& c = GetParam();
    // The earnings also serve as the lifetime total, as for a player whose gems all come from this
    // level.
    Start(c.from, c.earned, c.earned, c.newLevels);
    EXPECT_EQ(board_->RankingsToAchieve(), c.toAchieve);
    EXPECT_EQ(board_->RankingsPositionMultiplier(), c.multiplier);
    EXPECT_EQ(board_->PlayerTargetRanking(), c.to);
    // Checked before a single frame has run: the new rank must be in storage even if the player
    // leaves during the animation.
    EXPECT_EQ(Storage::WorldRankingsPosition.Value(), c.to) << "stored as the board starts";
    EXPECT_EQ(board_->fakeEntryDatas.size(), static_cast<std::size_t>(c.toAchieve + board_->ExtraEntriesAbovePlayer));

    UntilSettled();
    EXPECT_TRUE(board_->MoveStopped()) << "every board comes to rest";
    EXPECT_EQ(board_->playerEntry->positionText->text, WorldRankingsPanel::Grouped(c.to)) << "the rank label counted down";
}

// The prefix is left empty, so the cases are told apart by the name the lambda returns. GoogleTest
// needs those names to be unique and made of letters, digits and the like, without spaces.
INSTANTIATE_TEST_SUITE_P(
    , RankingsClimb,
    ::testing::Values(Climb{"NewPlayerFirstWin", 213452, 30, true, 20, 300, 207452},
                      Climb{"EarningsAreCappedAt5000", 1500, 6000, true, 15, 2, 1470},
                      Climb{"NearTheTopTheRankStopsAtOne", 10, 3000, true, 15, 1, 1},
                      Climb{"NothingEarnedHighUp", 213452, 0, true, 20, 300, 207452},
                      Climb{"NothingEarnedBelowTheTopBoard", 5000, 0, true, 3, 2, 4994},
                      Climb{"OldRulesHaveNoCap", 213452, 30, false, 47, 100, 208752}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RankingsRules, TheMultiplierFollowsTheRankBands) {
    struct Band {
        int position, on, off;
    };
    // Pairs such as 180001 and 180000 sit on the two sides of a band's edge: with the new rules
    // the multiplier drops from 300 to 200 there, so the edge itself belongs to the lower band.
    // Moving a limit by one place breaks a row.
    for (const Band& b : {Band{180001, 300, 100}, Band{180000, 200, 100}, Band{100001, 120, 100}, Band{70001, 60, 70},
                          Band{50001, 40, 70}, Band{30001, 20, 70}, Band{25001, 20, 30}, Band{13001, 15, 30},
                          Band{10001, 8, 30}, Band{8001, 8, 5}, Band{5001, 4, 5}, Band{4001, 2, 5}, Band{4000, 2, 2},
                          Band{1001, 2, 2}, Band{1000, 1, 1}, Band{1, 1, 1}}) {
        EXPECT_EQ(WorldRankingsPanel::PositionMultiplierFor(b.position, true), b.on) << b.position;
        EXPECT_EQ(WorldRankingsPanel::PositionMultiplierFor(b.position, false), b.off) << b.position;
    }
    EXPECT_EQ(WorldRankingsPanel::RankingsToAchieveFor(20001, 5000, true), 100) << "capped at 100 on the big board";
    // One gem short of 3000 gives 14 places; the climb table has 3000 giving 15.
    EXPECT_EQ(WorldRankingsPanel::RankingsToAchieveFor(20000, 2999, true), 14);
}

TEST_F(RankingsFixture, TheFirstWinBoardRunsFromTheOldRankToThreeAboveTheNewOne) {
    Start(213452, 30, 30);
    const auto& e = board_->fakeEntryDatas;
    // 20 places to gain plus 4 extra entries.
    ASSERT_EQ(e.size(), 24u);
    EXPECT_EQ(e[0].position, 207449);
    EXPECT_EQ(e[1].position, 207450);
    EXPECT_EQ(e[2].position, 207451);
    // The new rank 207452 is skipped, since that slot is the player's: entry 3 is 207453 and entry
    // 8 is 207458. From entry 9 on the ranks go up in steps of 300, from 209252 to 213452.
    for (int i = 3; i <= 8; ++i) EXPECT_EQ(e[static_cast<std::size_t>(i)].position, 207452 + i - 2) << i;
    EXPECT_EQ(e[9].position, 213452 - 14 * 300);
    EXPECT_EQ(e[23].position, 213452) << "the weakest is where the player stood";
    // 30 gems over 20 overtaken players: one gem apart, give or take one, falling by
    // one per entry from the top of the list on.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<double>(e[i].gems), 30.0 + (4 - static_cast<double>(i)), 1.0) << i;
    for (std::size_t i = 3; i < e.size(); ++i)
        EXPECT_NEAR(static_cast<double>(e[i].gems), 30.0 - static_cast<double>(i + 1), 1.0) << i;
    // The bottom row shows the first entry handed out: the weakest.
    EXPECT_EQ(board_->entries.back()->data.position, 213452);
    // The rows start as a window on the end of the list, so the top row shows the entry that lies
    // as many places from the end as there are rows.
    EXPECT_EQ(board_->entries.front()->data.position, e[e.size() - board_->entries.size()].position);
}

TEST_F(RankingsFixture, FifteenRowsRecycleThenThePlayerLandsBetweenTheOnesAboveAndBelow) {
    Start(213452, 30, 30);
    UntilSettled();
    EXPECT_EQ(board_->entriesMoved, 15);
    EXPECT_GE(game::AudioManager::RequestCount(game::FxType::HIGHSCORE_TICK), 1u);
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::HIGHSCORES_WIN), 1u);

    const float player = Height(*board_->playerEntry);
    // Values no row can reach. If either neighbour is not on screen its value stays as it is, and
    // the asserts below stop the test before the heights are compared.
    float above = 1e9f, below = -1e9f;
    for (const auto& row : board_->entries) {
        if (row->data.position == 207451) above = Height(*row);
        if (row->data.position == 207453) below = Height(*row);
    }
    ASSERT_LT(above, 1e9f);
    ASSERT_GT(below, -1e9f);
    EXPECT_LT(player, above);
    EXPECT_GT(player, below);
    EXPECT_NEAR(above - player, player - below, 1.0f) << "in the middle of its slot";
    EXPECT_EQ(board_->playerEntry->gemsText->text, "30");
}

TEST_F(RankingsFixture, ContinuingFreezesTheBoardWithTheRankAlreadyStored) {
    Start(213452, 30, 30);
    Frames(30);
    board_->SetMoveStopped(true);
    // Taken after the stop, so exact equality is right: a row that nothing moves keeps the same
    // float.
    const float y = board_->entries.front()->rt->AnchoredPosition().y;
    Frames(60);
    EXPECT_EQ(board_->entries.front()->rt->AnchoredPosition().y, y);
    EXPECT_EQ(Storage::WorldRankingsPosition.Value(), 207452);
}

TEST_F(RankingsFixture, RowsShowGroupedRanksCompactGemsAndAFlag) {
    game::WorldRankingsEntry* row = board_->entries.front().Get();
    row->ApplyData({1234567, 12345, "Mia"});
    EXPECT_EQ(row->positionText->text, "1,234,567");
    EXPECT_EQ(row->gemsText->text, game::MathUtils::FormatNumber(std::int64_t{12345}));
    // 9999 is written out in full, while 12345 above goes through FormatNumber.
    row->ApplyData({5, 9999, "Mia"});
    EXPECT_EQ(row->gemsText->text, "9999");
    const auto& flags = game::Const::Sprites().flags;
    // Checks that the sprite is one of the known flags, not which one.
    EXPECT_NE(std::find(flags.begin(), flags.end(), row->flagIcon->sprite->name), flags.end());
}

} // namespace
