// The level-completed dialog after the rankings: the balloon and gift pages, the world
// progress and the closing that loads the next level.
#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/UITweens.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "screens/ProgressionRender.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "ui/ScaleShakeAnimation.h"
#include "util/Logs.h"
#include "util/PlatformUtils.h"

namespace game {

using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Tweens;
using engine::ui::UITweens;

namespace {

constexpr int kGiftRequired = Storage::kGiftProgressRequired;
constexpr int kWorldRequired = Storage::kWorldProgressRequired;
// A bar never looks emptier than a tenth, so even a fresh start shows some colour.
float BarValue(int value, int required) {
    // Maps 0..required onto 0.1..1.0: half the requirement gives 0.5 * 0.9 + 0.1 = 0.55, and a
    // full count gives 1. The division needs a requirement other than zero.
    return static_cast<float>(value) / static_cast<float>(required) * 0.9f + 0.1f;
}
constexpr glm::vec4 kNewWorldGlow{0.9254902f, 0.827451f, 0.3019608f, 1.0f};
constexpr float kDeclineAlpha = 0.7f;

// A reference with no object behind it is skipped, so a page may lack a widget without each caller
// testing for it. SetLabel and SetSlider follow the same rule.
void SetShown(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}

void SetLabel(const Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

void SetSlider(const Ref<engine::ui::Slider>& slider, float v) {
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(v);
}

// Shown and grown from nothing.
void PopIn(const Ref<Object>& o, float delay, float duration, engine::Ease ease = engine::Ease::OutQuad) {
    Object* obj = o.Get();
    if (obj == nullptr) return;
    obj->SetActive(true);
    Transform* t = obj->transform();
    // Zeroed now rather than when the tween starts: the object is already active, and this keeps
    // it invisible through the delay.
    t->SetLocalScale({0, 0, 0});
    Tweens::Scale(t, 1.0f, duration).SetDelay(delay).SetEase(ease);
}

std::string Percent(int value) { return std::to_string(value) + "%"; }
std::string OutOf(int value, int required) { return std::to_string(value) + " / " + std::to_string(required); }

} // namespace

// ---- Rules --------------------------------------------------------------------------

int LevelCompletedDialog_Full::GiftProgressStep(int levelTotal, bool editor, bool fromAd) {
    // Early levels fill the bar twice as fast. Level 5 gives 20, or 40 after a video; level 25
    // gives 10, or 20 after a video.
    int step = levelTotal < 20 ? 20 : 10;
    if (editor) step = 20;
    return fromAd ? step * 2 : step;
}

// Keeps the amount to draw apart from the amount to save, so the bar can be seen reaching its end
// while storage already starts the next world at 0. If the requirement were 100, progress 90 with
// a roll of 20 on level 7 would give added 10, shown 100 and stored 0.
LevelCompletedDialog_Full::WorldStep LevelCompletedDialog_Full::StepWorldProgress(int p, int roll, int levelTotal) {
    // The stored progress reads within 0..kWorldRequired; held there for any caller too.
    p = std::clamp(p, 0, kWorldRequired);
    // A negative roll counts as nothing, so the bar cannot move backwards.
    int a = std::max(roll, 0);
    // The saturating sum keeps a huge roll from wrapping round to a negative number and slipping
    // past this test. What is added is cut to the room left.
    if (SaturatingAdd(p, a) > kWorldRequired) a = kWorldRequired - p;
    // Every fifth level completes its world, however far the bar had come.
    if (levelTotal % 5 == 0) a = kWorldRequired - p;
    WorldStep step;
    step.added = a;
    step.shown = std::min(kWorldRequired, p + a);
    step.stored = p + a >= kWorldRequired ? 0 : step.shown;
    return step;
}

// ---- Gift and balloon progress ------------------------------------------------------

void LevelCompletedDialog_Full::InitializeGiftProgress(bool fromAd) {
    giftProgressEnabled_ = true;
    // Read before the new value is stored below. A later call after a video therefore starts where
    // the first one ended: below the requirement, 30 on level 30 becomes 40, and the video then
    // adds 20 to make 60.
    startingProgressGift_ = Storage::GiftProgress.Value();
    progressToAddGift_ = GiftProgressStep(Storage::LevelTotal.Value(), PlatformUtils::IsEditorPlatform(), fromAd);
    giftRequiredProgress_ = kGiftRequired;
    targetProgressGift_ = SaturatingAdd(startingProgressGift_, progressToAddGift_);
    if (targetProgressGift_ >= kGiftRequired) {
        targetProgressGift_ = kGiftRequired;
        skinUnlocked_ = true;
        unlockedSkinResult_ = Storage::GetRandomSkinToUnlock(SkinType::PLAYER_HELMET);
        // An empty result means there is no helmet to reveal, so the unlock is taken back and
        // ContinuePhase2Clicked will simply close the dialog.
        if (!unlockedSkinResult_) skinUnlocked_ = false;
    }
    // Stored before anything is animated, so tapping past the page does not lose the gain. The cap
    // matches the one on the target above.
    Storage::GiftProgress.Set(std::min(kGiftRequired, SaturatingAdd(Storage::GiftProgress.Value(), progressToAddGift_)));

    // The widgets still show the old progress although the new one is stored; AnimateGiftSlider
    // later carries them to the target.
    const float shown = static_cast<float>(startingProgressGift_) / 100.0f;
    SetSlider(newSkinProgressSlider, shown);
    SetLabel(newSkinProgressValueText, Percent(static_cast<int>(shown * 100.0f)));

    // A full bar starts afresh whether or not the helmet is then taken.
    if (skinUnlocked_ && !Storage::SkinHelmet.AllSkinsUnlocked()) Storage::GiftProgress.Set(0);

    Record& r = LastRecord();
    r.giftEnabled = true;
    r.giftStart = startingProgressGift_;
    r.giftTarget = targetProgressGift_;
    r.giftStored = Storage::GiftProgress.Value();
    r.giftSkinUnlocked = skinUnlocked_;
    r.giftSkinId = unlockedSkinResult_ ? unlockedSkinResult_->id : -1;
}

void LevelCompletedDialog_Full::InitializeBalloonProgress(bool fromAd) {
    // Taken before the index in storage moves on further down. ShowPhase2 previews this balloon,
    // the one the bar was filling for, and not its successor.
    nextBalloonIndexToUnlockCached_ = Storage::NextBalloonIndexToUnlock.Value();
    skinUnlockedBalloons_ = false;
    if (engine::ui::Slider* s = balloonsProgressSlider.Get()) {
        // Throb loops without end and would keep rescaling the bar, so its tweens are stopped
        // before the scale is put back to 1.
        Tweens::Kill(s->transform());
        s->transform()->SetLocalScale({1, 1, 1});
    }
    SetShown(balloonsSmokes, false);

    startingProgressBalloons_ = Storage::NextBalloonProgress.Value();
    const PlayerController* player = PlayerController::Instance();
    const int carried = player != nullptr ? player->CollectedBalloonsOnFinishLine : 0;
    // After a video the doubled count goes on top of what an earlier plain call stored: 4 carried
    // balloons add 4 at first and 8 more after the video.
    progressToAddBalloons_ = fromAd ? SaturatingAdd(carried, carried) : carried;
    // Held in a member because the page's later decisions must use the requirement of this
    // balloon, even after storage has moved on to the next one.
    balloonsRequiredProgress_ = Storage::GetRequiredBalloonProgress();
    targetProgressBalloons_ = SaturatingAdd(startingProgressBalloons_, progressToAddBalloons_);
    if (targetProgressBalloons_ >= balloonsRequiredProgress_) {
        targetProgressBalloons_ = balloonsRequiredProgress_;
        skinUnlockedBalloons_ = true;
        // Remembers which balloon was earned, because the index in storage is replaced below,
        // before the player has claimed it. OnBalloonClaimAdFinished unlocks this one.
        cachedBalloonSkinToUnlock_ = Storage::NextBalloonIndexToUnlock.Value();
    }
    Storage::NextBalloonProgress.Set(
        std::min(balloonsRequiredProgress_, SaturatingAdd(Storage::NextBalloonProgress.Value(), progressToAddBalloons_)));

    SetLabel(balloonsProgressValueText, OutOf(startingProgressBalloons_, balloonsRequiredProgress_));
    SetSlider(balloonsProgressSlider,
              static_cast<float>(startingProgressBalloons_) / static_cast<float>(balloonsRequiredProgress_));

    // A full bar starts over and picks its next balloon here, not at the claim, so declining the
    // video does not keep the bar full. Once every balloon is unlocked, the capped progress stays
    // stored.
    if (skinUnlockedBalloons_ && !Storage::SkinBalloon.AllSkinsUnlocked()) {
        Storage::NextBalloonProgress.Set(0);
        Storage::NextBalloonIndexToUnlock.Set(Storage::CalculateNewBalloonToUnlockIndex());
    }
    // A full bar offers the balloon for a video; otherwise the button just leads on, as
    // ClaimBalloonClicked decides by the same comparison.
    const bool full = targetProgressBalloons_ >= balloonsRequiredProgress_;
    SetShown(balloonsClaimWrapperContinue, !full);
    SetShown(balloonsClaimWrapperClaimWithAd, full);

    Record& r = LastRecord();
    r.balloonEnabled = true;
    r.balloonStart = startingProgressBalloons_;
    r.balloonTarget = targetProgressBalloons_;
    r.balloonRequired = balloonsRequiredProgress_;
    r.balloonStored = Storage::NextBalloonProgress.Value();
    r.balloonSkinUnlocked = skinUnlockedBalloons_;
}

void LevelCompletedDialog_Full::ShowPage(Object* page) {
    // The one page that matches is turned on and the other three off. A null page matches none of
    // them and so hides all four.
    for (const Ref<Object>* p : {&wrapperPhase1, &wrapperPhase2, &wrapperPhaseBalloons, &wrapperProgression})
        if (Object* o = p->Get()) o->SetActive(o == page);
}

// Only presents numbers that are already worked out: the matching Initialize method must have run
// first, since the page reads its targets and unlock flags. The bar itself starts moving from a
// delayed callback at the end.
void LevelCompletedDialog_Full::ShowPhase2(bool balloons) {
    page_ = balloons ? "balloons" : "gift";
    const bool fast = ab50FastAnimations_;
    ShowPage(balloons ? wrapperPhaseBalloons.Get() : wrapperPhase2.Get());
    if (balloons) {
        Logs::I("NextBalloonIndexToUnlockCached: " + std::to_string(nextBalloonIndexToUnlockCached_));
        if (SkinPreview_ActiveInactive* p = balloonPreview.Get()) p->ForceDisplaySkin(nextBalloonIndexToUnlockCached_);
    }

    engine::Sequence s = NewSequence();
    const auto& elements = balloons ? animatedElementsBalloons : animatedElements2;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Object* o = elements[i].Get();
        if (o == nullptr) continue;
        Transform* t = o->transform();
        if (fast) {
            t->SetLocalScale({1, 1, 1});
            continue;
        }
        // The stagger follows the position in the list, so the third element starts at 0.6 s, and
        // an empty entry leaves a gap in the timing instead of shifting those after it.
        const float at = 0.3f * static_cast<float>(i);
        // The resting height must be read before the element is dropped by 150, otherwise the
        // slide would end at the lowered place.
        const float y = t->LocalPosition().y;
        t->SetLocalPosition(t->LocalPosition() - glm::vec3(0, 150, 0));
        s.Insert(at, Tweens::LocalMoveY(t, y, 0.5f));
        s.Insert(at, Tweens::Scale(t, 1.0f, 0.3f));
    }

