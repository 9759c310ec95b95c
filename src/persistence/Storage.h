#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/Hook.h"
#include "persistence/Property.h"
#include "persistence/Skin.h"

namespace game {

// The saved game: one property per stored value, the currency accessors with their
// change hooks, the A/B flags and the skin families. The keys, types and defaults
// are the save file's format: changing one loses players' progress.
class Storage {
public:
    static constexpr int kBalloonSkinCount = 9;

    // Every stored number has the range its meaning allows: a hand-edited or damaged
    // save reads clamped into it, so no price, speed or screen downstream meets a value
    // the game could never have written.
    //
    // A million won levels is years of play without a pause; holding the count below
    // it keeps "LevelTotal + 1" and the level arithmetic built on it far from overflow
    // whatever a save holds.
    static constexpr int kMaxLevelTotal = 1'000'000;
    // Gems: far beyond any player's earnings, and small enough that a level's earnings
    // times any multiplier stay inside 64 bits.
    static constexpr std::int64_t kMaxGems = 999'999'999'999'999;
    // Keys are spent three to a chest round; a thousand is a generous pocket.
    static constexpr int kMaxKeys = 999;
    // An upgrade level past this buys nothing more: prices stay positive and the
    // runner's speed and the balloon's size stay where a level still plays.
    static constexpr int kMaxUpgradeLevel = 999;
    static constexpr int kGiftProgressRequired = 100;
    static constexpr int kWorldProgressRequired = 100;
    static constexpr int kMaxBalloonProgress = 250; // the largest GetRequiredBalloonProgress
    // Places on the world board: the default start is the 213,452nd.
    static constexpr int kMaxRankingsPosition = 10'000'000;
    static constexpr int kMaxSkyFinishScore = 1'000'000;
    // The rankings' name field takes this many characters.
    static constexpr std::size_t kMaxNicknameLength = 16;

    // Progress, currencies and counters.
    static inline IntProperty LevelTotal{"level_total", 0, 0, kMaxLevelTotal};
    static inline IntProperty LevelAttempts{"level_attempts", 0, 0, std::numeric_limits<int>::max()};
    static inline LongProperty PlayerGemsCollectedTotal{"PlayerGemsCollectedTotal", 0, 0, kMaxGems};
    static inline IntProperty IncrementalBalloons{"incremental_balloons", 0, 0, kMaxUpgradeLevel};
    static inline IntProperty PassiveIncomeTotal{"PassiveIncomeTotal", 0, 0, kMaxUpgradeLevel};
    static inline IntProperty GiftProgress{"GiftProgress", 0, 0, kGiftProgressRequired};
    static inline IntProperty NextBalloonProgress{"NextBalloonProgress", 0, 0, kMaxBalloonProgress};
    static inline IntProperty NextBalloonIndexToUnlock{"NextBalloonIndexToUnlock", 5, 1, kBalloonSkinCount - 1};
    static inline IntProperty UnlockedBalloonsSkins{"UnlockedBalloonsSkins", 0, 0, kBalloonSkinCount - 1};
    static inline IntProperty RandomBalloonColorIndex{"RandomBalloonColorIndex", -1, -1, 99};
    static inline IntProperty ABProgressionProgress{"ABProgressionProgress", 0, 0, kWorldProgressRequired};
    static inline IntProperty WorldRankingsPosition{"WorldRankingsPosition", 213452, 1, kMaxRankingsPosition};
    static inline StringProperty PlayerNickname{"PlayerNickname", "YOU", kMaxNicknameLength};
    static inline IntProperty SkyFinishBestScore{"SkyFinishBestScore", 50, 0, kMaxSkyFinishScore};
    static inline DateTimeProperty PreviousExtraGemsUsedTime{"PreviousExtraGemsUsedTime", DateTime()};
    static inline BoolProperty AutoEquipSkins{"AutoEquipCachedValue", true};
    // The won level's base earnings, stored at the win and cleared by the step that
    // pays them: a run that ends on the won screen is paid at the next start.
    static inline LongProperty PendingLevelPayout{"PendingLevelPayout", 0};
    // The won level's key, stored at the win the same way, banked when the won
    // screen closes (or at the next start).
    static inline BoolProperty PendingLevelKey{"PendingLevelKey", false};
    // A chest round on file from the moment the banked keys are turned into it: the
    // chests it may still open, and whether its extra keys were already given. A
    // round left open when the game closes is offered again at the next start.
    static inline IntProperty ChestRoundOpeningsLeft{"ChestRoundOpeningsLeft", 0, 0, 3};
    static inline BoolProperty ChestRoundExtraKeysUsed{"ChestRoundExtraKeysUsed", false};

    // Settings.
    static inline BoolProperty SoundEnabled{"sound_enabled", true};
    static inline BoolProperty VibrationEnabled{"vibration_enabled", true};

