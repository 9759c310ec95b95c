/*
 * Runs a round of opening chests with keys. Initialize deals a gem prize to every chest, may turn
 * one into a helmet look, and takes the number of openings from storage or starts with a full set.
 * A tap reaches OnChestButtonClicked, which saves the prize before it plays the effects and spends
 * the key. When KeysLeft reaches zero, BuyMoreKeysUsed decides whether the extra keys are offered
 * or the dialog closes; GrantExtraKeys refills the count and sets that flag, so the second time
 * the dialog closes.
 */
#include "screens/ChestsDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprites.h"
#include "persistence/Storage.h"
#include "screens/ChestButton.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "util/MathUtils.h"

namespace game {

using engine::Tweens;

namespace {

// The balance counts up with three heavy pulses under it.
constexpr int kCounterPulses = 3;
constexpr float kCounterPulseGap = 0.2f;
constexpr float kCounterPitch = 1.1f;
// The extra keys pop in one after another.
constexpr float kKeyPopGap = 0.3f;
constexpr float kKeyPopTime = 1.0f;
constexpr float kKeyPitchStep = 0.1f;

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

// The list is a function-local static, so it outlives each dialog and gathers results from all
// rounds of the run.
std::vector<ChestsDialog::Result>& ChestsDialog::Results() {
    static std::vector<Result> results;
    return results;
}

void ChestsDialog::Initialize() {
    if (diamondsCountText) diamondsCountText->text = std::to_string(Storage::CurrencyMain());

    chestButtons.clear();
    if (engine::Transform* parent = chestButtonsParent.Get())
        for (ChestButton* c : parent->GetObject()->GetComponentsInChildren<ChestButton>(true)) chestButtons.emplace_back(c);
    // Each chest gets a gem amount first, so the one picked for the look below also has one;
    // HasSkin is tested before GemsCount on opening, and that amount is then neither paid nor
    // recorded.
    for (const engine::Ref<ChestButton>& ref : chestButtons) {
        ChestButton* c = ref.Get();
        c->Initialize();
        c->HasSkin = false;
        c->GemsCount = GEMS_COUNTS[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(GEMS_COUNTS.size())))];
        if (c->gemsCountText) c->gemsCountText->text = std::to_string(c->GemsCount);
    }

    const std::optional<Skin::SkinResult> prize = Storage::GetRandomSkinToUnlock(SkinType::PLAYER_HELMET);
    if (prize && !chestButtons.empty()) {
        ChestButton* c = chestButtons[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(chestButtons.size())))].Get();
        c->HasSkin = true;
        c->skin = prize->skin;
        c->skinIdToUnlock = prize->id;
        // A look whose icon is not drawn keeps the template's picture.
        const std::vector<std::string>& icons = Storage::FindSkinSpritesByType(SkinType::PLAYER_HELMET);
        if (prize->id >= 0 && prize->id < static_cast<int>(icons.size())) {
            const std::string& icon = icons[static_cast<std::size_t>(prize->id)];
            const std::vector<std::string> known = engine::ui::Sprites::Names();
            if (std::find(known.begin(), known.end(), icon) != known.end() && skinImage) {
                skinImage->SetSprite(icon);
                skinImage->color = glm::vec4(1.0f); // the look's own colours, untinted
            }
        }
        // The chest copies whatever the panel ended up showing, so both show the same picture even
        // when the icon was not found.
        if (skinImage && c->skinImage) {
            c->skinImage->sprite = skinImage->sprite;
            c->skinImage->color = skinImage->color;
        }
        Show(skinPanel, true);
    } else {
        Show(skinPanel, false);
    }

    // A round on file (the one the opener made of the banked keys, or one a closed
    // game left open) says how many chests it may still open.
    const int stored = Storage::ChestRoundOpeningsLeft.Value();
    roundOnFile_ = stored > 0;
    // A stored 2 gives two keys and a stored 5 is cut to three. With nothing stored the round
    // still has three keys, but roundOnFile_ stays false and its openings are not written.
    KeysLeft = roundOnFile_ ? std::min(stored, kKeysPerRound) : kKeysPerRound;
    BuyMoreKeysUsed = roundOnFile_ && Storage::ChestRoundExtraKeysUsed.Value();
    SetKeyCount(KeysLeft);
    for (const engine::Ref<engine::Object>& b : {buyMoreKeysButton, buyMoreKeysNoThanksButton}) {
        if (!b) continue;
        b->SetActive(false);
        // Zero scale is the starting point for the pop in ShowBuyMoreKeysButtons, which only
        // animates up to 1.
        b->transform()->SetLocalScale(glm::vec3(0.0f));
    }
}

