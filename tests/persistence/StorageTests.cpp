/*
 * Exercises the game's static Storage members against an empty in-memory save: defaults, exact
 * entry keys, change hooks, balloon targets, skin draws and the payout left pending by a won
 * level. Writes go through a property or a setter into the store, and the setters of some members
 * then raise a hook or refresh a cached copy. Hooks and cached copies are static and survive the
 * store being replaced, so the fixture resets them after a test. Handlers are plain functions and
 * report through globals.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "persistence/Storage.h"

namespace {

using game::SkinType;
using game::Storage;

class StorageTest : public test::FreshStore {
protected:
    void TearDown() override {
        // A handler left behind would run during later tests and could follow gCounter after it
        // has been set to null.
        for (engine::Hook<>* h : {&Storage::OnCurrencyMainChanged, &Storage::OnCurrencySecondChanged,
                                  &Storage::OnGemsChanged, &Storage::OnABTestBigChanged})
            h->Clear();
        // The cached copies go back to what an empty store reads, true and false; replacing the
        // store does not touch them.
        Storage::ABTestBigCached = true;
        Storage::ABTestingRemoveHapticsCached = false;
        FreshStore::TearDown();
    }
};

// These are the values a new player starts with, and also what an older save reads for an entry it
// lacks, so changing a default affects both.
TEST_F(StorageTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(Storage::LevelTotal.Value(), 0);
    EXPECT_EQ(Storage::LevelAttempts.Value(), 0);
    EXPECT_EQ(Storage::CurrencyMain(), 0);
    EXPECT_EQ(Storage::CurrencySecond(), 0);
    EXPECT_EQ(Storage::Keys(), 0);
    EXPECT_EQ(Storage::PlayerGemsCollectedTotal.Value(), 0);
    EXPECT_EQ(Storage::NextBalloonIndexToUnlock.Value(), 5);
    EXPECT_EQ(Storage::WorldRankingsPosition.Value(), 213452);
    EXPECT_EQ(Storage::PlayerNickname.Value(), "YOU");
    EXPECT_EQ(Storage::SkyFinishBestScore.Value(), 50);
    EXPECT_EQ(Storage::RandomBalloonColorIndex.Value(), -1);
    EXPECT_TRUE(Storage::SoundEnabled.Value());
    EXPECT_TRUE(Storage::VibrationEnabled.Value());
    EXPECT_TRUE(Storage::AutoEquipSkins.Value());
    EXPECT_EQ(Storage::PreviousExtraGemsUsedTime.Value(), game::DateTime());
    EXPECT_TRUE(Storage::AB_50_NewLevelWin.Value());
    EXPECT_TRUE(Storage::AB_52_SkyFinish.Value());
    EXPECT_TRUE(Storage::AB_34_NewLevels.Value());
    EXPECT_TRUE(Storage::AB_34_NewHouseProgression.Value());
    EXPECT_FALSE(Storage::ABTestingBalloonTypes.Value());
    EXPECT_TRUE(Storage::ABTestingIncremental.Value());
    EXPECT_FALSE(Storage::ABTestWoman.Value());
    EXPECT_TRUE(Storage::ABTestBig());
    EXPECT_FALSE(Storage::ABTestingRemoveHaptics());
    EXPECT_EQ(Storage::SkinHelmet.Selected(), 0);
    EXPECT_EQ(Storage::SkinBalloon.Selected(), 0);
    EXPECT_TRUE(prefs->Entries().empty()); // reading wrote nothing
}

// The keys are the save file's format; a renamed key silently resets players.
TEST_F(StorageTest, EveryMemberWritesItsExactKey) {
    // The full key as it appears in the store, including any skin type or look number added to a
    // prefix.
    struct Case {
        std::string key;
        void (*write)();
    };
    // A row need not change the value: the date row writes the same DateTime() that a missing
    // entry reads, and an entry must still appear. The last row shows a key per item, the prefix
    // skin_unlocked_BALLOON followed by 8.
    const std::vector<Case> cases = {
        {"level_total", [] { Storage::LevelTotal.SetValue(1); }},
        {"level_attempts", [] { Storage::LevelAttempts.SetValue(1); }},
        {"currency_main", [] { Storage::SetCurrencyMain(1); }},
        {"gems", [] { Storage::SetCurrencySecond(1); }},
        {"keys", [] { Storage::SetKeys(1); }},
        {"PlayerGemsCollectedTotal", [] { Storage::PlayerGemsCollectedTotal.SetValue(1); }},
        {"incremental_balloons", [] { Storage::IncrementalBalloons.SetValue(1); }},
        {"PassiveIncomeTotal", [] { Storage::PassiveIncomeTotal.SetValue(1); }},
        {"GiftProgress", [] { Storage::GiftProgress.SetValue(1); }},
        {"NextBalloonProgress", [] { Storage::NextBalloonProgress.SetValue(1); }},
        {"NextBalloonIndexToUnlock", [] { Storage::NextBalloonIndexToUnlock.SetValue(1); }},
        {"UnlockedBalloonsSkins", [] { Storage::UnlockedBalloonsSkins.SetValue(1); }},
        {"RandomBalloonColorIndex", [] { Storage::RandomBalloonColorIndex.SetValue(1); }},
        {"ABProgressionProgress", [] { Storage::ABProgressionProgress.SetValue(1); }},
        {"WorldRankingsPosition", [] { Storage::WorldRankingsPosition.SetValue(1); }},
        {"PlayerNickname", [] { Storage::PlayerNickname.SetValue("x"); }},
        {"SkyFinishBestScore", [] { Storage::SkyFinishBestScore.SetValue(1); }},
        {"PreviousExtraGemsUsedTime", [] { Storage::PreviousExtraGemsUsedTime.SetValue(game::DateTime()); }},
        {"AutoEquipCachedValue", [] { Storage::AutoEquipSkins.SetValue(false); }},
        {"sound_enabled", [] { Storage::SoundEnabled.SetValue(false); }},
        {"vibration_enabled", [] { Storage::VibrationEnabled.SetValue(false); }},
        {"AB_50_NewLevelWin_approved", [] { Storage::AB_50_NewLevelWin.SetValue(false); }},
        {"AB_52_SkyFinish_approved", [] { Storage::AB_52_SkyFinish.SetValue(false); }},
        {"AB_34_NewLevels_approved", [] { Storage::AB_34_NewLevels.SetValue(false); }},
        {"AB_34_NewHouseProgression_approved", [] { Storage::AB_34_NewHouseProgression.SetValue(false); }},
        {"ABTestingBalloonTypes_removed", [] { Storage::ABTestingBalloonTypes.SetValue(true); }},
        {"ABTestingIncrementalNew", [] { Storage::ABTestingIncremental.SetValue(false); }},
        {"ABTestWoman", [] { Storage::ABTestWoman.SetValue(true); }},
        {"ABTestBigNew", [] { Storage::SetABTestBig(false); }},
        {"ABTestingRemoveHaptics", [] { Storage::SetABTestingRemoveHaptics(true); }},
        {"skin_selected_PLAYER_HELMET", [] { Storage::SkinHelmet.SetSelected(2); }},
        {"skin_selected_BALLOON", [] { Storage::SkinBalloon.SetSelected(2); }},
        {"skin_unlocked_BALLOON8", [] { Storage::SkinBalloon.Unlocked.Set(8, true); }},
    };
    for (const Case& c : cases) {
        // Empties the store so that the one entry found afterwards must come from this row's
        // write.
        prefs->DeleteAll();
        c.write();
        const auto entries = prefs->Entries();
        // Exactly one entry also rules out a setter that writes a second key on the side. ASSERT
        // stops here because entries[0] does not exist when nothing was written.
        ASSERT_EQ(entries.size(), 1u) << c.key;
        EXPECT_EQ(entries[0].key, c.key);
    }
    // 64-bit counters are text, so values above the integer range survive.
    Storage::SetCurrencyMain(3'000'000'000LL);
    EXPECT_EQ(prefs->GetString("currency_main"), "3000000000");
    EXPECT_EQ(Storage::CurrencyMain(), 3'000'000'000LL);
}

struct HookCounter {
    int main = 0, second = 0, gems = 0, big = 0;
    // Starts at -1, which the balance never reads as, since negative amounts come back as 0; an
    // untouched field therefore stands out.
    std::int64_t seenMain = -1;
};
// Handlers cannot capture the test's local counter, so they reach it through this pointer, which
// is set only while that counter is alive.
HookCounter* gCounter = nullptr;

TEST_F(StorageTest, EachAccessorRaisesItsOwnHookAfterStoring) {
    HookCounter counter;
    gCounter = &counter;
    // The unary plus turns the lambda into a plain function pointer. Reading the balance inside
    // the handler proves that the value was stored before the hook was raised.
    Storage::OnCurrencyMainChanged.Add(+[] {
        ++gCounter->main;
        gCounter->seenMain = Storage::CurrencyMain();
    });
    Storage::OnCurrencySecondChanged.Add(+[] { ++gCounter->second; });
    Storage::OnGemsChanged.Add(+[] { ++gCounter->gems; });
    Storage::OnABTestBigChanged.Add(+[] { ++gCounter->big; });

    Storage::SetCurrencyMain(120);
    EXPECT_EQ(counter.main, 1);
    EXPECT_EQ(counter.seenMain, 120); // the handler sees the new value
    Storage::SetCurrencyMain(120);    // unchanged still raises
    EXPECT_EQ(counter.main, 2);

    // The pairing does not follow the names: SetKeys raises OnCurrencySecondChanged, while
    // SetCurrencySecond raises OnGemsChanged.
    Storage::SetKeys(3);
    EXPECT_EQ(counter.second, 1);
    EXPECT_EQ(counter.gems, 0);

    Storage::SetCurrencySecond(9);
    EXPECT_EQ(counter.gems, 1);
    EXPECT_EQ(counter.second, 1);
    EXPECT_EQ(counter.main, 2);

    Storage::IncrementalBalloons.Increase(1); // plain properties raise nothing
    Storage::SetABTestingRemoveHaptics(true);
    // Still 2 main + 1 second + 1 gems + 0 big = 4, so neither of the last two writes raised one
    // of these hooks.
    EXPECT_EQ(counter.main + counter.second + counter.gems + counter.big, 4);
    // The handlers stay registered until TearDown, so nothing that raises these hooks may run
    // after this line.
    gCounter = nullptr;
}

TEST_F(StorageTest, ABTestBigSwitchesEvenWhenAHandlerThrows) {
    // Writing the raw entry bypasses the setter, so the accessor reads false from the store while
    // the cached copy still holds true.
    prefs->SetInt("ABTestBigNew", 0);
    EXPECT_TRUE(Storage::ABTestBigCached); // the twin is not read at start
    EXPECT_FALSE(Storage::ABTestBig());
    Storage::OnABTestBigChanged.Add(+[] { throw std::runtime_error("listener bug"); });
    // The setter must contain the handler's exception and still leave both the stored value and
    // the cached copy switched.
    EXPECT_NO_THROW(Storage::SetABTestBig(true));
    EXPECT_TRUE(Storage::ABTestBig());
    EXPECT_TRUE(Storage::ABTestBigCached);
    // The throwing handler is still registered, so this covers the same path in the other
    // direction.
    EXPECT_NO_THROW(Storage::SetABTestBig(false));
    EXPECT_FALSE(Storage::ABTestBigCached);

    Storage::SetABTestingRemoveHaptics(true);
    EXPECT_TRUE(Storage::ABTestingRemoveHapticsCached);
    EXPECT_TRUE(Storage::ABTestingRemoveHaptics());
}

TEST_F(StorageTest, RequiredBalloonProgressByUnlockedCount) {
    // The requirement is 100 plus 50 for each unlocked balloon, level from three on: 2 gives 200,
    // 3 gives 250, and 7 stays at 250 instead of 450.
    const std::pair<int, int> table[] = {{0, 100}, {1, 150}, {2, 200}, {3, 250}, {7, 250}};
    for (auto [unlocked, required] : table) {
        Storage::UnlockedBalloonsSkins.SetValue(unlocked);
        EXPECT_EQ(Storage::GetRequiredBalloonProgress(), required) << unlocked;
    }
}

TEST_F(StorageTest, NextBalloonTargetIsSixFirstThenARandomLockedOne) {
    // Only look 2 is locked. The number of unlocked balloons is a separate entry, still 0 here, so
    // the first answer is 6 although look 6 is already unlocked.
    for (int i = 0; i < 9; ++i) Storage::SkinBalloon.Unlocked.Set(i, i != 2);
    EXPECT_EQ(Storage::CalculateNewBalloonToUnlockIndex(), 6); // whatever is locked
    // A count above 0 moves the choice from the fixed first target to a draw among the locked
    // looks.
    Storage::UnlockedBalloonsSkins.SetValue(1);
    EXPECT_EQ(Storage::CalculateNewBalloonToUnlockIndex(), 2); // the only locked one
    Storage::SkinBalloon.Unlocked.Set(2, true);
    // 7 differs from both earlier answers, so getting it back shows that the current target was
    // kept and nothing was drawn.
    Storage::NextBalloonIndexToUnlock.SetValue(7);
    EXPECT_EQ(Storage::CalculateNewBalloonToUnlockIndex(), 7); // nothing locked: keeps the target
}

TEST_F(StorageTest, SkinFamiliesAndLookups) {
    EXPECT_EQ(Storage::SkinHelmet.SkinCount(), 18);
    EXPECT_EQ(Storage::SkinBalloon.SkinCount(), 9);
    EXPECT_EQ(Storage::AllSkins[0], &Storage::SkinHelmet);
    EXPECT_EQ(Storage::AllSkins[1], &Storage::SkinBalloon);
    EXPECT_EQ(&Storage::FindSkinByType(SkinType::BALLOON), &Storage::SkinBalloon);
    EXPECT_EQ(&Storage::FindSkinByType(SkinType::PLAYER_HELMET), &Storage::SkinHelmet);
    // A type outside the enum falls back to the helmet family instead of failing, so the returned
    // reference is valid for any value.
    EXPECT_EQ(&Storage::FindSkinByType(static_cast<SkinType>(7)), &Storage::SkinHelmet);
    EXPECT_EQ(Storage::KEYS_LEVEL_FREQUENCY, 2);
}

TEST_F(StorageTest, RandomSkinToUnlockComesOnlyFromLockedLooks) {
    game::Skin& helmet = Storage::SkinHelmet;
    for (int i = 0; i < 18; ++i) helmet.Unlocked.Set(i, true);
    EXPECT_TRUE(helmet.AllSkinsUnlocked());
    // With no locked look left the result is an empty optional, so callers have to test it before
    // using the id.
    EXPECT_FALSE(helmet.GetRandomSkinToUnlock().has_value());
    EXPECT_FALSE(Storage::GetRandomSkinToUnlock(SkinType::PLAYER_HELMET).has_value());

    // With a single locked look, a random draw has just one valid answer, which makes the result
    // exact.
    helmet.Unlocked.Set(11, false);
    EXPECT_FALSE(helmet.AllSkinsUnlocked());
    for (int i = 0; i < 5; ++i) {
        const auto result = Storage::GetRandomSkinToUnlock(SkinType::PLAYER_HELMET);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->id, 11);
        EXPECT_EQ(result->skin, &helmet);
    }
    // With everything locked, every look comes up sometimes and nothing else does.
    std::vector<int> seen(9, 0);
    // A given look is missed by 400 even draws with a chance of (8/9)^400, about 1 in 10^20. The
    // fixture also seeds the generator, so the sequence repeats from run to run.
    for (int i = 0; i < 400; ++i) {
        const auto r = Storage::GetRandomSkinToUnlock(SkinType::BALLOON);
        ASSERT_TRUE(r.has_value());
        // These bounds must stop the test, because the id is used as an index into seen.
        ASSERT_GE(r->id, 0);
        ASSERT_LT(r->id, 9);
        ++seen[static_cast<std::size_t>(r->id)];
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

int gSelectedRaised = 0;
TEST_F(StorageTest, WritingSelectedAlwaysRaisesItsHook) {
    // Reset here because the global keeps its count when the tests are repeated in one process.
    gSelectedRaised = 0;
    Storage::SkinBalloon.OnSelectedSkinChanged.Add(+[] { ++gSelectedRaised; });
    Storage::SkinBalloon.SetSelected(3);
    // The same value again still raises the hook, so a handler cannot take a call to mean that the
    // look changed.
    Storage::SkinBalloon.SetSelected(3);
    EXPECT_EQ(gSelectedRaised, 2);
    EXPECT_EQ(Storage::SkinBalloon.Selected(), 3);
    EXPECT_EQ(gSelectedRaised, 2);
    // The fixture's TearDown does not clear this hook, so the test must, or the handler would stay
    // registered for later tests.
    Storage::SkinBalloon.OnSelectedSkinChanged.Clear();
}

} // namespace

namespace storage_pending_tests {

// What a won screen left unpaid when the game closed is paid at the next start:
// once, at multiplier 1, never a negative amount, and its marks go in the same step.
TEST_F(StorageTest, APendingLevelPayoutIsPaidOnceWithItsKey) {
    struct Case {
        const char* name;
        std::int64_t pending;
        bool key;
        std::int64_t paid;
    };
    // The negative row expects 0 paid: the amount is dropped, not subtracted from the balance of
    // 1000.
    for (const Case c : {Case{"gems and key", 168, true, 168}, Case{"gems only", 42, false, 42},
                         Case{"a negative amount", -500, false, 0}}) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the store is emptied by hand to keep totals and marks
        // from carrying over.
        engine::Prefs::Store().DeleteAll();
        Storage::SetCurrencyMain(1000);
        Storage::SetKeys(1);
        Storage::PendingLevelPayout.SetValue(c.pending);
        // Rows without a key leave the mark out altogether instead of storing false, so the payout
        // has to cope with a missing entry.
        if (c.key) Storage::PendingLevelKey.SetValue(true);
        // Returns true for the negative row as well: a pending entry was found and settled, even
        // though nothing was added.
        EXPECT_TRUE(Storage::PayPendingLevelPayout());
        // For 168 pending, the balance becomes 1168, while the second currency and the lifetime
        // total, both starting at 0, become 168.
        EXPECT_EQ(Storage::CurrencyMain(), 1000 + c.paid);
        EXPECT_EQ(Storage::CurrencySecond(), c.paid);
        EXPECT_EQ(Storage::PlayerGemsCollectedTotal.Value(), c.paid);
        EXPECT_EQ(Storage::Keys(), c.key ? 2 : 1);
        // The entries must be gone, not merely zeroed.
        EXPECT_FALSE(engine::Prefs::Store().HasKey("PendingLevelPayout"));
        EXPECT_FALSE(engine::Prefs::Store().HasKey("PendingLevelKey"));
        // With the marks removed, a second call finds nothing to settle, returns false and leaves
        // the balance alone.
        EXPECT_FALSE(Storage::PayPendingLevelPayout()) << "paid once";
        EXPECT_EQ(Storage::CurrencyMain(), 1000 + c.paid);
    }
}

} // namespace storage_pending_tests