    // Stored A/B flags, read at each use; nothing in the game writes them.
    static inline BoolProperty AB_50_NewLevelWin{"AB_50_NewLevelWin_approved", true};
    static inline BoolProperty AB_52_SkyFinish{"AB_52_SkyFinish_approved", true};
    static inline BoolProperty AB_34_NewLevels{"AB_34_NewLevels_approved", true};
    static inline BoolProperty AB_34_NewHouseProgression{"AB_34_NewHouseProgression_approved", true};
    static inline BoolProperty ABTestingBalloonTypes{"ABTestingBalloonTypes_removed", false};
    static inline BoolProperty ABTestingIncremental{"ABTestingIncrementalNew", true};
    static inline BoolProperty ABTestWoman{"ABTestWoman", false};

    // In-memory A/B flags. The start values are constants: the stored twins are not
    // read at start-up.
    static inline bool ABTestBigCached = true;
    static inline bool ABTestingRemoveHapticsCached = false;

    // A key is placed on levels where LevelTotal >= 1 and (LevelTotal + 1) is a multiple of this.
    static constexpr int KEYS_LEVEL_FREQUENCY = 2;

    static inline Skin SkinHelmet{SkinType::PLAYER_HELMET, 18};
    static inline Skin SkinBalloon{SkinType::BALLOON, kBalloonSkinCount};
    static inline const std::array<Skin*, 2> AllSkins{&SkinHelmet, &SkinBalloon};

    // Hooks, raised after the new value is stored, on every write (changed or not).
    static inline engine::Hook<> OnCurrencyMainChanged;
    static inline engine::Hook<> OnCurrencySecondChanged; // raised by SetKeys: keys show as the second currency
    static inline engine::Hook<> OnGemsChanged;           // raised by SetCurrencySecond
    static inline engine::Hook<> OnABTestBigChanged;

    // Runs `writes` as one step on file: the charge and what it buys, or a reward
    // and the mark that it was paid, are saved together or not at all.
    static void OneStep(const std::function<void()>& writes) { engine::Prefs::Store().Atomically(writes); }
    // Pays a pending level payout (and banks a pending key) left by a run that ended
    // on the won screen, once, at multiplier 1. True when there was one.
    static bool PayPendingLevelPayout();

    static std::int64_t CurrencyMain() { return _CurrencyMain.Value(); }
    static void SetCurrencyMain(std::int64_t value);
    static std::int64_t CurrencySecond() { return _CurrencySecond.Value(); }
    static void SetCurrencySecond(std::int64_t value);
    static int Keys() { return _Keys.Value(); }
    static void SetKeys(int value);

    static bool ABTestBig() { return _ABTestBig.Value(); }
    // Stores the twin, sets ABTestBigCached, raises OnABTestBigChanged; a handler's
    // exception is caught and dropped so one bad listener cannot stop the switch.
    static void SetABTestBig(bool value);
    static bool ABTestingRemoveHaptics() { return _ABTestingRemoveHaptics.Value(); }
    static void SetABTestingRemoveHaptics(bool value);

    // Balloon family for BALLOON, helmets for anything else.
    static Skin& FindSkinByType(SkinType type);
    // Sprite names of the family's icons from the configuration asset.
    static const std::vector<std::string>& FindSkinSpritesByType(SkinType type);
    static std::optional<Skin::SkinResult> GetRandomSkinToUnlock(SkinType type);
    // Callers ask only while some balloon look is still locked; if none is (and one
    // has been unlocked) it answers the current target, NextBalloonIndexToUnlock.
    static int CalculateNewBalloonToUnlockIndex();
    static int GetRequiredBalloonProgress();

private:
    static inline LongProperty _CurrencyMain{"currency_main", 0, 0, kMaxGems};
    static inline LongProperty _CurrencySecond{"gems", 0, 0, kMaxGems};
    static inline IntProperty _Keys{"keys", 0, 0, kMaxKeys};
    static inline BoolProperty _ABTestBig{"ABTestBigNew", true};
    static inline BoolProperty _ABTestingRemoveHaptics{"ABTestingRemoveHaptics", false};
};

// Keys that a few classes read and write in the store directly.
namespace PrefKeys {
inline constexpr const char* PLAYER_MUSIC_ENABLED = "PLAYER_MUSIC_ENABLED";
inline constexpr const char* PLAYER_SOUND_ENABLED = "PLAYER_SOUND_ENABLED";
inline constexpr const char* DeveloperModeForcedByUserKey = "DeveloperModeForcedByUserKey";
inline constexpr const char* ResolutionAlreadyTimedOut = "ResolutionAlreadyTimedOut";
} // namespace PrefKeys

} // namespace game