void ChestsDialog::InAnimationStarted() {
    BaseDialog::InAnimationStarted();
    AudioManager::Play(FxType::OPEN_CHEST_DIALOG, FxPlayMode::FRAME);
}

void ChestsDialog::SetKeyCount(int count) {
    // Out-of-range counts are clamped: -1 lights no key and 7 lights three.
    const int shown = std::min(std::max(count, 0), kKeysPerRound);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i]) keys[i]->SetActive(static_cast<int>(i) < shown);
}

void ChestsDialog::OnChestButtonClicked(ChestButton* button) {
    Show(button->glow, true);
    Show(button->wrapperClosed, false);

    // The prize and the opening it used are one step on file: a kill never keeps
    // an opening without its prize, nor pays a prize and leaves its opening.
    const std::int64_t before = Storage::CurrencyMain();
    // KeysLeft still includes the key being spent here. With 3 left, 2 is stored; with 1 left,
    // both entries are deleted, so no finished round stays on file. roundOnFile_ itself is left
    // true, which lets GrantExtraKeys put the round back on file.
    Storage::OneStep([&] {
        if (button->HasSkin) {
            Skin& skin = button->skin != nullptr ? *button->skin : Storage::SkinHelmet;
            skin.Unlocked[button->skinIdToUnlock] = true;
            skin.SetSelected(button->skinIdToUnlock);
        } else {
            Storage::SetCurrencyMain(SaturatingAdd(before, static_cast<std::int64_t>(button->GemsCount)));
        }
        if (!roundOnFile_) return;
        if (KeysLeft > 1) {
            Storage::ChestRoundOpeningsLeft.SetValue(KeysLeft - 1);
        } else {
            engine::Prefs::Store().DeleteKey(Storage::ChestRoundOpeningsLeft.propertyName);
            engine::Prefs::Store().DeleteKey(Storage::ChestRoundExtraKeysUsed.propertyName);
        }
    });
    if (button->HasSkin) {
        VibrationMgr::Vibrate(VibrationType::HeavyImpact);
        AudioManager::Play(FxType::CHEST_OPEN_BIGPRIZE, FxPlayMode::FRAME);
        Show(button->wrapperOpenedSkin, true);
        Results().push_back({0, button->skinIdToUnlock});
    } else {
        AudioManager::Play(FxType::CHEST_OPEN, FxPlayMode::FRAME);
        Show(button->wrapperOpenedGems, true);
        const std::int64_t after = Storage::CurrencyMain();
        if (UICoinsAnimation* burst = button->uiGemsAnimation.Get())
            burst->Animate(diamondsAnimationTarget.Get(), ChestButton::GemImagesFor(button->GemsCount), kGemBurstRadius);
        VibrationMgr::Vibrate(VibrationType::HeavyImpact);
        // The balance is already saved; the label keeps the old figure until the gems have had a
        // second to fly. Both ends of the count are captured now, so the delayed call does not
        // depend on what the balance is by then.
        Tweens::DelayedCall(kCounterDelay, [this, before, after] { StartBalanceCounter(before, after); }).SetTarget(this);
        Results().push_back({button->GemsCount, -1});
    }

    KeysLeft -= 1;
    SetKeyCount(KeysLeft);
    if (KeysLeft > 0) return;
    // The first time the keys run out, the dialog stays open for the offer. After the extra keys
    // are used too, it closes by itself a second later, leaving time to see the last prize.
    if (!BuyMoreKeysUsed) ShowBuyMoreKeysButtons();
    else Tweens::DelayedCall(kCloseDelay, [this] { Hide(false); }).SetTarget(this);
}