    if (balloons) {
        // With a full bar there is nothing left to double, so the claim button takes the place of
        // the double button.
        const bool full = targetProgressBalloons_ >= balloonsRequiredProgress_;
        SetShown(balloonsClaimButton, full);
        SetShown(balloonsDoubleButton, !full);
        PopIn(full ? balloonsClaimButton : balloonsDoubleButton, fast ? 0.2f : 0.7f, 0.3f);
        // The decline button comes late, and the flag is tested when the callback fires, not now,
        // because the player may have tapped the claim button in the meantime.
        s.InsertCallback(fast ? 1.5f : 3.2f, [this] {
            if (!balloonNoThanksAlreadyDisabled_) PopIn(balloonNoThanksButton, 0.0f, 0.3f);
        });
    }

    AudioManager::Play(FxType::PROGRESS_TICK, FxPlayMode::FRAME, 0.5f, 1.5f);
    SetShown(giftClaimButton, true);
    SetShown(giftDoubleButton, false);

    // The bar waits until the elements have begun to arrive. The page is captured by value because
    // the callback runs after this method has returned.
    s.InsertCallback(fast ? 0.1f : 0.5f, [this, balloons] {
        if (balloons) {
            AnimateBalloonProgress();
        } else {
            SetShown(giftProgressNoThanksButton, false);
            AnimateGiftSlider();
        }
    });
}

void LevelCompletedDialog_Full::Throb(Transform* bar) {
    if (bar == nullptr) return;
    // Width and height get separate random periods, so the two drift out of step and the pulse
    // looks uneven. Both loop until someone kills the tweens on this transform, as
    // InitializeBalloonProgress does for its bar.
    Tweens::ScaleX(bar, 1.03f, engine::Random::Range(0.3f, 0.6f)).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
    Tweens::ScaleY(bar, 1.03f, engine::Random::Range(0.3f, 0.6f)).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
}

void LevelCompletedDialog_Full::AnimateGiftSlider() {
    const float T = ab50FastAnimations_ ? 0.9f : 1.2f;
    const int start = startingProgressGift_;
    const int target = targetProgressGift_;
    if (engine::ui::Slider* slider = newSkinProgressSlider.Get()) UITweens::Value(slider, BarValue(target, kGiftRequired), T);
    // The bar glides in one tween while the label climbs in ten jumps spread over the same time.
    // From 30 to 50 the step is 2: the label shows 32, 34 and so on to 48, then 50.
    const int step = progressToAddGift_ / 10;
    engine::Sequence s = NewSequence();
    for (int k = 0; k < 10; ++k) {
        // The last jump takes the target itself, so nothing lost in the whole-number division
        // remains. The cap is needed because the step comes from the uncapped gain: with a
        // requirement of 100, a start of 95 and a gain of 20, it runs 97, 99, 100 and stays there.
        const int shown = k == 9 ? target : std::min(start + (k + 1) * step, kGiftRequired);
        s.InsertCallback(T / 10.0f * static_cast<float>(k), [this, shown, k] {
            SetLabel(newSkinProgressValueText, Percent(shown));
            // The label keeps counting after the player has moved on, but the ticks fall silent.
            // Their pitch rises from 1.1 to 2.0 over the ten jumps.
            if (!continuePhase2AlreadyClicked_)
                AudioManager::Play(FxType::PROGRESS_TICK, FxPlayMode::FRAME, 1.0f, 1.1f + 0.1f * static_cast<float>(k));
        });
    }
    if (skinUnlocked_) {
        // Falls together with the tenth jump, at 1.08 s of 1.2, so the finished percentage gives
        // way to the unlock display just as the bar is about to fill.
        s.InsertCallback(0.9f * T, [this] {
            SetShown(skinUnlockedWrapper1, true);
            AudioManager::Play(FxType::GIFT_PROGRESS_COMPLETE, FxPlayMode::FRAME, 1.0f, 1.0f);
            if (engine::ui::Text* t = newSkinProgressValueText.Get()) t->GetObject()->SetActive(false);
            SetShown(giftSmokes, true);
            if (engine::ui::Slider* slider = newSkinProgressSlider.Get()) Throb(slider->transform());
        });
    }
}

void LevelCompletedDialog_Full::AnimateBalloonProgress() {
    const float T = ab50FastAnimations_ ? 1.0f : 1.5f;
    const int start = startingProgressBalloons_;
    const int target = targetProgressBalloons_;
    const int required = balloonsRequiredProgress_;
    if (engine::ui::Slider* slider = balloonsProgressSlider.Get()) UITweens::Value(slider, BarValue(target, required), T);
    // Taken from the capped target, so unlike the gift label no jump can overshoot. From 5 to 28
    // the step is 2: the label runs 7, 9 and so on to 23, and the tenth jump lands on 28.
    const int step = (target - start) / 10;
    engine::Sequence s = NewSequence();
    for (int k = 0; k < 10; ++k) {
        const int shown = k == 9 ? target : start + (k + 1) * step;
        s.InsertCallback(T / 10.0f * static_cast<float>(k), [this, shown, required, k] {
            SetLabel(balloonsProgressValueText, OutOf(shown, required));
            if (!continuePhaseBalloonAlreadyClicked_)
                AudioManager::Play(FxType::PROGRESS_TICK, FxPlayMode::FRAME, 1.0f, 1.1f + 0.1f * static_cast<float>(k));
        });
    }
    if (skinUnlockedBalloons_) {
        s.InsertCallback(0.9f * T, [this] {
            SetShown(skinUnlockedBalloonsWrapper, true);
            AudioManager::Play(FxType::GIFT_PROGRESS_COMPLETE, FxPlayMode::FRAME, 1.0f, 1.0f);
            SetShown(balloonsSmokes, true);
            if (engine::ui::Slider* slider = balloonsProgressSlider.Get()) Throb(slider->transform());
            SetShown(balloonsDoubleButton, false);
            SetShown(balloonsClaimButton, true);
            // This animation can run a second time after a video, and the test keeps the button
            // from getting a second shake component.
            if (Object* o = balloonClaimButtonScaleWrapper.Get())
                if (o->GetComponent<ScaleShakeAnimation>() == nullptr) o->AddComponent<ScaleShakeAnimation>();
        });
    }
}

// ---- Gift page buttons --------------------------------------------------------------

void LevelCompletedDialog_Full::ClaimGiftProgressClicked() {
    // Won or not, the way on is ContinuePhase2Clicked, which chooses between revealing the helmet
    // and closing.
    if (!skinUnlocked_) giftNoThanksAlreadyDisabled_ = true;
    ContinuePhase2Clicked();
}

void LevelCompletedDialog_Full::ContinuePhase2Clicked() {
    if (continuePhase2AlreadyClicked_) return; // the reveal runs once
    continuePhase2AlreadyClicked_ = true;
    // Without a helmet this was the last page. The unlock flag and the result are both tested
    // because the result is dereferenced below.
    if (!skinUnlocked_ || !unlockedSkinResult_) {
        HideDialog();
        return;
    }
    page_ = "gift";
    if (SkinPreview_ActiveInactive* p = helmetPreview.Get()) p->ForceDisplaySkin(unlockedSkinResult_->id);
    if (buttonCollectGift) PopIn(Ref<Object>(buttonCollectGift->GetObject()), 0.0f, 0.3f);
    SetShown(giftProgressWrapper, false);
    PopIn(giftUnlockedWrapper, 0.0f, 0.7f, engine::Ease::OutBack);
    AudioManager::Play(FxType::SKIN_UNLOCK_LEVELCOMPLETED, FxPlayMode::FRAME, 1.0f, 1.2f);
    // The helmet is shown with its collect button first; declining becomes possible only after
    // this delay, which depends on the win-screen variant and the level.
    const float delay = GiftDeclineDelay(Storage::AB_50_NewLevelWin.Value(), Storage::LevelTotal.Value());
    engine::Sequence s = NewSequence();
    s.InsertCallback(delay, [this] {
        if (engine::ui::Text* t = giftCollectNotThanksButtonText.Get()) UITweens::Fade(t, kDeclineAlpha, 0.8f);
        if (ButtonBase* b = giftCollectNoThanksButton.Get()) b->SetButtonEnabled(true);
    });
}

void LevelCompletedDialog_Full::CollectGiftAdClicked() {
    // The video can outlast the dialog, so the callback finds it again through a Ref instead of
    // relying on this. A reward that arrives once closing has begun is ignored.
    Ref<LevelCompletedDialog_Full> self(this);
    AdManager::ShowRV(RewardedAdType::LVL_FINISHED_CLAIM_GIFT, [self] {
        LevelCompletedDialog_Full* d = self.Get();
        if (d == nullptr || d->closing_ || !d->unlockedSkinResult_) return;
        const Skin::SkinResult won = *d->unlockedSkinResult_;
        if (won.skin != nullptr) {
            // The helmet becomes the player's own here and not at the reveal. It is put on only if
            // the auto-equip toggle is on at this moment.
            won.skin->Unlocked.Set(won.id, true);
            const engine::ui::Toggle* toggle = d->autoEquipToggle.Get();
            if (toggle != nullptr && toggle->IsOn()) won.skin->SetSelected(won.id);
        }
        if (d->buttonCollectGift) d->buttonCollectGift->GetObject()->SetActive(false);
        if (d->giftCollectNoThanksButton) d->giftCollectNoThanksButton->GetObject()->SetActive(false);
        AudioManager::Play(FxType::SHOP_WIN, FxPlayMode::FRAME, 1.0f, 1.2f);
        d->HideDialog();
    });
}

void LevelCompletedDialog_Full::NoThanksGiftClicked() {
    if (buttonCollectGift) buttonCollectGift->GetObject()->SetActive(false);
    if (giftCollectNoThanksButton) giftCollectNoThanksButton->GetObject()->SetActive(false);
    HideDialog();
}

void LevelCompletedDialog_Full::GiftPhaseDoubleProgressClicked() {
    Ref<LevelCompletedDialog_Full> self(this);
    AdManager::ShowRV(RewardedAdType::LVL_FINISHED_EXTRA_GIFT_PROGRESS, [self] {
        LevelCompletedDialog_Full* d = self.Get();
        if (d == nullptr || d->closing_) return;
        // Must come before the animation, which reads the start, target and gain set here. The
        // doubled gain builds on the progress already stored.
        d->InitializeGiftProgress(true);
        d->AnimateGiftSlider();
        SetShown(d->giftDoubleButton, false);
        PopIn(d->giftClaimButton, 0.0f, 0.3f);
        SetShown(d->giftProgressNoThanksButton, false);
    });
}

void LevelCompletedDialog_Full::OnAutoEquipButtonClicked() {
    engine::ui::Toggle* toggle = autoEquipToggle.Get();
    if (toggle == nullptr) return;
    // Flipped without raising the toggle's own change event, then saved from its new state so that
    // the display and storage agree.
    toggle->SetIsOnWithoutNotify(!toggle->IsOn());
    Storage::AutoEquipSkins.Set(toggle->IsOn());
}

// ---- Balloon page buttons -----------------------------------------------------------

void LevelCompletedDialog_Full::ClaimBalloonClicked() {
    // Only a full bar has a balloon to pay out, and that takes a video. Below the requirement the
    // same button merely moves on.
    if (targetProgressBalloons_ >= balloonsRequiredProgress_) {
        Ref<LevelCompletedDialog_Full> self(this);
        AdManager::ShowRV(RewardedAdType::LVL_FINISHED_CLAIM_BALLOON, [self] {
            if (LevelCompletedDialog_Full* d = self.Get()) d->OnBalloonClaimAdFinished();
        });
        return;
    }
    // Set first so that the delayed callback from ShowPhase2 does not bring up the decline button
    // on a page the player has left.
    balloonNoThanksAlreadyDisabled_ = true;
    BalloonsPhaseNoThanksClicked();
}

void LevelCompletedDialog_Full::OnBalloonClaimAdFinished() {
    // The page can be left once. Without this guard a second reward, or one arriving after a
    // decline, would raise the unlocked count again and reopen the gift page.
    if (continuePhaseBalloonAlreadyClicked_ || closing_) return;
    // Uses the remembered index because the one in storage already names the next balloon. The
    // balloon is also selected at once, without asking the auto-equip toggle as the helmet does.
    Storage::SkinBalloon.Unlocked.Set(cachedBalloonSkinToUnlock_, true);
    Storage::SkinBalloon.SetSelected(cachedBalloonSkinToUnlock_);
    Storage::UnlockedBalloonsSkins.Increase(1);
    continuePhaseBalloonAlreadyClicked_ = true;
    AudioManager::Play(FxType::GIFT_PROGRESS_COMPLETE, FxPlayMode::FRAME, 1.0f, 1.0f);
    // The gift page follows only if InitializeGiftProgress has run for this dialog; otherwise the
    // balloon page was the last.
    if (giftProgressEnabled_) ShowPhase2(false);
    else HideDialog();
}

void LevelCompletedDialog_Full::BalloonsPhaseNoThanksClicked() {
    if (continuePhaseBalloonAlreadyClicked_ || closing_) return;
    continuePhaseBalloonAlreadyClicked_ = true;
    if (giftProgressEnabled_) ShowPhase2(false);
    else HideDialog();
}

void LevelCompletedDialog_Full::BalloonsPhaseDoubleProgressClicked() {
    Ref<LevelCompletedDialog_Full> self(this);
    AdManager::ShowRV(RewardedAdType::LVL_FINISHED_EXTRA_BALLOON_PROGRESS, [self] {
        LevelCompletedDialog_Full* d = self.Get();
        if (d == nullptr || d->closing_) return;
        // Recomputes start, target and unlock from the stored progress, and has to precede the
        // animation that reads them.
        d->InitializeBalloonProgress(true);
        d->AnimateBalloonProgress();
        SetShown(d->balloonsDoubleButton, false);
        PopIn(d->balloonsClaimButton, 0.0f, 0.3f);
        // The decline button is withdrawn while the bar fills again, and returns 2 s later unless
        // the claim button has been tapped by then.
        SetShown(d->balloonNoThanksButton, false);
        engine::Sequence s = d->NewSequence();
        s.InsertCallback(2.0f, [d] {
            if (!d->balloonNoThanksAlreadyDisabled_) PopIn(d->balloonNoThanksButton, 0.0f, 0.3f);
        });
    });
}

// ---- World progress and closing -----------------------------------------------------

void LevelCompletedDialog_Full::InitializeProgressionProgress() {
    // Only displays the stored progress and changes nothing, so it can be repeated, unlike
    // AnimateProgressionProgress.
    const int p = Storage::ABProgressionProgress.Value();
    SetSlider(progressionSlider, BarValue(p, kWorldRequired));
    SetLabel(progressionValueText, OutOf(p, kWorldRequired));
}

void LevelCompletedDialog_Full::AnimateProgressionProgress() {
    const int p = Storage::ABProgressionProgress.Value();
    SetSlider(progressionSlider, BarValue(p, kWorldRequired));
    SetLabel(progressionValueText, OutOf(p, kWorldRequired));
    // Every call rolls again and stores a further gain, so this must run once per dialog. The
    // closing_ guard in HideDialog sees to that.
    const WorldStep w = StepWorldProgress(p, engine::Random::Range(15, 25), Storage::LevelTotal.Value());
    // Kept for WorldAddBalloons, which HideDialog calls right after this method.
    progressionAmountToAdd_ = w.added;
    Storage::ABProgressionProgress.Set(w.stored);

    Record& r = LastRecord();
    r.worldStart = p;
    r.worldAdded = w.added;
    r.worldShown = w.shown;
    r.worldStored = w.stored;

    if (engine::ui::Slider* slider = progressionSlider.Get()) UITweens::Value(slider, BarValue(w.shown, kWorldRequired), 1.2f);
    // Counts towards the shown value, because the stored one is already 0 when the world is
    // complete. From 20 to 43 the step is 2: 22, 24 and so on to 38, then 43.
    const int step = (w.shown - p) / 10;
    engine::Sequence s = NewSequence();
    for (int k = 0; k < 10; ++k) {
        const int shown = k == 9 ? w.shown : p + (k + 1) * step;
        s.InsertCallback(0.1f * static_cast<float>(k), [this, shown] { SetLabel(progressionValueText, OutOf(shown, kWorldRequired)); });
    }
}

void LevelCompletedDialog_Full::AnimateNewWorldUnlocked() {
    LastRecord().newWorld = true;
    // The glow has no end of its own. HideDialog starts it at 1.6 s and hides the dialog at 4.1 s.
    if (engine::ui::Image* image = progressionHeaderImage.Get())
        UITweens::Color(image, kNewWorldGlow, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::ui::Text* text = progressionHeaderText.Get()) {
        text->text = "NEW WORLD UNLOCKED!";
        Transform* t = text->transform();
        t->SetLocalScale({0, 0, 0});
        Tweens::Scale(t, 1.0f, 0.7f).SetEase(engine::Ease::OutBack);
    }
    AudioManager::Play(FxType::PROGRESSION_NEW_WORLD_UNLOCKED, FxPlayMode::FRAME, 1.0f, 1.0f);
}

void LevelCompletedDialog_Full::LoadNextLevel() {
    LastRecord().nextLevelRequested = true;
    if (LevelMgr* levels = LevelMgr::Instance()) levels->LoadNextLevel();
}

void LevelCompletedDialog_Full::HideDialog() {
    // Every way off the last page ends here; the key is banked once.
    if (closing_) return;
    // Set before any other work, so that a second tap or a late video reward finds the dialog
    // closing and does nothing.
    closing_ = true;
    if (ButtonBase* b = buttonCollectGift.Get()) b->SetButtonEnabled(false);

    Record& r = LastRecord();
    GMgr* g = GMgr::Instance();
    // The level's key and the end of its pending mark are one step.
    const bool keyWon = g != nullptr && g->KeyCollectedOnThisLevel;
    Storage::OneStep([&] {
        if (keyWon) Storage::SetKeys(SaturatingAdd(Storage::Keys(), 1, 0, Storage::kMaxKeys));
        // Removed whether or not a key was won, since the level is over either way.
        engine::Prefs::Store().DeleteKey(Storage::PendingLevelKey.propertyName);
    });
    r.keyBanked = keyWon;
    r.keys = Storage::Keys();
    // Read after banking, so the key just won counts: two stored keys and one from this level
    // reach the three that open the chests.
    if (Storage::Keys() >= 3) {
        if (g != nullptr) g->ShowChestsDialogOnNextLoad = true;
        r.chestsArmed = true;
    }
    if (!Storage::AB_34_NewHouseProgression.Value()) return;

    InitializeProgressionProgress();
    r.closed = true;
    // The short variant skips the world page: it stores the new progress, asks for the next level
    // at once and hides the dialog 0.1 s later.
    if (Storage::AB_50_NewLevelWin.Value()) {
        page_ = "closed";
        AnimateProgressionProgress();
        engine::Sequence s = NewSequence();
        s.InsertCallback(0.0f, [this] { LoadNextLevel(); });
        s.InsertCallback(0.1f, [this] { Hide(false); });
        return;
    }

    const int n = Storage::LevelTotal.Value();
    // The same test as in StepWorldProgress, which fills the bar on these levels. The two must
    // change together, or the banner and the bar would disagree.
    const bool newWorld = n % 5 == 0;
    page_ = "world";
    ShowPage(wrapperProgression.Get());
    WorldInitialize();
    engine::Sequence s = NewSequence();
    if (Object* header = dialogHeader.Get()) {
        Transform* t = header->transform();
        s.Insert(0.0f, Tweens::LocalMoveY(t, t->LocalPosition().y + 500.0f, 0.5f));
    }
    SetShown(progressionHeader, true);
    for (std::size_t i = 0; i < animatedElementsProgression.size(); ++i) {
        Object* o = animatedElementsProgression[i].Get();
        if (o == nullptr) continue;
        Transform* t = o->transform();
        const float at = 0.4f * static_cast<float>(i);
        // As on the earlier pages, the resting height is read before the element is lowered, here
        // with 0.4 s between one element and the next.
        const float y = t->LocalPosition().y;
        t->SetLocalPosition(t->LocalPosition() - glm::vec3(0, 150, 0));
        s.Insert(at, Tweens::LocalMoveY(t, y, 0.5f));
        s.Insert(at, Tweens::Scale(t, 1.0f, 0.5f));
    }
    // The order inside matters: AnimateProgressionProgress sets the amount that the world scene
    // then receives as balloons.
    s.InsertCallback(0.4f, [this] {
        AnimateProgressionProgress();
        WorldAddBalloons(progressionAmountToAdd_);
    });
    if (newWorld) {
        // The bar starts at 0.4 s and takes 1.2 s, so the banner appears at 1.6 s, just as it is
        // full. The flight follows 0.6 s later.
        s.InsertCallback(1.6f, [this] { AnimateNewWorldUnlocked(); });
        s.InsertCallback(2.2f, [this] { WorldAnimateFly(); });
    }
    // A new world gets half a second more for its banner and flight. The load is requested 0.1 s
    // before the dialog hides.
    s.InsertCallback(newWorld ? 4.0f : 3.5f, [this] { LoadNextLevel(); });
    s.InsertCallback(newWorld ? 4.1f : 3.6f, [this, newWorld] {
        // Only an ordinary level switches the world scene off here; after a flight it is left
        // showing.
        if (!newWorld) WorldHide();
        page_ = "closed";
        Hide(false);
    });
}

// ---- The rankings board and the world scene -----------------------------------------

void LevelCompletedDialog_Full::RankingsInitialize(std::int64_t earned) {
    WorldRankingsPanel* board = worldRankingsPanel.Get();
    if (board == nullptr) return;
    // The board is filled even when the next line hides it, so its contents do not depend on the
    // test variant.
    board->Initialize(earned);
    board->GetObject()->SetActive(Storage::ABTestBigCached);
}

void LevelCompletedDialog_Full::RankingsAnimate() {
    if (WorldRankingsPanel* board = worldRankingsPanel.Get()) board->Animate();
}

void LevelCompletedDialog_Full::RankingsStop() {
    if (WorldRankingsPanel* board = worldRankingsPanel.Get()) board->SetMoveStopped(true);
}

Transform* LevelCompletedDialog_Full::RankingsGemsTarget() const {
    // Tries the board's own target, then the dialog's, then the main currency counter. The result
    // is null if none of them is set, so callers have to test it.
    if (const WorldRankingsPanel* board = worldRankingsPanel.Get())
        if (Transform* t = board->gemsAnimationTarget.Get()) return t;
    if (Transform* t = worldRankingsGemsTarget.Get()) return t;
    return currencyMainAnimationTarget.Get();
}

void LevelCompletedDialog_Full::WorldInitialize() {
    // Without a world scene this and the three methods below do nothing, and the closing sequence
    // still runs to its end on its own timing.
    if (ProgressionRender* world = ProgressionRender::Instance()) world->Initialize();
}

void LevelCompletedDialog_Full::WorldAddBalloons(int amount) {
    if (ProgressionRender* world = ProgressionRender::Instance()) world->AddBalloons(amount);
}

void LevelCompletedDialog_Full::WorldAnimateFly() {
    if (ProgressionRender* world = ProgressionRender::Instance()) world->AnimateFly();
}

void LevelCompletedDialog_Full::WorldHide() {
    if (ProgressionRender* world = ProgressionRender::Instance())
        if (engine::Object* w = world->wrapper.Get()) w->SetActive(false);
}

} // namespace game
