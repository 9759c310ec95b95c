/*
 * Treats the input as a series of writes to the preference store, then reads the saved game back
 * through Storage. Properties installs a new in-memory store, and Reader cuts the bytes into
 * records of key, value kind and value until none are left. ReadEverything then calls the getters,
 * so a value of the wrong type or an extreme one meets the code that has to interpret it.
 */
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzTargets.h"
#include "persistence/Storage.h"

namespace fuzz {
namespace {

// Every key the saved game reads, so the bytes land where the game will look.
constexpr std::array<std::string_view, 40> kKeys = {
    "level_total", "level_attempts", "PlayerGemsCollectedTotal", "incremental_balloons", "PassiveIncomeTotal",
    "GiftProgress", "NextBalloonProgress", "NextBalloonIndexToUnlock", "UnlockedBalloonsSkins",
    "RandomBalloonColorIndex", "ABProgressionProgress", "WorldRankingsPosition", "PlayerNickname",
    "SkyFinishBestScore", "PreviousExtraGemsUsedTime", "AutoEquipCachedValue", "sound_enabled", "vibration_enabled",
    "AB_50_NewLevelWin_approved", "AB_52_SkyFinish_approved", "AB_34_NewLevels_approved",
    "AB_34_NewHouseProgression_approved", "ABTestingBalloonTypes_removed", "ABTestingIncrementalNew", "ABTestWoman",
    "currency_main", "gems", "keys", "ABTestBigNew", "ABTestingRemoveHaptics", "PLAYER_MUSIC_ENABLED",
    "PLAYER_SOUND_ENABLED", "DeveloperModeForcedByUserKey", "ResolutionAlreadyTimedOut",
    "skin_unlocked_PLAYER_HELMET0", "skin_unlocked_PLAYER_HELMET17", "skin_unlocked_BALLOON0",
    "skin_unlocked_BALLOON8", "skin_selected_PLAYER_HELMET", "skin_selected_BALLOON",
};

// Reads what is left of the input a few bytes at a time; past the end reads zeros.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    // Never passes size: Byte stops there and Text clamps, so data + at stays within the input or
    // at its end.
    std::size_t at = 0;

    bool Done() const { return at >= size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    template <class T>
    T Raw() {
        // With three bytes left, an eight-byte value takes those three and then five zeros.
        std::array<std::uint8_t, sizeof(T)> bytes{};
        for (auto& b : bytes) b = Byte();
        T value;
        // Copied rather than cast, since the input may not be aligned for T. Any bit pattern comes
        // through, so a float may be NaN or infinite.
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }
    std::string_view Text(std::size_t n) {
        // Cut to what remains: asking for 200 with 5 left gives 5.
        n = std::min(n, size - std::min(at, size));
        std::string_view s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

template <class T>
std::uint64_t U(T v) {
    return static_cast<std::uint64_t>(v);
}

void ReadEverything() {
    using game::Storage;
    // Unsigned, so summing stored extremes wraps instead of overflowing.
    volatile std::uint64_t sink = 0;
    // The volatile sum keeps the optimizer from dropping reads whose results nothing else uses.
    sink = sink + U(Storage::LevelTotal.Get()) + U(Storage::LevelAttempts.Get()) + U(Storage::PlayerGemsCollectedTotal.Get());
    sink = sink + U(Storage::IncrementalBalloons.Get()) + U(Storage::PassiveIncomeTotal.Get()) + U(Storage::GiftProgress.Get());
    sink = sink + U(Storage::NextBalloonProgress.Get()) + U(Storage::NextBalloonIndexToUnlock.Get());
    sink = sink + U(Storage::UnlockedBalloonsSkins.Get()) + U(Storage::RandomBalloonColorIndex.Get());
    sink = sink + U(Storage::ABProgressionProgress.Get()) + U(Storage::WorldRankingsPosition.Get());
    sink = sink + U(static_cast<std::int64_t>(Storage::PlayerNickname.Get().size())) + U(Storage::SkyFinishBestScore.Get());
    sink = sink + U(static_cast<std::int64_t>(Storage::PreviousExtraGemsUsedTime.Get().Ticks() % 7));
    sink = sink + U(Storage::AutoEquipSkins.Get()) + U(Storage::SoundEnabled.Get()) + U(Storage::VibrationEnabled.Get());
    sink = sink + U(Storage::AB_50_NewLevelWin.Get()) + U(Storage::AB_52_SkyFinish.Get()) + U(Storage::AB_34_NewLevels.Get());
    sink = sink + U(Storage::AB_34_NewHouseProgression.Get()) + U(Storage::ABTestingBalloonTypes.Get());
    sink = sink + U(Storage::ABTestingIncremental.Get()) + U(Storage::ABTestWoman.Get());
    sink = sink + U(Storage::CurrencyMain()) + U(Storage::CurrencySecond()) + U(Storage::Keys()) + U(Storage::ABTestBig());
    sink = sink + U(Storage::ABTestingRemoveHaptics());
    for (game::Skin* skin : Storage::AllSkins) {
        sink = sink + U(skin->Selected()) + U(skin->AllSkinsUnlocked());
        for (int i = 0; i < skin->SkinCount(); ++i) sink = sink + skin->Unlocked.Get(i);
    }
    // The derived answers the screens ask for must hold whatever was stored.
    sink = sink + U(Storage::GetRequiredBalloonProgress());
    (void)sink;
}

} // namespace

int Properties(const std::uint8_t* data, std::size_t size) {
    // A new store per input keeps values written by an earlier run out of this one, so a failure
    // can repeat from its own bytes. The reference is taken afterwards because this call replaces
    // the store.
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    engine::PreferenceStore& store = engine::Prefs::Store();
    Reader in{data, size};
    while (!in.Done()) {
        // Bytes 52, 2, 3 and "Abc" give 52 % 40 = 12, PlayerNickname, then 2 % 3 = 2, a string of
        // length 3. Each pass takes at least one byte, so the loop ends; a lone last byte stores
        // integer 0 under its key.
        std::string_view key = kKeys[in.Byte() % kKeys.size()];
        switch (in.Byte() % 3) {
        case 0: store.SetInt64(key, in.Raw<std::int64_t>()); break;
        case 1: store.SetFloat(key, in.Raw<float>()); break;
        default: store.SetString(key, in.Text(in.Byte())); break;
        }
    }
    ReadEverything();
    return 0;
}

} // namespace fuzz