// Display and feedback only: it counts the label from one figure to the other and never touches
// the stored balance.
void ChestsDialog::StartBalanceCounter(std::int64_t from, std::int64_t to) {
    if (diamondsCountText)
        StartRoutine(MathUtils::MoneyCounter(
            from, to,
            [label = diamondsCountText](const std::string& text) {
                if (label) label->text = text;
            },
            kCounterTime, ""));
    StartRoutine(VibrationMgr::VibrateContinously(VibrationType::HeavyImpact, kCounterPulses, kCounterPulseGap, 0.0f));
    AudioManager::Play(FxType::MONEY_COUNTER, FxPlayMode::FRAME, 1.0f, kCounterPitch);
}

void ChestsDialog::ShowBuyMoreKeysButtons() {
    showButtonsSequence.Kill();
    showButtonsSequence = Tweens::NewSequence();
    showButtonsSequence.SetTarget(this).SetUpdate(true);
    const auto pop = [this](const engine::Ref<engine::Object>& b) {
        // The inner lambda takes its own copy of the reference, because it runs from the sequence
        // long after this function has returned.
        return [this, b] {
            if (!b) return;
            b->SetActive(true);
            Tweens::Scale(b->transform(), 1.0f, kOfferScaleTime).SetUpdate(true);
        };
    };
    showButtonsSequence.InsertCallback(kOfferButtonAt, pop(buyMoreKeysButton));
    // The decline button appears three seconds after the offer, at 3.5 against 0.5.
    showButtonsSequence.InsertCallback(kOfferDeclineAt, pop(buyMoreKeysNoThanksButton));
}

void ChestsDialog::BuyMoreKeysClicked() {
    // The callback holds a Ref instead of a bare pointer, since the dialog may be gone by the time
    // the video pays out.
    AdManager::ShowRV(RewardedAdType::BUY_MORE_CHEST_KEYS, [self = engine::Ref<ChestsDialog>(this)] {
        if (self) self->GrantExtraKeys();
    });
}

void ChestsDialog::GrantExtraKeys() {
    // A video bought before 3.5 seconds leaves the decline button's pop pending; without this kill
    // it would reappear after being hidden below.
    if (showButtonsSequence.IsActive() && showButtonsSequence.IsPlaying()) showButtonsSequence.Kill();
    BuyMoreKeysUsed = true;
    Show(buyMoreKeysButton, false);
    Show(buyMoreKeysNoThanksButton, false);
    // The watched video's three openings go on file before they show.
    if (roundOnFile_)
        Storage::OneStep([] {
            Storage::ChestRoundOpeningsLeft.SetValue(kKeysPerRound);
            Storage::ChestRoundExtraKeysUsed.SetValue(true);
        });
    KeysLeft = kKeysPerRound;
    SetKeyCount(kKeysPerRound);
    const int n = std::min(static_cast<int>(keys.size()), kKeysPerRound);
    for (int i = 0; i < n; ++i) {
        engine::Object* key = keys[static_cast<std::size_t>(i)].Get();
        if (key == nullptr) continue;
        const float at = static_cast<float>(i) * kKeyPopGap;
        // SetKeyCount has just switched the keys on, so each is shrunk to nothing until its own
        // delay is over.
        key->transform()->SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(key->transform(), 1.0f, kKeyPopTime).SetEase(engine::Ease::OutElastic).SetDelay(at).SetUpdate(true);
        const float pitch = 1.0f + kKeyPitchStep * static_cast<float>(i);
        // The sound follows its key's start by one gap and rises in pitch: the third key starts at
        // 0.6 seconds and sounds at 0.9 with pitch 1.2.
        Tweens::DelayedCall(at + kKeyPopGap, [pitch] { AudioManager::Play(FxType::COLLECT_COIN, FxPlayMode::FRAME, 1.0f, pitch); })
            .SetTarget(this);
    }
}

} // namespace game
