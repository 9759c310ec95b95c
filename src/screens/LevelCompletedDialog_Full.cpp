// The earnings page of the level-completed dialog and the step into the rankings.
// The progress pages and the closing are in LevelCompletedProgress.cpp.
#include "screens/LevelCompletedDialog_Full.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UITweens.h"
#include "persistence/Storage.h"
#include "game/GMgr.h"
#include "player/PlayerController.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "util/Logs.h"
#include "util/MathUtils.h"

namespace game {

using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Tweens;
using engine::ui::UITweens;

namespace {

// "+12": appended, not built as literal + temporary, which GCC 12's optimiser
// misreads as an out-of-bounds copy (-Warray-bounds, -Wstringop-overflow) in a
// release build.
std::string Plus(long long n) {
    std::string s = "+";
    s += std::to_string(n);
    return s;
}

// The needle sweeps between these local x values; the marks' bounds are in ReadNeedle.
constexpr float kNeedleReach = 360.0f;
// Seconds for one crossing; the tween runs there and back, so a full swing takes 1.4.
constexpr float kNeedleSweepTime = 0.7f;
// Seconds between two readings of the needle. At the average speed it travels about 100 units in
// that time, roughly one outer band, so the shown multiplier may jump over a band; a tap on the
// video button takes a new reading for that reason.
constexpr float kNeedleCheckInterval = 0.1f;
// The line labels' highlight colour.
constexpr const char* kValueColor = "<color=#8AFF5D>";
// White with no alpha, so a later fade only has to raise the alpha to bring the text in.
constexpr glm::vec4 kInvisibleWhite{1.0f, 1.0f, 1.0f, 0.0f};
// The decline texts come up to this alpha: readable, but quieter than the video offer.
constexpr float kDeclineAlpha = 0.7f;
constexpr float kDeclineFadeTime = 0.8f;
constexpr float kCoinRadius = 400.0f;
constexpr int kRankingsCoins = 25;
constexpr float kRankingsCoinRadius = 100.0f;

// The helpers below accept an unset or dead reference and then do nothing, so callers can pass
// widgets that a template leaves out without checking them first.
void SetShown(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}

void SetScale(const Ref<Object>& o, float s) {
    if (Object* obj = o.Get()) obj->transform()->SetLocalScale({s, s, s});
}

void SetLabel(const Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

// A label setter that survives the label: a counter may outlive its widget.
auto LabelSetter(const Ref<engine::ui::Text>& label) {
    // The lambda keeps its own copy of the Ref and resolves it on each call. Holding the raw
    // pointer would leave a counter writing to a destroyed label.
    return [label](const std::string& text) {
        if (engine::ui::Text* t = label.Get()) t->text = text;
    };
}

} // namespace

// The function-local static lives as long as the process, which lets the record outlast the
// dialog. Initialize starts it afresh and keeps only the dialog count.
LevelCompletedDialog_Full::Record& LevelCompletedDialog_Full::LastRecord() {
    static Record record;
    return record;
}

// ---- Rules --------------------------------------------------------------------------

std::int64_t LevelCompletedDialog_Full::BaseEarnings(std::int64_t e, int helium, float flight) {
    // 12 gems, 23 helium and a height of 41 give 12 + 12 + 3 + 5 = 32. Each addition saturates, so
    // a huge gem count stops at the limit instead of wrapping. Initialize builds the same sum from
    // its separate parts; a change to the formula has to be made in both places.
    return SaturatingAdd(SaturatingAdd(SaturatingAdd(e, e), std::int64_t{BonusTens(static_cast<double>(helium))}),
                         std::int64_t{BonusTens(static_cast<double>(flight))});
}

int LevelCompletedDialog_Full::BonusTens(double amount) {
    // Rounded up to whole tens in double precision, then back to tens in integers, so a
    // whole ten (20 helium) is never raised to the next one.
    const double tens = std::ceil(amount / 10.0) * 10.0;
    // Written as a negated test so that NaN, which fails every comparison, returns 0 together with
    // zero and negative amounts.
    if (!(tens > 0.0)) return 0;
    // Capping while still in double keeps the cast below defined for amounts beyond int, infinity
    // included.
    const double capped = std::min(tens, static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(capped) / 10;
}

// Turns the needle's local x into a multiplier and the index of the mark to pop. The multiplier is
// symmetric around 0 and the sign of x picks the side: -200 gives x3 with mark 1, 200 gives x3
// with mark 5.
LevelCompletedDialog_Full::NeedleReading LevelCompletedDialog_Full::ReadNeedle(float x) {
    // The bands share their bounds; the first test that matches wins, so a bound reads
    // as the outer (lower) multiplier.
    if (x <= -280.0f || x >= 280.0f) return {2, x < 0.0f ? 0 : 6};
    if ((x >= -280.0f && x <= -185.0f) || (x >= 185.0f && x <= 280.0f)) return {3, x < 0.0f ? 1 : 5};
    if ((x >= -185.0f && x <= -90.0f) || (x >= 90.0f && x <= 185.0f)) return {4, x < 0.0f ? 2 : 4};
    // What remains lies strictly between -90 and 90, the middle band.
    return {5, 3};
}

int LevelCompletedDialog_Full::CoinsToFly(std::int64_t paid, std::int64_t earned) {
    // Ten images per multiplier step, worked out in single precision; nothing earned
    // flies nothing (the share divides by zero then).
    const float e = static_cast<float>(earned);
    // With paid = m * earned this comes down to 10 * m. For 32 earned and 96 paid it is 64 * 40 /
    // 128 + 10 = 30; without a multiplier the first term is 0 and 10 remain.
    const float c = (static_cast<float>(paid) - e) * 40.0f / (5.0f * e - e) + 10.0f;
    if (!std::isfinite(c)) return 0;
    // The clamp comes before the cast so that the float is sure to fit the integer.
    const std::int64_t coins = static_cast<std::int64_t>(std::clamp(c, 0.0f, 1.0e9f));
    // No more images fly than gems are paid: 4 earned at x2 would ask for 20 images, but only 8
    // fly.
    return static_cast<int>(std::max<std::int64_t>(0, std::min(paid, coins)));
}

float LevelCompletedDialog_Full::DeclineDelay(bool fastFlag, int levelTotal) {
    // Both conditions are needed for the short wait: with the flag set, a total of 9 gives 1.5
    // seconds and a total of 10 gives 3.
    return fastFlag && levelTotal < 10 ? 1.5f : 3.0f;
}

float LevelCompletedDialog_Full::GiftDeclineDelay(bool fastFlag, int levelTotal) {
    return fastFlag && levelTotal < 10 ? 1.0f : 2.0f;
}

// ---- Initialisation -------------------------------------------------------------------

void LevelCompletedDialog_Full::Initialize(std::int64_t e, bool animateSecondCurrency, std::int64_t) {
    // Works out all amounts first, then puts every page into its hidden starting state, and last
    // copies the results into the record. Nothing is paid here; that waits for CompletePhase1.
    collectedGems_ = e;
    SetShown(dialogHeader, true);
    SetShown(progressionHeader, false);
    // With no gems collected the whole line disappears, so its two labels further down need not be
    // filled.
    for (const Ref<Object>& o : bonusAmountObjects) SetShown(o, e > 0);

    // Without a game manager the helium and the height count as 0, and only the collected gems
    // earn anything.
    const GMgr* g = GMgr::Instance();
    const int h = g != nullptr ? g->CollectedHeliumThisRound : 0;
    const float f = g != nullptr ? g->FlyDistanceThisRound : 0.0f;
    const std::int64_t doubled = SaturatingAdd(e, e);
    // The line's own amount is an int because it feeds the label and the record, so it is clamped.
    // The total below uses the unclamped 64-bit value.
    collectedBonusGems_ = static_cast<int>(std::clamp<std::int64_t>(doubled, std::numeric_limits<int>::min(),
                                                                     std::numeric_limits<int>::max()));
    balloonsBonusGems_ = BonusTens(static_cast<double>(h));
    flyBonusGems_ = BonusTens(static_cast<double>(f));
    SetLabel(balloonsAmount, std::string("Balloons: ") + kValueColor + std::to_string(h) + "</color>");
    SetLabel(balloonsGemsAmount, Plus(balloonsBonusGems_));
    // The height is cut to whole metres while its bonus rounds up: 41.9 shows as 41m and still
    // earns 5. Non-finite heights show 0, and the clamp keeps the cast in range.
    const long long metres = std::isfinite(f) ? static_cast<long long>(std::clamp(f, -1.0e15f, 1.0e15f)) : 0;
    SetLabel(flyAmount, std::string("Height: ") + kValueColor + std::to_string(metres) + "m</color>");
    SetLabel(flyGemsAmount, Plus(flyBonusGems_));
    if (e > 0) {
        SetLabel(bonusAmount, std::string("Collected: ") + kValueColor + std::to_string(e) + "</color>");
        SetLabel(bonusGemsAmount, Plus(collectedBonusGems_));
    }

    // Must come to the same figure as BaseEarnings for the same inputs, since that is the sum the
    // win stores as the pending payout.
    currencyMainEarnedThisRound_ = SaturatingAdd(SaturatingAdd(doubled, std::int64_t{balloonsBonusGems_}), std::int64_t{flyBonusGems_});
    Logs::I("Earned this round: " + std::to_string(currencyMainEarnedThisRound_));

    animateSecondCurrency_ = animateSecondCurrency;
    // Set without notifying, so that showing the stored choice is not taken for a change made by
    // the player.
    if (engine::ui::Toggle* t = autoEquipToggle.Get()) t->SetIsOnWithoutNotify(Storage::AutoEquipSkins.Value());
    // The stored total is taken to have moved on to the next level already, hence the minus one.
    completedLevelNumber_ = Storage::LevelTotal.Value() - 1;

    const bool fastFlag = Storage::AB_50_NewLevelWin.Value();
    const int levelTotal = Storage::LevelTotal.Value();
    // With the flag set and a total of 3 or less the gift bar is not prepared.
    // RankingsContinueClicked tests the same condition to skip the bar pages, so the two must stay
    // in step.
    if (!(fastFlag && levelTotal <= 3)) InitializeGiftProgress(false);

    SetShown(skinUnlockedWrapper1, false);
    // These elements are scaled to zero, not deactivated, because the pages bring them in with
    // scale tweens; ShowPhase1 does so for the first list.
    for (const auto* list : {&animatedElements1, &animatedElements2, &animatedElementsBalloons, &animatedElementsProgression})
        for (const Ref<Object>& o : *list) SetScale(o, 0.0f);
    SetLabel(currencyMainEarnedText, "0");
    SetLabel(currencyMainEarnedText2, "0");
    SetLabel(currencyMainEarnedText3, "0");
    SetScale(currencyMainUpperPanel, 0.0f);
    SetShown(giftSmokes, false);
    SetShown(balloonsSmokes, false);
    SetShown(wrapperPhase1, true);
    SetShown(wrapperPhase2, false);
    SetShown(wrapperPhaseBalloons, false);
    SetShown(wrapperProgression, false);
    if (buttonCollectGift) buttonCollectGift->GetObject()->SetActive(false);
    SetShown(giftProgressWrapper, true);
    SetShown(giftUnlockedWrapper, false);
    SetShown(skinUnlockedBalloonsWrapper, false);

    // A decline starts both invisible and disabled. Hiding only the text would leave a button that
    // can be pressed before its delay is over.
    if (engine::ui::Text* t = noThanksButtonText.Get()) t->color = kInvisibleWhite;
    if (engine::ui::Text* t = giftCollectNotThanksButtonText.Get()) t->color = kInvisibleWhite;
    if (ButtonBase* b = noThanksButton.Get()) b->SetButtonEnabled(false);
    if (ButtonBase* b = giftCollectNoThanksButton.Get()) b->SetButtonEnabled(false);

    RankingsInitialize(currencyMainEarnedThisRound_);
    SetScale(worldRankingsScaleWrapper, 0.0f);
    SetScale(worldRankingsContinueButton, 0.0f);
    SetShown(giftProgressNoThanksButton, false);

    if (skinUnlocked_) {
        // Storage may have no helmet left to give. The flag is then withdrawn, so that
        // skinUnlocked_ being true here means a result is present.
        unlockedSkinResult_ = Storage::GetRandomSkinToUnlock(SkinType::PLAYER_HELMET);
        if (!unlockedSkinResult_) skinUnlocked_ = false;
    }

    if (Storage::ABTestingBalloonTypes.Value()) {
        // The balloon bar needs a look still to be won and, with the flag set, a total above 3. It
        // is prepared only when both hold.
        balloonProgressEnabled_ = !Storage::SkinBalloon.AllSkinsUnlocked();
        if (fastFlag) balloonProgressEnabled_ = balloonProgressEnabled_ && levelTotal > 3;
        if (balloonProgressEnabled_) InitializeBalloonProgress(false);
    } else {
        balloonProgressEnabled_ = false;
    }

    SetShown(balloonNoThanksButton, false);
    const PlayerController* player = PlayerController::Instance();
    const int carried = player != nullptr ? player->CollectedBalloonsOnFinishLine : 0;
    // The offer shows twice the balloons carried over the line: 4 carried reads "Add 8".
    SetLabel(balloonsAdditionalCountText, "Add " + std::to_string(SaturatingAdd(carried, carried)));
    SetLabel(giftProgressAdText, Plus(2LL * progressToAddGift_) + "%");
    ab50FastAnimations_ = fastFlag;

    Record& r = LastRecord();
    const int dialogs = r.dialogs;
    // Assigning a fresh Record clears what the previous dialog left, such as its payment and
    // closing flags. The dialog count is saved first because it runs on across dialogs.
    r = Record{};
    r.dialogs = dialogs + 1;
    r.completedLevel = completedLevelNumber_;
    r.collectedGems = e;
    r.collectedBonusGems = collectedBonusGems_;
    r.balloonsBonusGems = balloonsBonusGems_;
    r.flyBonusGems = flyBonusGems_;
    r.earned = currencyMainEarnedThisRound_;
    r.giftEnabled = giftProgressEnabled_;
    r.giftStart = startingProgressGift_;
    r.giftTarget = targetProgressGift_;
    r.giftStored = Storage::GiftProgress.Value();
    r.giftSkinUnlocked = skinUnlocked_;
    // -1 stands for no helmet.
    r.giftSkinId = unlockedSkinResult_ ? unlockedSkinResult_->id : -1;
    r.balloonEnabled = balloonProgressEnabled_;
    r.balloonStart = startingProgressBalloons_;
    r.balloonTarget = targetProgressBalloons_;
    r.balloonRequired = balloonsRequiredProgress_;
    r.balloonStored = Storage::NextBalloonProgress.Value();
    r.balloonSkinUnlocked = skinUnlockedBalloons_;
    r.keys = Storage::Keys();
}

// ---- The needle ---------------------------------------------------------------------

void LevelCompletedDialog_Full::InAnimationStarted() {
    BaseDialog::InAnimationStarted();
    Object* arrow = XCoinsArrow.Get();
    if (arrow == nullptr) return;
    Transform* t = arrow->transform();
    const glm::vec3 p = t->LocalPosition();
    t->SetLocalPosition({-kNeedleReach, p.y, 0.0f});
    // Endless and back and forth until the tween is killed. The sine easing slows the needle at
    // both ends and makes it fastest in the middle: it spends about 43% of the time beyond 280 on
    // either side, over x2, and only about 16% within 90 of the centre, over x5.
    Tweens::LocalMoveX(t, kNeedleReach, kNeedleSweepTime).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
}

void LevelCompletedDialog_Full::InAnimationEnded() {
    BaseDialog::InAnimationEnded();
    ShowPhase1();
}

void LevelCompletedDialog_Full::OutAnimationEnded() {
    // The previews belong to this dialog and go with it; nothing else to switch off.
    BaseDialog::OutAnimationEnded();
}

void LevelCompletedDialog_Full::Update() {
    BaseDialog::Update();
    // Once an offer has been chosen the multiplier must stand still, because the video's callback
    // reads it later.
    if (xCoinsArrowStopped_) return;
    const float now = engine::Time::GameTime();
    if (now > nextXCoinsArrowCheck_) {
        nextXCoinsArrowCheck_ = now + kNeedleCheckInterval;
        CalculateXAmountMultiplier();
    }
}

Object* LevelCompletedDialog_Full::Mark(int index) const {
    // The order is that of NeedleReading::mark, left to right; changing one means changing the
    // other.
    const Ref<Object>* marks[] = {&leftX2, &leftX3, &leftX4, &X5, &rightX4, &rightX3, &rightX2};
    if (index < 0 || index > 6) return nullptr;
    return marks[index]->Get();
}

void LevelCompletedDialog_Full::CalculateXAmountMultiplier() {
    const Object* arrow = XCoinsArrow.Get();
    const float x = arrow != nullptr ? arrow->transform()->LocalPosition().x : 0.0f;
    const NeedleReading reading = ReadNeedle(x);
    // Neighbouring bands have different multipliers, so a change of multiplier marks a new band.
    // The field starts at 1, which no band gives, so the first reading also pops its mark.
    if (reading.multiplier != tmpXCoinsMultiplier_) {
        tmpXCoinsMultiplier_ = reading.multiplier;
        if (Object* mark = Mark(reading.mark)) {
            Transform* t = mark->transform();
            // Ends a pop still running on this mark, so two scale tweens don't pull at it
            // together. Kill finds the sequence because SetTarget ties it to the transform.
            Tweens::Kill(t);
            engine::Sequence pop = Tweens::NewSequence();
            pop.SetTarget(t);
            pop.Insert(0.0f, Tweens::Scale(t, 1.2f, 0.12f));
            // The mark grows for 0.12 seconds, holds until 0.16 and is back to normal size at
            // 0.36.
            pop.Insert(0.16f, Tweens::Scale(t, 1.0f, 0.2f));
        }
        VibrationMgr::Vibrate(VibrationType::Selection);
    }
    // Shows what the video would pay at the needle's present place. It is rewritten on each
    // reading, whether or not the band changed.
    SetLabel(XAmountText, MathUtils::FormatNumber(currencyMainEarnedThisRound_ * tmpXCoinsMultiplier_));
}

// ---- Earnings page ------------------------------------------------------------------

engine::Sequence LevelCompletedDialog_Full::NewSequence() {
    engine::Sequence s = Tweens::NewSequence();
    s.SetTarget(this); // its callbacks call into the dialog: they die with it
    return s;
}

// Builds a single sequence holding the entrance, the count-ups and the late decline. In fast mode
// the elements appear at once at full size and the counters start without the 0.3 second wait.
void LevelCompletedDialog_Full::ShowPhase1() {
    page_ = "earnings";
    const bool fast = ab50FastAnimations_;
    engine::Sequence s = NewSequence();
    for (std::size_t i = 0; i < animatedElements1.size(); ++i) {
        Object* o = animatedElements1[i].Get();
        if (o == nullptr) continue;
        o->SetActive(true);
        Transform* t = o->transform();
        if (fast) {
            t->SetLocalScale({1, 1, 1});
            continue;
        }
        const float at = 0.3f * static_cast<float>(i);
        // The resting height is read before the element is moved down by 100, so the tween brings
        // it back to its place. Element 2 starts at 0.6 seconds and settles at 1.1. An empty entry
        // still uses up its time slot.
        const float y = t->LocalPosition().y;
        t->SetLocalPosition(t->LocalPosition() - glm::vec3(0, 100, 0));
        s.Insert(at, Tweens::LocalMoveY(t, y, 0.5f));
        s.Insert(at, Tweens::Scale(t, 1.0f, 0.3f));
    }
    s.InsertCallback(fast ? 0.0f : 0.3f, [this] {
        // The label numbers don't follow the order of the lines: the third label belongs to the
        // collected gems, the unnumbered one to the balloons and the second to the height.
        StartRoutine(MathUtils::MoneyCounter(0, collectedBonusGems_, LabelSetter(currencyMainEarnedText3), 1.0f, "+"));
        StartRoutine(MathUtils::MoneyCounter(0, balloonsBonusGems_, LabelSetter(currencyMainEarnedText), 1.0f, "+"));
        StartRoutine(MathUtils::MoneyCounter(0, flyBonusGems_, LabelSetter(currencyMainEarnedText2), 1.0f, "+"));
        AudioManager::Play(FxType::MONEY_COUNTER, FxPlayMode::FRAME, 1.0f, 1.0f);
        StartRoutine(VibrationMgr::VibrateContinously(VibrationType::LightImpact, 5, 0.2f, 0.0f));
    });
    const float declineAt = DeclineDelay(Storage::AB_50_NewLevelWin.Value(), Storage::LevelTotal.Value());
    s.InsertCallback(declineAt, [this] {
        // The video may have paid before the delay ran out. Without this test the decline would be
        // enabled again after CompletePhase1 had put it away.
        if (paid_) return;
        if (engine::ui::Text* t = noThanksButtonText.Get()) UITweens::Fade(t, kDeclineAlpha, kDeclineFadeTime);
        if (ButtonBase* b = noThanksButton.Get()) b->SetButtonEnabled(true);
    });
}

// Stops the needle and offers the video. Payment happens only in the reward callback; if that
// never comes, the earnings stay unpaid, the needle stays where it stopped and the decline remains
// the way on.
void LevelCompletedDialog_Full::XMoneyClicked() {
    if (paid_) return;
    xCoinsArrowStopped_ = true;
    if (Object* arrow = XCoinsArrow.Get()) Tweens::Kill(arrow->transform());
    // The last timed reading can be a tenth of a second old. Reading again after the needle has
    // stopped makes the multiplier match what the player sees.
    CalculateXAmountMultiplier();
    // The callback can arrive after the dialog is gone, so it holds a Ref and resolves it then,
    // not a bare this. It also tests paid_ again, as the decline may have paid meanwhile.
    Ref<LevelCompletedDialog_Full> self(this);
    AdManager::ShowRV(RewardedAdType::LVL_FINISHED_X_MONEY, [self] {
        LevelCompletedDialog_Full* d = self.Get();
        if (d == nullptr || d->paid_) return;
        AudioManager::Play(FxType::DOUBLE_COINS, FxPlayMode::FRAME, 1.0f, 1.0f);
        d->xCoinsAdWatched_ = true;
        // Has to be set before CompletePhase1, which pays by this value and not by the needle's
        // reading.
        d->realXCoinsMultiplier_ = d->tmpXCoinsMultiplier_;
        d->CompletePhase1();
    });
}

// Declining leaves realXCoinsMultiplier_ at its initial 1, so CompletePhase1 pays the plain
// earnings.
void LevelCompletedDialog_Full::NoThanksClicked() {
    if (paid_) return;
    xCoinsArrowStopped_ = true;
    if (ButtonBase* b = noThanksButton.Get()) {
        b->SetButtonEnabled(false);
        Tweens::Scale(b->transform(), 0.0f, 0.2f);
    }
    if (ButtonBase* b = buttonPhase1.Get()) b->SetButtonEnabled(false);
    CompletePhase1();
}

void LevelCompletedDialog_Full::CompletePhase1() {
    // Both offers lead here; whichever comes first pays, once.
    if (paid_) return;
    // Set before anything is stored, so any later call, from either button or a late video
    // callback, returns at the test above.
    paid_ = true;
    for (ButtonBase* b : {buttonPhase1.Get(), noThanksButton.Get()}) {
        if (b == nullptr) continue;
        b->SetButtonEnabled(false);
        b->GetObject()->SetActive(false);
    }

    const std::int64_t earned = currencyMainEarnedThisRound_;
    // 32 earned at x3 pays 96; after a decline it pays 32.
    const std::int64_t t = earned * realXCoinsMultiplier_;
    // The payment and the end of the pending payout the win stored are one step: a
    // kill before it is paid at the next start at multiplier 1, a kill after it
    // is never paid again.
    Storage::OneStep([&] {
        Storage::SetCurrencySecond(SaturatingAdd(Storage::CurrencySecond(), t));
        Storage::PlayerGemsCollectedTotal.Increase(t);
        Storage::SetCurrencyMain(SaturatingAdd(Storage::CurrencyMain(), t));
        engine::Prefs::Store().DeleteKey(Storage::PendingLevelPayout.propertyName);
    });
    const int coins = CoinsToFly(t, earned);

    // The payment is already stored, so it is taken off again for display: a balance that went
    // from 500 to 596 still shows 500 while the coins set out.
    if (!Storage::ABTestBigCached)
        SetLabel(currencyMainUpperValue, MathUtils::FormatNumber(std::max<std::int64_t>(0, Storage::CurrencyMain() - t)));

    Record& r = LastRecord();
    r.multiplierPaid = realXCoinsMultiplier_;
    r.paid = t;
    r.coinsFlown = coins;

    engine::Sequence s = NewSequence();
    // The count is captured by value because the callback runs after this function has returned.
    s.InsertCallback(0.1f, [this, coins] {
        if (UICoinsAnimation* a = currencyMainAnimation.Get()) a->Animate(currencyMainAnimationTarget.Get(), coins, kCoinRadius);
    });
    // After a video the three lines count from their base to the multiplied amount, a bonus of 5
    // at x3 from 5 to 15. After a decline they already show what was paid.
    if (xCoinsAdWatched_) {
        const int m = realXCoinsMultiplier_;
        s.InsertCallback(0.0f, [this, m] {
            StartRoutine(MathUtils::MoneyCounter(balloonsBonusGems_, std::int64_t{balloonsBonusGems_} * m,
                                                 LabelSetter(balloonsGemsAmount), 0.5f, "+"));
            StartRoutine(MathUtils::MoneyCounter(flyBonusGems_, std::int64_t{flyBonusGems_} * m, LabelSetter(flyGemsAmount),
                                                 0.6f, "+"));
            StartRoutine(MathUtils::MoneyCounter(collectedBonusGems_, std::int64_t{collectedBonusGems_} * m,
                                                 LabelSetter(bonusGemsAmount), 0.7f, "+"));
        });
    }
    // One second leaves room for the longest of these counters, 0.7, to finish before the page
    // goes.
    s.InsertCallback(1.0f, [this] { HidePhase1(); });
}

void LevelCompletedDialog_Full::HidePhase1() {
    page_ = "rankings";
    const bool fast = ab50FastAnimations_;
    engine::Sequence s = NewSequence();
    // Starts at 1: the first element is not shrunk here and keeps its scale.
    for (std::size_t i = 1; i < animatedElements1.size(); ++i)
        if (Object* o = animatedElements1[i].Get())
            s.Insert(0.15f * static_cast<float>(i), Tweens::Scale(o->transform(), 0.0f, 0.3f));
    if (Object* o = currencyFirstWrapper.Get()) s.Insert(0.0f, Tweens::Scale(o->transform(), 0.0f, 0.15f));
    if (Object* o = worldRankingsScaleWrapper.Get()) s.Insert(fast ? 0.2f : 0.6f, Tweens::Scale(o->transform(), 1.0f, 0.4f));
    // The climb starts 0.2 seconds after the board begins to grow, halfway through its growth, in
    // both the fast and the normal timing.
    s.InsertCallback(fast ? 0.4f : 0.8f, [this] { RankingsAnimate(); });
    s.InsertCallback(fast ? 0.7f : 1.1f, [this] {
        // A second flight from the same animation widget, this time to the rankings. Its number of
        // images is fixed and says nothing about the sum paid.
        if (UICoinsAnimation* a = currencyMainAnimation.Get()) a->Animate(RankingsGemsTarget(), kRankingsCoins, kRankingsCoinRadius);
    });
    if (Object* o = worldRankingsContinueButton.Get())
        s.Insert(fast ? 0.3f : 1.2f, Tweens::Scale(o->transform(), 1.0f, 0.3f));
    // Clears the coin images of both flights once the rankings flight has had well over a second.
    s.InsertCallback(2.5f, [this] {
        if (UICoinsAnimation* a = currencyMainAnimation.Get()) a->DisableAll();
    });
}

void LevelCompletedDialog_Full::RankingsContinueClicked() {
    // Hidden first, so the button can't be pressed again while the next page comes in.
    SetShown(worldRankingsContinueButton, false);
    RankingsStop();
    if (Object* o = worldRankingsScaleWrapper.Get()) Tweens::Scale(o->transform(), 0.0f, 0.2f);
    const bool shortRun = Storage::AB_50_NewLevelWin.Value() && Storage::LevelTotal.Value() <= 3;
    if (!shortRun) {
        // Balloons go before the gift, which is opened directly from here only when the balloon
        // bar is off. With neither bar in use, or on a short run, the dialog closes.
        if (balloonProgressEnabled_) {
            ShowPhase2(true);
            return;
        }
        if (giftProgressEnabled_) {
            ShowPhase2(false);
            return;
        }
    }
    HideDialog();
}

} // namespace game
