/*
 * Runs the shop: pages of look buttons, a roll that buys a random locked look, looks unlocked by
 * video, and a timed gem bonus. Initialize sets up the pages and then relies on
 * OnScrollPageChanged to set currentPage, which the price, the buy button and the roll all read.
 * Purchases are written to storage first and shown afterwards by tweens and callbacks, which hold
 * the dialog through a Ref because it may be gone when they fire. The static roll state outlives a
 * single dialog, so it also blocks a second roll from a reopened shop.
 */
#include "screens/ShopDialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "screens/PlayerShopPreviewPlatform.h"
#include "screens/ShopPage.h"
#include "screens/ShopSkinButton.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/UIMgr.h"
#include "util/MathUtils.h"
#include "util/TransformUtils.h"

namespace game {
namespace {

constexpr glm::vec4 kMoneyErrorColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kTabActive{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kTabInactive{0.12f, 0.16f, 0.34f, 0.85f};
constexpr int kGemImages = 40;
constexpr float kGemRadius = 400.0f;
constexpr float kGemBurstDelay = 0.1f;
constexpr float kCountUpDelay = 0.6f;
constexpr float kCountUpTime = 0.8f;
constexpr int kCountUpPulses = 4;
constexpr float kCountUpPulseGap = 0.2f;
constexpr float kWearTickVolume = 0.3f;

void WearBalloonColourReset() {
    // Set before the event is raised, so listeners that read the index already find -1.
    Storage::RandomBalloonColorIndex.SetValue(-1);
    GMgr::OnRandomBalloonColorPicked.Raise();
}

// A look for which HiddenUntilRevealed holds is counted as locked even if storage already has it
// unlocked. Video looks are not left out, so a roll can land on one.
std::vector<int> LockedLooks(const ShopPage& page) {
    std::vector<int> locked;
    for (const auto& b : page.buttons)
        if (b && (!b->IsUnlocked() || ShopDialog::HiddenUntilRevealed(b->skin, b->ButtonSkinIndex)))
            locked.push_back(b->ButtonSkinIndex);
    return locked;
}

// The roll's picks: uniform, but never the same button twice running while the
// page has another to show.
std::vector<int> RollPicks(const std::vector<int>& locked) {
    // The list must not be empty, since the draws index into it; UnlockSkinClicked checks that.
    // The last pick is the look that is won.
    std::vector<int> picks;
    const int n = static_cast<int>(locked.size());
    int previous = -1;
    for (int i = 0; i < ShopDialog::kRollTicks; ++i) {
        int pick = locked[static_cast<std::size_t>(engine::Random::Range(0, n))];
        // The limit ends the redraws when a single look is left and every draw gives the same
        // index.
        for (int k = 0; k < ShopDialog::kRepickLimit && pick == previous; ++k)
            pick = locked[static_cast<std::size_t>(engine::Random::Range(0, n))];
        picks.push_back(pick);
        previous = pick;
    }
    return picks;
}

} // namespace

// Does only the stored part of a balloon unlock, so the roll can run it inside its purchase step
// and leave the visible colour reset for the end.
void ShopDialog::RecordBalloonLookUnlocked(int index) {
    Storage::UnlockedBalloonsSkins.Increase(1);
    // Progress restarts only if the unlocked look was the one being worked towards. The caller has
    // already marked it unlocked, so AllSkinsUnlocked includes it, and no next look is sought when
    // none is left.
    if (index == Storage::NextBalloonIndexToUnlock.Value() && !Storage::SkinBalloon.AllSkinsUnlocked()) {
        Storage::NextBalloonProgress.SetValue(0);
        Storage::NextBalloonIndexToUnlock.SetValue(Storage::CalculateNewBalloonToUnlockIndex());
    }
}

// For unlocks that are worn at once. The roll calls the two halves separately, at the tap and at
// the reveal.
void ShopDialog::OnBalloonLookUnlocked(int index) {
    RecordBalloonLookUnlocked(index);
    WearBalloonColourReset();
}

std::int64_t ShopDialog::RollCost(const ShopPage& page) {
    return Storage::AB_34_NewLevels.Value() ? page.GetCostAB34() : static_cast<std::int64_t>(page.Cost);
}

// Without a current page the price is 0, so callers that spend must check the page themselves.
std::int64_t ShopDialog::GetCostOnCurrentPage() const {
    const ShopPage* page = currentPage.Get();
    return page != nullptr ? RollCost(*page) : 0;
}

ShopPage* ShopDialog::CurrentPage() const { return currentPage.Get(); }

// Finds the page by identity and gives -1 when it is not in the list. The index is part of the key
// that stores the page's purchase count.
int ShopDialog::CurrentPageIndex() const {
    for (std::size_t i = 0; i < shopPages.size(); ++i)
        if (shopPages[i].Get() == currentPage.Get()) return static_cast<int>(i);
    return -1;
}

void ShopDialog::Initialize() {
    for (std::size_t i = 0; i < shopPages.size(); ++i)
        if (ShopPage* page = shopPages[i].Get()) page->Initialize(static_cast<int>(i));
    for (const auto& page : shopPages)
        for (const auto& b : page->buttons) Show(b->adMark.Get(), b->isAdButton && !b->IsUnlocked());
    // Set before the first OnScrollPageChanged, which measures from it and so opens without a tick
    // sound.
    dialogInitTime = engine::Time::GameTime();
    if (engine::ui::HorizontalScrollSnap* p = pager.Get()) {
        p->onPageChanged.AddListener(this, &ShopDialog::OnScrollPageChanged);
        // Called by hand for the starting page, so the title, price, tabs and stage are filled in
        // before any scroll.
        OnScrollPageChanged(p->CurrentPage());
    } else {
        OnScrollPageChanged(0);
    }
    RefreshButtons();
    Show(extraGemsButton.Get(), ExtraGemsWaitedSeconds() > kExtraGemsCooldownSeconds);
}

void ShopDialog::OnScrollPageChanged(int screen) {
    // Also keeps the clamp below valid: with no pages its upper bound would be -1, under the lower
    // one.
    if (shopPages.empty()) return;
    if (engine::Time::GameTime() - dialogInitTime > kNoTickAfterOpening) AudioManager::Play(FxType::SHOP_TICK, FxPlayMode::FRAME);
    // Out-of-range screens go to the nearest page: with 3 pages, 7 becomes 2.
    screen = std::clamp(screen, 0, static_cast<int>(shopPages.size()) - 1);
    // Must come before RefreshBuyButton, which ignores its argument and reads currentPage.
    currentPage = shopPages[static_cast<std::size_t>(screen)];
    if (title && currentPage) title->text = currentPage->PageName;
    RefreshBuyButton(screen);
    for (std::size_t i = 0; i < pageTabs.size(); ++i)
        if (engine::ui::Image* tab = pageTabs[i].Get()) tab->color = static_cast<int>(i) == screen ? kTabActive : kTabInactive;

    PlayerShopPreviewPlatform* stage = PlayerShopPreviewPlatform::Instance();
    if (stage == nullptr) return;
    // A balloon page films the balloon whatever the stored flag says: the dancer
    // does not carry one.
    const bool balloonPage = currentPage && currentPage->skinType == SkinType::BALLOON;
    if ((Storage::ABTestingBalloonTypes.Value() && screen == 0) || balloonPage) {
        stage->EnableBalloon();
        if (SkinPreview_ActiveInactive* preview = stage->skinPreviewActiveInactiveBalloon.Get())
            preview->ForceDisplaySkin(Storage::SkinBalloon.Selected());
    } else {
        stage->EnableHelmet();
    }
}

void ShopDialog::RefreshBuyButton(int /*screen*/) {
    const ShopPage* page = currentPage.Get();
    if (page == nullptr) return;
    Show(unlockButton.Get(), !LockedLooks(*page).empty());
    const std::int64_t price = GetCostOnCurrentPage();
    if (ColorButton* color = unlockButtonColor.Get()) {
        color->SetText(std::to_string(price));
        // An unaffordable price changes only the look of the button here; UnlockSkinClicked checks
        // the balance again and answers with the red flash.
        color->ToggleActive(Storage::CurrencyMain() >= price);
    }
}

// Also clears every roll frame, so calling it during a roll removes the highlight until the next
// tick.
void ShopDialog::RefreshButtons() {
    for (const auto& page : shopPages)
        for (const auto& b : page->buttons) {
            b->Refresh();
            b->SetRollFrame(false);
        }
    RefreshCoins();
}

void ShopDialog::RefreshCoins() {
    if (coinsText) coinsText->text = std::to_string(Storage::CurrencyMain());
}

void ShopDialog::FadeMoneyError() {
    engine::ui::Text* label = coinsText.Get();
    if (label == nullptr) return;
    // Repeated taps restart the flash instead of stacking it. This finds the old sequence because
    // the label is set as its target below.
    engine::Tweens::Kill(label);
    engine::Tweens::NewSequence()
        .Append(engine::ui::UITweens::Color(label, kMoneyErrorColor, kMoneyErrorTime))
        .Append(engine::ui::UITweens::Color(label, glm::vec4(1.0f), kMoneyErrorTime))
        .SetTarget(label);
}

void ShopDialog::SelectRollButton(int index) { SelectRollButton(currentPage.Get(), index); }

// Frames the matching button and clears the others; an index that is not on the page clears them
// all.
void ShopDialog::SelectRollButton(ShopPage* page, int index) {
    if (page == nullptr) return;
    for (const auto& b : page->buttons) b->SetRollFrame(b->ButtonSkinIndex == index);
}

// An unlocked look is worn at once, a locked video look starts an ad, and any other locked look
// does nothing.
void ShopDialog::OnSkinButtonClicked(ShopSkinButton* button) {
    if (button == nullptr || button->skin == nullptr) return;
    Skin* skin = button->skin;
    const int index = button->ButtonSkinIndex;
    if (button->IsUnlocked()) {
        skin->SetSelected(index);
        if (skin->Type() == SkinType::BALLOON) WearBalloonColourReset();
        AudioManager::Play(FxType::SHOP_TICK, FxPlayMode::FRAME, kWearTickVolume, 1.0f);
        RefreshButtons();
        return;
    }
    // Locked looks that are no video looks are won by rolling.
    if (!button->isAdButton) return;
    // The reward may arrive after the shop has closed. The unlock is stored regardless, and only
    // the refreshes need the dialog.
    AdManager::ShowRV(RewardedAdType::SHOP_UNLOCK_SKIN,
                      [self = engine::Ref<ShopDialog>(this), mark = button->adMark, skin, index] {
                          Storage::OneStep([&] {
                              skin->Unlocked.Set(index, true);
                              skin->SetSelected(index);
                              if (skin->Type() == SkinType::BALLOON) OnBalloonLookUnlocked(index);
                          });
                          // LiftAdMarks has moved the mark from its button to the page, so it is
                          // hidden through its own reference.
                          Show(mark.Get(), false);
                          if (self) self->RefreshButtons();
                          VibrationMgr::Vibrate(VibrationType::HeavyImpact);
                          AudioManager::Play(FxType::SHOP_WIN, FxPlayMode::FRAME);
                          if (self) self->RefreshBuyButton(self->CurrentPageIndex());
                      });
}

void ShopDialog::UnlockSkinClicked() {
    ShopPage* page = currentPage.Get();
    if (page == nullptr) return;
    // One roll at a time, whichever shop started it: a second one would be charged
    // the price the first one paid and could land on the look the first one bought.
    if (RollUnderWay()) return;
    const std::vector<int> locked = LockedLooks(*page);
    // RollPicks needs at least one look to draw from.
    if (locked.empty()) return;
    const std::int64_t price = GetCostOnCurrentPage();
    // A balance equal to the price is enough; with 100 gems and a price of 150 the label flashes
    // and nothing is charged.
    if (Storage::CurrencyMain() < price) {
        FadeMoneyError();
        return;
    }
    if (unlockButtonBase) unlockButtonBase->SetButtonEnabled(false);

    // The purchase is decided and stored at the tap, in one step: the charge, the
    // look and the page's count. The roll that follows only shows it, so a kill
    // at any moment of the roll leaves the gems and the look together on file.
    const std::vector<int> picks = RollPicks(locked);
    Skin* skin = page->skin;
    const int pageIndex = CurrentPageIndex();
    // The stored look is the final pick, so the frame comes to rest on what was actually bought.
    const int won = picks.back();
    Storage::OneStep([&] {
        Storage::SetCurrencyMain(Storage::CurrencyMain() - price);
        skin->Unlocked.Set(won, true);
        if (skin->Type() == SkinType::BALLOON) RecordBalloonLookUnlocked(won);
        // A temporary property on the page's key is enough to raise the stored count, as the value
        // lives in storage and not in this object.
        IntProperty(ShopPage::BoughtSkinsKey(pageIndex), 0, 0, ShopPage::kMaxBoughtSkins).Increase(1);
    });
    // Held until the grant callback clears them.
    rollSkin_ = skin;
    rollWon_ = won;

    // The roll belongs to the purchase, not to the screen: it ends even when the
    // shop closes mid-way; only what it shows needs the shop.
    const engine::Ref<ShopDialog> self(this);
    // Keeps the frames on the page where the roll began, even if the player scrolls to another.
    const engine::Ref<ShopPage> rolledPage(page);
    engine::Sequence roll = engine::Tweens::NewSequence();
    for (int i = 0; i < kRollTicks; ++i)
        roll.InsertCallback(TickTime(i), [self, rolledPage, pick = picks[static_cast<std::size_t>(i)]] {
            if (self) self->SelectRollButton(rolledPage.Get(), pick);
            VibrationMgr::Vibrate(VibrationType::HeavyImpact);
            AudioManager::Play(FxType::SHOP_TICK, FxPlayMode::FRAME);
        });
    // Runs kRollEnableDelay after the last tick, as an entry of its own, separate from the reveal
    // at GrantTime.
    roll.InsertCallback(TickTime(kRollTicks - 1) + kRollEnableDelay, [self] {
        if (self && self->unlockButtonBase) self->unlockButtonBase->SetButtonEnabled(true);
    });
    roll.InsertCallback(GrantTime(), [self, skin, won] {
        // What was bought at the tap is shown now, and worn.
        rollSkin_ = nullptr;
        // Both are cleared before the look is worn and the buttons refreshed, so none of that sees
        // a pending win.
        rollWon_ = -1;
        skin->SetSelected(won);
        if (skin->Type() == SkinType::BALLOON) WearBalloonColourReset();
        if (self) self->RefreshButtons();
        VibrationMgr::Vibrate(VibrationType::HeavyImpact);
        AudioManager::Play(FxType::SHOP_WIN, FxPlayMode::FRAME);
        if (self) self->RefreshBuyButton(self->CurrentPageIndex());
    });
    // The target is the shared roll object and not the dialog, so killing the dialog's tweens
    // leaves the roll running to its reveal.
    roll.SetTarget(&RollTarget());
}

void ShopDialog::ContinueClicked() { Hide(false); }

void ShopDialog::GoToPage(int page) {
    if (engine::ui::HorizontalScrollSnap* p = pager.Get()) p->GoToScreen(page);
}

// Not a plain getter: a stamp two hours ahead gives -7200, so the current time is stored and 0
// returned.
double ShopDialog::ExtraGemsWaitedSeconds() {
    const DateTime now = LocalNow();
    const double waited = now.SecondsSince(Storage::PreviousExtraGemsUsedTime.Value());
    if (waited >= 0.0) return waited;
    // A stamp in the future (a clock set back, a damaged save) counts as taken now and
    // is stored so: the cooldown then runs from here instead of until that date.
    Storage::PreviousExtraGemsUsedTime.SetValue(now);
    return 0.0;
}

// Unlike a look unlock, this reward is granted only if the shop still exists when the video ends.
void ShopDialog::GetExtraGemsClicked() {
    AdManager::ShowRV(RewardedAdType::SHOP_EXTRA_GEMS, [self = engine::Ref<ShopDialog>(this)] {
        if (self) self->GrantExtraGems();
    });
}

void ShopDialog::GrantExtraGems() {
    AudioManager::Play(FxType::DOUBLE_COINS, FxPlayMode::FRAME);
    const std::int64_t before = Storage::CurrencyMain();
    // Saturating first and then capping keeps the sum from overflowing and the balance within
    // kMaxGems.
    const std::int64_t after = std::min(SaturatingAdd(before, std::int64_t{kExtraGems}), Storage::kMaxGems);
    // The gems and the time stamp that stops a second claim go on file together.
    Storage::OneStep([&] {
        Storage::SetCurrencyMain(after);
        Storage::PreviousExtraGemsUsedTime.SetValue(LocalNow());
    });
    // Updates the price button only. The coin label keeps the old figure until the count-up below
    // starts.
    RefreshBuyButton(CurrentPageIndex());
    Show(extraGemsButton.Get(), false);

    const engine::Ref<ShopDialog> self(this);
    engine::Tweens::DelayedCall(kGemBurstDelay, [self] {
        if (self && self->uiGemsAnimation)
            self->uiGemsAnimation->Animate(self->uiGemsAnimationTarget.Get(), kGemImages, kGemRadius);
    }, false).SetTarget(this);
    engine::Tweens::DelayedCall(kCountUpDelay, [self, before, after] {
        if (!self) return;
        // Four pulses 0.2 s apart fill the 0.8 s of the count-up, so a change to one of these
        // constants should be matched in the others.
        self->StartRoutine(VibrationMgr::VibrateContinously(VibrationType::MediumImpact, kCountUpPulses, kCountUpPulseGap, 0.0f));
        // Counts between the two saved values and not from the live balance, which already
        // includes the gems.
        self->StartRoutine(MathUtils::MoneyCounter(before, after, [label = self->coinsText](const std::string& text) {
            if (label) label->text = text;
        }, kCountUpTime, ""));
    }, false).SetTarget(this);
}

void ShopDialog::OnShow() {
    // The main screen's buttons would float over the stage, which shows through the
    // shop: they step aside while it is up.
    if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->beforeBattleUI && ui->beforeBattleUI->ActiveSelf()) {
        // Remembered only if it was active, so closing the shop does not switch on a HUD that
        // something else had hidden.
        hiddenHud_ = ui->beforeBattleUI;
        hiddenHud_->SetActive(false);
    }
}

void ShopDialog::InAnimationStarted() {
    BaseDialog::InAnimationStarted();
    StartRoutine(LiftAdMarks());
}

engine::Routine ShopDialog::LiftAdMarks() {
    co_await engine::EndOfFrame();
    // Above every button of the page, not just its own, where it keeps its place.
    for (const auto& page : shopPages)
        for (const auto& b : page->buttons)
            if (engine::Object* mark = b->adMark.Get()) mark->transform()->SetParent(page->transform(), true);
}

void ShopDialog::InAnimationEnded() {
    BaseDialog::InAnimationEnded();
    // Waits until the opening animation is over, so the scroll to the requested page starts from a
    // settled dialog.
    GoToPage(TargetStartingPage);
}

void ShopDialog::OutAnimationEnded() {
    BaseDialog::OutAnimationEnded();
    if (PlayerShopPreviewPlatform* stage = PlayerShopPreviewPlatform::Instance()) stage->DisableCamera();
    RestoreHud();
}

// Dropping the reference makes a second call harmless, as both the closing animation and OnDestroy
// come here.
void ShopDialog::RestoreHud() {
    if (hiddenHud_) hiddenHud_->SetActive(true);
    hiddenHud_.Reset();
}

// Covers a dialog destroyed before its closing animation ended, which would otherwise leave the
// HUD hidden.
void ShopDialog::OnDestroy() {
    RestoreHud();
    BaseDialog::OnDestroy();
}

// Finds the dialog through the parents, so a tab placed outside a shop does nothing.
void ShopPageTab::OnClick() {
    if (ShopDialog* dialog = GetComponentInParent<ShopDialog>()) dialog->GoToPage(page);
}

} // namespace game
