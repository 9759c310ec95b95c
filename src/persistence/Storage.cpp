/*
 * Writes the saved currencies and A/B flags and picks the next look to offer. Each currency setter
 * stores a clamped value and then raises its hook, so a listener that reads the balance back gets
 * the new one. The pending payout goes through those setters inside one store step, which also
 * removes the marks that made it due.
 */
#include "persistence/Storage.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "persistence/Const.h"

namespace game {

// The setters hold the currencies to their ranges, so no sum or charge anywhere can
// store a negative balance or one past what the property reads back.
void Storage::SetCurrencyMain(std::int64_t value) {
    _CurrencyMain.SetValue(std::clamp(value, std::int64_t{0}, kMaxGems));
    OnCurrencyMainChanged.Raise();
}

void Storage::SetCurrencySecond(std::int64_t value) {
    _CurrencySecond.SetValue(std::clamp(value, std::int64_t{0}, kMaxGems));
    OnGemsChanged.Raise();
}

void Storage::SetKeys(int value) {
    _Keys.SetValue(std::clamp(value, 0, kMaxKeys));
    OnCurrencySecondChanged.Raise();
}

bool Storage::PayPendingLevelPayout() {
    engine::PreferenceStore& store = engine::Prefs::Store();
    const bool gems = store.HasKey(PendingLevelPayout.propertyName);
    const bool key = store.HasKey(PendingLevelKey.propertyName);
    // The keys' presence marks a debt, not their values: a stored payout of 0 is still cleared and
    // returns true.
    if (!gems && !key) return false;
    // Never a negative payout, whatever the file says: a pending payout only adds.
    const std::int64_t t = std::max<std::int64_t>(0, PendingLevelPayout.Value());
    OneStep([&] {
        // With 40 pending, gems, the main currency and the collected total each grow by 40, short
        // of their limits. Deleting the key in the same step keeps a later start from paying
        // again.
        if (gems) {
            SetCurrencySecond(SaturatingAdd(CurrencySecond(), t));
            PlayerGemsCollectedTotal.Increase(t);
            SetCurrencyMain(SaturatingAdd(CurrencyMain(), t));
            store.DeleteKey(PendingLevelPayout.propertyName);
        }
        if (key) {
            if (PendingLevelKey.Value()) SetKeys(SaturatingAdd(Keys(), 1));
            store.DeleteKey(PendingLevelKey.propertyName);
        }
    });
    return true;
}

void Storage::SetABTestBig(bool value) {
    _ABTestBig.SetValue(value);
    // Set before the hook is raised, because PlayerController's handler reads the cached flag.
    ABTestBigCached = value;
    try {
        OnABTestBigChanged.Raise();
    } catch (...) {
        // Dropped on purpose: the flag is switched whatever a listener does.
    }
}

void Storage::SetABTestingRemoveHaptics(bool value) {
    _ABTestingRemoveHaptics.SetValue(value);
    ABTestingRemoveHapticsCached = value;
}

Skin& Storage::FindSkinByType(SkinType type) { return type == SkinType::BALLOON ? SkinBalloon : SkinHelmet; }

const std::vector<std::string>& Storage::FindSkinSpritesByType(SkinType type) {
    const Const::SpritesRecord& sprites = Const::Sprites();
    return type == SkinType::BALLOON ? sprites.skinsBalloon : sprites.skinsHelmet;
}

std::optional<Skin::SkinResult> Storage::GetRandomSkinToUnlock(SkinType type) {
    std::vector<Skin::SkinResult> found;
    for (Skin* skin : AllSkins) {
        if (skin->Type() != type) continue;
        if (auto result = skin->GetRandomSkinToUnlock()) found.push_back(*result);
    }
    if (found.empty()) return std::nullopt;
    // Each matching family puts in one locked look, so this draws between families, not between
    // looks.
    return found[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(found.size())))];
}

int Storage::CalculateNewBalloonToUnlockIndex() {
    // The first balloon is fixed; random draws start once one has been unlocked.
    if (UnlockedBalloonsSkins.Value() == 0) return 6;
    if (auto result = SkinBalloon.GetRandomSkinToUnlock()) return result->id;
    return NextBalloonIndexToUnlock.Value();
}

// No answer may exceed kMaxBalloonProgress, or NextBalloonProgress, which is clamped to it, could
// never reach the requirement.
int Storage::GetRequiredBalloonProgress() {
    switch (UnlockedBalloonsSkins.Value()) {
    case 0: return 100;
    case 1: return 150;
    case 2: return 200;
    default: return 250;
    }
}

} // namespace game
