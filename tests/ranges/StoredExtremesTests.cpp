#include <cctype>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GMgr.h"
#include "game/GameFixture.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "screens/QuestEntry.h"
#include "screens/QuestManager.h"
#include "screens/QuestsDialog.h"
#include "screens/ShopDialog.h"
#include "ui/UIMgr.h"

// Every stored number at the ends of what a save file can hold, through the screens
// a player meets on coming back: the main screen with its upgrades, the shop and its
// free gems, the quests and their rewards, a won level with its rankings. No screen
// may show a negative or wrapped number or a text no field could take, no purchase
// may pay, and (under the sanitizers) no sum may overflow.
namespace stored_extremes_tests {

using game::Storage;

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr int kToday = 15;
constexpr float kDt = 1.0f / 60.0f;

int Today() { return kToday; }

// Whole-number keys of the save, held as the store's integers.
const char* const kIntKeys[] = {
    "level_total", "level_attempts", "keys", "incremental_balloons", "PassiveIncomeTotal", "GiftProgress",
    "NextBalloonProgress", "NextBalloonIndexToUnlock", "UnlockedBalloonsSkins", "RandomBalloonColorIndex",
    "ABProgressionProgress", "WorldRankingsPosition", "SkyFinishBestScore", "skin_selected_PLAYER_HELMET",
    "skin_selected_BALLOON", "PageBoughtSkins_0", "PageBoughtSkins_1", "PageBoughtSkins_2",
};
// 64-bit keys, held as decimal text.
const char* const kLongKeys[] = {"currency_main", "gems", "PlayerGemsCollectedTotal"};
const char* const kQuestKinds[] = {"COLLECT_BALLOONS", "WIN_X_LEVELS", "COLLECT_X_GEMS"};

// A shown text's fault, or empty: a minus before a digit, a number longer than any
// balance, or a text longer than a screen line could ever need.
std::string FaultOf(const std::string& text) {
    if (text.size() > 1000) return "a text of " + std::to_string(text.size()) + " bytes";
    std::string digits; // the text with digit-grouping commas taken out
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool grouping = text[i] == ',' && i > 0 && i + 1 < text.size() &&
                              std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                              std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!grouping) digits += text[i];
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(digits[i]);
        // A dash inside a word ("Zoé-4011", a made-up player's name) is no minus sign.
        const unsigned char before = i > 0 ? static_cast<unsigned char>(digits[i - 1]) : ' ';
        if (c == '-' && i + 1 < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i + 1])) &&
            !std::isalnum(before) && before < 0x80)
            return "a negative number";
        run = std::isdigit(c) ? run + 1 : 0;
        if (run > 15) return "a number of more than 15 digits";
    }
    return {};
}

class StoredExtremesTest : public test::GameFixture, public ::testing::WithParamInterface<std::int64_t> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::QuestManager::CurrentDayOfMonth = &Today;
    }
    void TearDown() override {
        game::QuestManager::CurrentDayOfMonth = nullptr;
        GameFixture::TearDown();
    }

    // Every key at v; every stored text a megabyte long; the quests drawn today.
    static void Store(std::int64_t v) {
        engine::PreferenceStore& s = engine::Prefs::Store();
        for (const char* key : kIntKeys) s.SetInt64(key, v);
        for (const char* key : kLongKeys) s.SetString(key, std::to_string(v));
        const std::string huge(1 << 20, 'W');
        s.SetString("PlayerNickname", huge);
        s.SetInt64("PreviousQuestGenerationDay", kToday);
        for (const char* kind : kQuestKinds) {
            const std::string q = std::string("quest_") + kind;
            s.SetInt64(std::string("quest_active_") + kind, 1);
            s.SetInt64(q + "_collected_amount", v);
            s.SetInt64(q + "_required_amount", v);
            s.SetInt64(q + "_reward_amount", v);
            s.SetInt64(q + "_completed", 1);
            s.SetInt64(q + "_reward_claimed", 0);
            s.SetString(q + "_description", huge);
        }
    }

    // Steps the world, looking at every shown text after each frame.
    void Seconds(float s) {
        const int frames = static_cast<int>(s / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            LookAtTexts();
        }
    }
    void LookAtTexts() {
        for (const engine::ui::Text* t : world_->FindObjectsOfType<engine::ui::Text>(false)) {
            const std::string fault = FaultOf(t->text);
            if (fault.empty() || !seen_.insert(t->GetObject()->name).second) continue;
            ADD_FAILURE() << "'" << t->GetObject()->name << "' shows " << fault << ": " << t->text.substr(0, 80);
        }
    }
    bool Click(engine::Object* o) {
        if (o == nullptr || !o->ActiveInHierarchy() || !engine::ui::EventSystem::Current()->ScriptClick(*o)) return false;
        Seconds(2 * kDt);
        return true;
    }

    std::set<std::string> seen_;
};

