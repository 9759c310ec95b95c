/*
 * Drives the quest rules and the quest dialog from an empty save: drawing quests by calendar day,
 * counting progress, paying rewards and drawing again after the last claim. The tests write quest
 * state straight into the stored fields, then act through QuestManager's static functions or the
 * dialog's rows, and read the same fields back. QuestTest supplies the calendar and the quest
 * helpers. QuestsDialogTest builds on it with three fixed running quests, and its row helpers work
 * only once Open has been called.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "persistence/Storage.h"
#include "screens/QuestEntry.h"
#include "screens/QuestManager.h"
#include "screens/QuestsDialog.h"
#include "support/MetaFixture.h"

namespace {

using game::QuestManager;
using game::Storage;
using QuestType = QuestManager::QuestType;
using Quest = QuestManager::Quest;

// Today() takes no arguments, so the day it reports has to live at namespace scope. SetUp puts it
// back to 15, since a day changed by one test would otherwise reach the next one in the same
// process.
int gToday = 15;
int Today() { return gToday; }

// The quests over an empty save, with a calendar the test turns.
class QuestTest : public test::MetaFixture {
protected:
    void SetUp() override {
        MetaFixture::SetUp();
        gToday = 15;
        QuestManager::CurrentDayOfMonth = &Today;
        // Static state outlives a test. Two tests expect this flag to be still false after their
        // own steps, so a completion left over from an earlier test must be cleared here.
        QuestManager::QuestRecentlyCompleted = false;
        // IncrementQuest ignores all progress while this is false, so the counting tests need it
        // on.
        Storage::ABTestBigCached = true;
    }
    void TearDown() override {
        QuestManager::CurrentDayOfMonth = nullptr;
        Storage::ABTestBigCached = true;
        MetaFixture::TearDown();
    }
    // A scene start: the manager's creation is the daily check.
    void StartScene() {
        // Each call makes a fresh manager and destroys it again, so a second call is a real second
        // scene start and not a second manager beside the first. The results are read from the
        // static quest state, which outlives the object.
        engine::Object* o = world.CreateObject("QuestManager");
        o->AddComponent<QuestManager>();
        Step();
        world.DestroyImmediate(o);
    }
    static std::vector<QuestType> Running() {
        std::vector<QuestType> out;
        for (Quest* q : QuestManager::GetRunningQuests()) out.push_back(q->questType);
        return out;
    }
    // A running quest of this kind with this target, nothing collected.
    static Quest& Set(QuestType type, int required, int reward = 100) {
        Quest& q = QuestManager::FindQuestByType(type);
        // The values are generated first and then overwritten. Called after the setters, this
        // would replace the fixed target, reward and text.
        q.GenerateNewValues();
        q.RequiredAmount.SetValue(required);
        q.RewardAmount.SetValue(reward);
        std::string text = q.descriptionTemplate;
        // The 3 is the length of "{0}". The template must contain that mark, because replace
        // throws std::out_of_range when find returns npos. With 450 the helium text becomes
        // "Collect 450 Helium".
        text.replace(text.find("{0}"), 3, std::to_string(required));
        q.Description.SetValue(text);
        return q;
    }
    // Writes the finished state directly and bypasses IncrementQuest, so QuestRecentlyCompleted is
    // not raised. The reward is left unclaimed.
    static void Finish(Quest& q) {
        q.CollectedAmount.SetValue(q.RequiredAmount.Value());
        q.Completed.SetValue(true);
    }
};

TEST_F(QuestTest, TheFirstStartDrawsThreeQuestsAndTheSameDayDrawsNoMore) {
    // The stored day starts at -1, which equals no day of a month, so the first start finds a new
    // day and draws.
    EXPECT_EQ(QuestManager::PreviousQuestGenerationDay.Value(), -1);
    EXPECT_TRUE(Running().empty());
    StartScene();
    EXPECT_EQ(Running().size(), 3u);
    EXPECT_EQ(QuestManager::PreviousQuestGenerationDay.Value(), 15);
    for (Quest* q : QuestManager::GetRunningQuests()) {
        EXPECT_EQ(q->CollectedAmount.Value(), 0);
        EXPECT_FALSE(q->Completed.Value());
        EXPECT_GE(q->RewardAmount.Value(), 90);
        EXPECT_LE(q->RewardAmount.Value(), 150);
        EXPECT_EQ(q->RewardAmount.Value() % 10, 0);
    }

    Quest& q = *QuestManager::GetRunningQuests()[0];
    // The 2 is a marker: another draw on day 15 would set it back to 0.
    q.CollectedAmount.SetValue(2);
    StartScene();
    EXPECT_EQ(q.CollectedAmount.Value(), 2) << "a second start on the same day keeps the progress";

    // Going from 15 to 16 brings a new draw. The kinds now running may differ from the first
    // three, so the list is fetched again instead of using q.
    gToday = 16;
    StartScene();
    EXPECT_EQ(QuestManager::PreviousQuestGenerationDay.Value(), 16);
    for (Quest* r : QuestManager::GetRunningQuests()) EXPECT_EQ(r->CollectedAmount.Value(), 0);
}

TEST_F(QuestTest, TheDrawnAmountsStayInTheirRanges) {
    const struct {
        QuestType type;
        int lo, hi, step;
    } cases[] = {{QuestType::COLLECT_BALLOONS, 450, 940, 10},
                 {QuestType::WIN_X_LEVELS, 3, 6, 1},
                 {QuestType::COLLECT_X_GEMS, 30, 60, 10}};
    for (const auto& c : cases) {
        std::vector<int> seen;
        // Both ends are compared exactly, so they must turn up among the draws. Helium has the
        // most values, (940 - 450) / 10 + 1 = 50; with even odds, 400 draws miss a given end about
        // 3 times in 10,000.
        for (int i = 0; i < 400; ++i) seen.push_back(QuestManager::GetQuestRequiredAmount(c.type));
        const auto [lo, hi] = std::minmax_element(seen.begin(), seen.end());
        EXPECT_EQ(*lo, c.lo) << EnumName(c.type);
        EXPECT_EQ(*hi, c.hi) << EnumName(c.type);
        for (int v : seen) EXPECT_EQ(v % c.step, 0);
    }
}

TEST_F(QuestTest, AHeliumQuestStopsAtItsNeed) {
    Quest& q = Set(QuestType::COLLECT_BALLOONS, 450);
    // 449 single steps leave the quest one short of 450. The step of 5 that follows would make 454
    // and is cut to 450, and the ten steps after completion add nothing.
    for (int i = 0; i < 449; ++i) QuestManager::IncrementQuest(QuestType::COLLECT_BALLOONS, 1);
    EXPECT_FALSE(q.Completed.Value());
    EXPECT_FALSE(QuestManager::QuestRecentlyCompleted);
    // A bigger step over the line counts only up to the need.
    QuestManager::IncrementQuest(QuestType::COLLECT_BALLOONS, 5);
    EXPECT_EQ(q.CollectedAmount.Value(), 450);
    for (int i = 0; i < 10; ++i) QuestManager::IncrementQuest(QuestType::COLLECT_BALLOONS, 1);
    EXPECT_EQ(q.CollectedAmount.Value(), 450);
    EXPECT_TRUE(q.Completed.Value());
    EXPECT_TRUE(QuestManager::QuestRecentlyCompleted);
}

TEST_F(QuestTest, AReachLevelQuestDrawnAtLevelSevenAsksForTwelve) {
    // The level total has to be set before the draw, because the target is fixed at that moment: 7
    // gives 12.
    Storage::LevelTotal.SetValue(7);
    // Three of four kinds are drawn: draw until this one is among them.
    for (int i = 0; i < 50 && !QuestManager::FindQuestByType(QuestType::ACHIEVE_LEVEL_X).IsActive.Value(); ++i)
        QuestManager::GenerateNewQuests();
    Quest& q = QuestManager::FindQuestByType(QuestType::ACHIEVE_LEVEL_X);
    // The loop also ends after 50 tries, so this stops the test if the kind was not drawn by then.
    ASSERT_TRUE(q.IsActive.Value());
    EXPECT_EQ(q.RequiredAmount.Value(), 12);
    EXPECT_EQ(q.Description.Value(), "Complete level 12");

    // This kind looks at the level total and does not add up the steps: the same step of 1
    // completes nothing at level 11 and completes the quest at 12.
    Storage::LevelTotal.SetValue(11);
    QuestManager::IncrementQuest(QuestType::ACHIEVE_LEVEL_X, 1);
    EXPECT_FALSE(q.Completed.Value());
    Storage::LevelTotal.SetValue(12);
    QuestManager::IncrementQuest(QuestType::ACHIEVE_LEVEL_X, 1);
    EXPECT_TRUE(q.Completed.Value());
}

TEST_F(QuestTest, ProgressIsIgnoredWhenItCannotCount) {
    Quest& gems = Set(QuestType::COLLECT_X_GEMS, 30);
    Storage::ABTestBigCached = false;
    QuestManager::IncrementQuest(QuestType::COLLECT_X_GEMS, 1);
    EXPECT_EQ(gems.CollectedAmount.Value(), 0) << "the quests are off without the flag";
    // The flag must be back on here, or the two cases below would pass because of it and not for
    // their own reasons.
    Storage::ABTestBigCached = true;

    Quest& wins = QuestManager::FindQuestByType(QuestType::WIN_X_LEVELS);
    wins.IsActive.SetValue(false);
    QuestManager::IncrementQuest(QuestType::WIN_X_LEVELS, 1);
    EXPECT_EQ(wins.CollectedAmount.Value(), 0) << "an inactive quest";

    Finish(gems);
    QuestManager::IncrementQuest(QuestType::COLLECT_X_GEMS, 1);
    EXPECT_EQ(gems.CollectedAmount.Value(), 30) << "a completed quest";
    EXPECT_FALSE(QuestManager::QuestRecentlyCompleted);
}

// The dialog over three running quests.
class QuestsDialogTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        QuestManager::quests()[0].IsActive.SetValue(false);
        helium = &Set(QuestType::COLLECT_BALLOONS, 450, 90);
        wins = &Set(QuestType::WIN_X_LEVELS, 4, 120);
        level = &Set(QuestType::ACHIEVE_LEVEL_X, 12, 150);
        // With the fourth kind off exactly three quests run, and rows 0, 1 and 2 stand for helium,
        // wins and level.
        QuestManager::FindQuestByType(QuestType::COLLECT_X_GEMS).IsActive.SetValue(false);
    }
    game::QuestsDialog* Open() {
        // The dialog is initialized before it is shown, and half a second is played before a test
        // reads or clicks it. Row and Claim go through the dialog field, so they need this call
        // first.
        game::QuestsDialog* d = game::DialogMgr::Create<game::QuestsDialog>();
        EXPECT_NE(d, nullptr);
        d->Initialize();
        d->RequestShow();
        Seconds(0.5f);
        dialog = d;
        return d;
    }
    game::QuestEntry* Row(int i) const { return dialog->Entries()[static_cast<std::size_t>(i)].Get(); }
    void Claim(int i) { Click(Find(Row(i)->GetObject(), "RewardWrapper")); }

    Quest* helium = nullptr;
    Quest* wins = nullptr;
    Quest* level = nullptr;
    engine::Ref<game::QuestsDialog> dialog;
};

TEST_F(QuestsDialogTest, EachRowShowsItsQuestAndProgress) {
    helium->CollectedAmount.SetValue(225);
    Finish(*wins);
    Open();
    ASSERT_EQ(dialog->Entries().size(), 3u);
    // Row 0 is half full, 225 / 450 = 0.5. The level quest is either reached or not, so it shows
    // "0 / 1" and no count towards 12.
    const struct {
        int row;
        const char* description;
        const char* amount;
        float fill;
        bool claimable;
    } cases[] = {{0, "Collect 450 Helium", "225 / 450", 0.5f, false},
                 {1, "Win 4 levels", "4 / 4", 1.0f, true},
                 {2, "Complete level 12", "0 / 1", 0.0f, false}};
    for (const auto& c : cases) {
        game::QuestEntry* e = Row(c.row);
        EXPECT_EQ(e->descriptionText->text, c.description);
        EXPECT_EQ(e->amountText->text, c.amount);
        EXPECT_FLOAT_EQ(e->fillImage->fillAmount, c.fill);
        EXPECT_EQ(Shown(e->rewardWrapper), c.claimable) << c.description;
        EXPECT_EQ(Shown(e->incompleteWrapper), !c.claimable) << c.description;
        EXPECT_FALSE(Shown(e->wrapperClaimed));
    }
    EXPECT_EQ(Row(1)->rewardAmountText->text, "120");
}

TEST_F(QuestsDialogTest, ClaimingAFinishedQuestPaysItsGemsOnce) {
    Storage::SetCurrencyMain(30);
    Finish(*wins);
    Open();
    Claim(1);
    EXPECT_EQ(Storage::CurrencyMain(), 150);
    EXPECT_TRUE(wins->RewardClaimed.Value());
    EXPECT_FALSE(Shown(Row(1)->rewardWrapper));
    EXPECT_TRUE(Shown(Row(1)->wrapperClaimed));
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::SHOP_WIN), 1u);
    // The vibration pulses are spread over time, so the clock runs on before the six are counted.
    Seconds(1.5f);
    const auto& pulses = game::VibrationMgr::Recorded();
    EXPECT_EQ(std::count_if(pulses.begin(), pulses.end(),
                            [](const auto& p) { return p.type == game::VibrationType::MediumImpact; }),
              6);
    // The button is hidden after the claim, so the handler is called directly: it must refuse a
    // second payment by itself.
    Row(1)->ClaimRewardClicked();
    EXPECT_EQ(Storage::CurrencyMain(), 150) << "a claimed reward is not paid again";
}

TEST_F(QuestsDialogTest, WithoutTheNewLevelsFlagTheLastClaimDrawsNothingNew) {
    Storage::AB_34_NewLevels.SetValue(false);
    for (Quest* q : {helium, wins, level}) Finish(*q);
    Open();
    for (int i = 0; i < 3; ++i) Claim(i);
    EXPECT_TRUE(QuestManager::AllQuestsCompletedAndClaimed());
    for (Quest* q : {helium, wins, level}) EXPECT_TRUE(q->RewardClaimed.Value());
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::QUEST_NEW), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(Row(i)->wrapperClaimed));
}

TEST_F(QuestsDialogTest, WithTheFlagTheLastClaimDrawsThreeNewRowsThatPopIn) {
    Storage::AB_34_NewLevels.SetValue(true);
    for (Quest* q : {helium, wins, level}) Finish(*q);
    Open();
    Claim(0);
    Claim(1);
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::QUEST_NEW), 0u) << "two claims draw nothing";
    Claim(2);
    EXPECT_FALSE(QuestManager::AllQuestsCompletedAndClaimed());
    EXPECT_EQ(QuestManager::GetRunningQuests().size(), 3u);
    for (Quest* q : QuestManager::GetRunningQuests()) EXPECT_FALSE(q->RewardClaimed.Value());
    // No scene start runs in this test, so the day is still -1. Had the new draw stored its day,
    // this would read 15.
    EXPECT_EQ(QuestManager::PreviousQuestGenerationDay.Value(), -1) << "the daily check's day is left alone";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(Row(i)->NewMark));
        EXPECT_TRUE(Shown(Row(i)->incompleteWrapper)) << "the rows show the new quests";
    }
    // The rows grow one after another, 0.4 s apart.
    Seconds(0.2f);
    EXPECT_GT(Row(0)->transform()->LocalScale().x, 0.05f);
    EXPECT_FLOAT_EQ(Row(1)->transform()->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Row(2)->transform()->LocalScale().x, 0.0f);
    // At 0.6 s row 1, due at 0.4 s, is growing, while row 2 waits for 0.8 s. The last second leads
    // to 1.6 s, when all three have full size.
    Seconds(0.4f);
    EXPECT_GT(Row(1)->transform()->LocalScale().x, 0.05f);
    EXPECT_FLOAT_EQ(Row(2)->transform()->LocalScale().x, 0.0f);
    Seconds(1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Row(i)->transform()->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::QUEST_NEW), 3u);
}

} // namespace