TEST_P(StoredExtremesTest, NoScreenShowsANegativeOrWrappedNumberAndNoPurchasePays) {
    Store(GetParam());
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    UntilLevelReady();
    LookAtTexts();
    game::UIMgr* ui = game::UIMgr::Instance();
    ASSERT_NE(ui, nullptr);

    // The upgrades: a price is never below nothing, a purchase never adds gems, and
    // the runner never runs slower than with no upgrade at all.
    EXPECT_GT(game::UIMgr::GetBalloonCost(), 0);
    EXPECT_GT(game::UIMgr::GetPassiveIncomeCost(), 0);
    for (int i = 0; i < 2; ++i) {
        const std::int64_t before = Storage::CurrencyMain();
        if (i == 0) ui->OnBalloonClicked();
        else ui->OnPassiveIncomeClicked();
        Seconds(0.2f);
        EXPECT_LE(Storage::CurrencyMain(), before) << (i == 0 ? "the balloon upgrade" : "the speed upgrade");
        EXPECT_GE(Storage::IncrementalBalloons.Value(), 0);
        EXPECT_GE(Storage::PassiveIncomeTotal.Value(), 0);
    }
    EXPECT_GE(game::PlayerController::IncrementalSpeedFor(Storage::PassiveIncomeTotal.Value()), 1.0f);

    // The shop, with its free gems taken on a desktop (the video pays at once).
    engine::Application::platform() = engine::Platform::LinuxPlayer;
    ui->ShopButtonClicked();
    Seconds(0.5f);
    auto shops = world_->FindObjectsOfType<game::ShopDialog>(false);
    ASSERT_EQ(shops.size(), 1u);
    {
        const std::int64_t before = Storage::CurrencyMain();
        shops[0]->GetExtraGemsClicked();
        Seconds(2.0f);
        EXPECT_GE(Storage::CurrencyMain(), before) << "a grant never takes gems";
        shops[0]->ContinueClicked();
        Seconds(0.5f);
    }

    // The quests, each reward claimed.
    ui->QuestsButtonClicked();
    Seconds(0.5f);
    auto quests = world_->FindObjectsOfType<game::QuestsDialog>(false);
    ASSERT_EQ(quests.size(), 1u);
    for (const auto& entry : quests[0]->Entries()) {
        if (!entry) continue;
        const std::int64_t before = Storage::CurrencyMain();
        entry->ClaimRewardClicked();
        Seconds(0.3f);
        EXPECT_GE(Storage::CurrencyMain(), before) << "a reward never takes gems";
    }
    Seconds(1.0f);
    quests[0]->ContinueClicked();
    Seconds(0.5f);

    // A won level: its earnings, the rankings and the progress pages.
    game::GMgr* g = game::GMgr::Instance();
    g->BeginLevel();
    g->OnWin(0.0f, false);
    g->CollectedHeliumThisRound = 30;
    g->FlyDistanceThisRound = 120.0f;
    g->SetCollectedGems(12);
    Seconds(3.5f);
    auto dialogs = world_->FindObjectsOfType<game::LevelCompletedDialog_Full>(false);
    ASSERT_EQ(dialogs.size(), 1u);
    const engine::Ref<game::LevelCompletedDialog_Full> d(dialogs[0]);
    const std::int64_t beforeWin = Storage::CurrencyMain();
    EXPECT_TRUE(d->noThanksButton && Click(d->noThanksButton->GetObject()));
    Seconds(4.0f);
    EXPECT_GE(Storage::CurrencyMain(), beforeWin);
    if (d) Click(d->worldRankingsContinueButton.Get());
    Seconds(3.0f);

    // What is left on file is inside every range.
    EXPECT_GE(Storage::CurrencyMain(), 0);
    EXPECT_LE(Storage::CurrencyMain(), Storage::kMaxGems);
    EXPECT_GE(Storage::CurrencySecond(), 0);
    EXPECT_GE(Storage::PlayerGemsCollectedTotal.Value(), 0);
    EXPECT_GE(Storage::Keys(), 0);
    EXPECT_GE(Storage::WorldRankingsPosition.Value(), 1);
    EXPECT_LE(Storage::PlayerNickname.Value().size(), 4 * Storage::kMaxNicknameLength);
}

INSTANTIATE_TEST_SUITE_P(Extremes, StoredExtremesTest,
                         ::testing::Values(kMin64, kMin32, std::int64_t{-100}, std::int64_t{-1}, std::int64_t{0},
                                           std::int64_t{40'000'000}, kMax32, kMax32 + 1, kMax64 - 101, kMax64),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                             const std::int64_t v = info.param;
                             std::string name = v < 0 ? "minus_" : "";
                             name += std::to_string(v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v)
                                                          : static_cast<std::uint64_t>(v));
                             return name;
                         });

} // namespace stored_extremes_tests
