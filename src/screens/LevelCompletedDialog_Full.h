#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "persistence/Skin.h"
#include "persistence/SkinPreview_ActiveInactive.h"
#include "screens/WorldRankingsPanel.h"
#include "ui/BaseDialog.h"
#include "ui/ButtonBase.h"
#include "ui/UICoinsAnimation.h"

namespace game {

// The reward screen after a won level. One dialog runs the whole after-level chain:
//   earnings   three reward lines count up, a needle swings over x2..x5 and a video
//              multiplies the level's gems (or the player declines after a delay);
//   rankings   the board slides in and the player climbs;
//   balloons   the balloons carried over the line fill the bar to the next balloon look;
//   gift       every win fills a bar towards a random helmet;
//   closing    a collected key is banked, the world bar advances, the next level loads.
// Everything a page earns is stored when it is worked out, before its animation, so a
// game closed halfway keeps it.
class LevelCompletedDialog_Full : public engine::Behaviour<LevelCompletedDialog_Full, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "LevelCompletedDialog_Full";

    // --- Widgets of the earnings page and the rankings step (set by the template) ---
    std::vector<engine::Ref<engine::Object>> animatedElements1;
    std::vector<engine::Ref<engine::Object>> animatedElements2;
    std::vector<engine::Ref<engine::Object>> animatedElementsBalloons;
    std::vector<engine::Ref<engine::Object>> animatedElementsProgression;
    engine::Ref<engine::ui::Text> balloonsAmount, balloonsGemsAmount;
    engine::Ref<engine::ui::Text> flyAmount, flyGemsAmount;
    engine::Ref<engine::ui::Text> bonusAmount, bonusGemsAmount;
    std::vector<engine::Ref<engine::Object>> bonusAmountObjects;
    engine::Ref<engine::ui::Text> currencyMainEarnedText, currencyMainEarnedText2, currencyMainEarnedText3;
    engine::Ref<engine::Object> XCoinsArrow;
    engine::Ref<engine::Object> leftX2, leftX3, leftX4, X5, rightX4, rightX3, rightX2;
    engine::Ref<engine::ui::Text> XAmountText;
    engine::Ref<ButtonBase> buttonPhase1;
    engine::Ref<ButtonBase> noThanksButton;
    engine::Ref<engine::ui::Text> noThanksButtonText;
    engine::Ref<UICoinsAnimation> currencyMainAnimation;
    engine::Ref<engine::Transform> currencyMainAnimationTarget;
    engine::Ref<engine::Object> currencyMainUpperPanel;
    engine::Ref<engine::ui::Text> currencyMainUpperValue;
    // Kept for the second currency's flight, which no reward uses.
    engine::Ref<UICoinsAnimation> currencySecondAnimation;
    engine::Ref<engine::Transform> currencySecondAnimationTarget;
    engine::Ref<engine::ui::Text> currencySecondUpperValue;
    engine::Ref<engine::Object> currencyFirstWrapper;
    engine::Ref<engine::Object> worldRankingsScaleWrapper, worldRankingsContinueButton;
    engine::Ref<WorldRankingsPanel> worldRankingsPanel;
    // Where the rankings board sits on its page, and where the gems fly without one.
    engine::Ref<engine::Object> worldRankingsBoardSlot;
    engine::Ref<engine::Transform> worldRankingsGemsTarget;
    engine::Ref<engine::Object> wrapperPhase1, wrapperPhase2, wrapperPhaseBalloons, wrapperProgression;
    engine::Ref<engine::Object> dialogHeader, progressionHeader;
    engine::Ref<engine::ui::Toggle> autoEquipToggle;

    // --- Widgets of the gift, balloon and world pages ---
    engine::Ref<engine::ui::Slider> newSkinProgressSlider;
    engine::Ref<engine::ui::Text> newSkinProgressValueText;
    engine::Ref<engine::Object> skinUnlockedWrapper1, giftSmokes;
    engine::Ref<engine::Object> giftProgressWrapper, giftUnlockedWrapper;
    engine::Ref<engine::Object> giftClaimButton, giftDoubleButton;
    engine::Ref<engine::Object> giftProgressNoThanksButton;
    engine::Ref<engine::ui::Text> giftProgressAdText;
    engine::Ref<ButtonBase> buttonCollectGift;
    engine::Ref<ButtonBase> giftCollectNoThanksButton;
    engine::Ref<engine::ui::Text> giftCollectNotThanksButtonText;
    engine::Ref<engine::ui::Slider> balloonsProgressSlider;
    engine::Ref<engine::ui::Text> balloonsProgressValueText;
    engine::Ref<engine::Object> skinUnlockedBalloonsWrapper, balloonsSmokes;
    engine::Ref<engine::Object> balloonsClaimButton, balloonsDoubleButton, balloonNoThanksButton;
    engine::Ref<engine::Object> balloonClaimButtonScaleWrapper;
    engine::Ref<engine::Object> balloonsClaimWrapperContinue, balloonsClaimWrapperClaimWithAd;
    engine::Ref<engine::ui::Text> balloonsAdditionalCountText, balloonClaimText;
    engine::Ref<engine::ui::Slider> progressionSlider;
    engine::Ref<engine::ui::Text> progressionValueText;
    engine::Ref<engine::ui::Text> progressionHeaderText;
    engine::Ref<engine::ui::Image> progressionHeaderImage;
    // The looks on offer, shown on the gift and balloon pages.
    engine::Ref<SkinPreview_ActiveInactive> helmetPreview, balloonPreview;

    // What the last dialog earned and advanced, for the dump and the scenarios. It
    // outlives the dialog, which is gone once the next level plays.
    struct Record {
        int dialogs = 0;
        int completedLevel = 0;
        std::int64_t collectedGems = 0;
        int collectedBonusGems = 0;
        int balloonsBonusGems = 0;
        int flyBonusGems = 0;
        std::int64_t earned = 0;
        int multiplierPaid = 0; // 0 until paid
        std::int64_t paid = 0;
        int coinsFlown = 0;
        bool giftEnabled = false;
        int giftStart = 0, giftTarget = 0, giftStored = 0;
        bool giftSkinUnlocked = false;
        int giftSkinId = -1;
        bool balloonEnabled = false;
        int balloonStart = 0, balloonTarget = 0, balloonRequired = 0, balloonStored = 0;
        bool balloonSkinUnlocked = false;
        int worldStart = -1, worldAdded = 0, worldShown = 0, worldStored = 0;
        bool newWorld = false;
        bool keyBanked = false;
        int keys = 0;
        bool chestsArmed = false;
        bool closed = false;
        bool nextLevelRequested = false;
    };
    static Record& LastRecord();

    // The gems collected in the level (after any finish bonus); the other two are kept
    // for a second currency that no level pays.
    void Initialize(std::int64_t currencyMainEarnedThisRound, bool animateSecondCurrency,
                    std::int64_t currencySecondEarnedThisRound);

    // Button handlers, bound in the template.
    void XMoneyClicked();
    void NoThanksClicked();
    void RankingsContinueClicked();
    void ClaimGiftProgressClicked();
    void GiftPhaseDoubleProgressClicked();
    void ContinuePhase2Clicked();
    void CollectGiftAdClicked();
    void NoThanksGiftClicked();
    void ClaimBalloonClicked();
    void BalloonsPhaseDoubleProgressClicked();
    void BalloonsPhaseNoThanksClicked();
    void OnBalloonClaimAdFinished();
    void OnAutoEquipButtonClicked();

    // Steps of the dialog's own chain.
    void ShowPhase1();
    void CompletePhase1();
    void HidePhase1();
    void InitializeGiftProgress(bool fromAd);
    void InitializeBalloonProgress(bool fromAd);
    void ShowPhase2(bool balloons);
    void AnimateGiftSlider();
    void AnimateBalloonProgress();
    void InitializeProgressionProgress();
    void AnimateProgressionProgress();
    void AnimateNewWorldUnlocked();
    void HideDialog();

    // The rules, on their own so they can be checked.
    // Whole tens, rounded up: 23 -> 3, 20 -> 2, 0 -> 0.
    static int BonusTens(double amount);
    // The level's earnings before any multiplier: twice the gems collected plus the
    // balloons' and the height's tens. The win stores it as the pending payout.
    static std::int64_t BaseEarnings(std::int64_t collectedGems, int helium, float flight);
    struct NeedleReading {
        int multiplier = 1;
        int mark = 0; // 0..6: leftX2, leftX3, leftX4, X5, rightX4, rightX3, rightX2
    };
    static NeedleReading ReadNeedle(float x);
    // Gem images that fly for a payment of `paid` out of `earned` before the video.
    static int CoinsToFly(std::int64_t paid, std::int64_t earned);
    // Seconds after the earnings page opens at which the decline becomes usable.
    static float DeclineDelay(bool fastFlag, int levelTotal);
    // Seconds after the helmet is revealed at which its decline becomes usable.
    static float GiftDeclineDelay(bool fastFlag, int levelTotal);
    // Percentage points a won level adds to the gift bar.
    static int GiftProgressStep(int levelTotal, bool editor, bool fromAd);
    struct WorldStep {
        int added = 0;  // points this level adds
        int shown = 0;  // where the bar ends, at most 100
        int stored = 0; // the saved value: 0 once a world is complete
    };
    static WorldStep StepWorldProgress(int progress, int roll, int levelTotal);

    // State, read by tests and the dump.
    // The gems collected in the level, as Initialize received them.
    std::int64_t CollectedGems() const { return collectedGems_; }
    std::int64_t CurrencyMainEarnedThisRound() const { return currencyMainEarnedThisRound_; }
    int collectedBonusGems() const { return collectedBonusGems_; }
    int balloonsBonusGems() const { return balloonsBonusGems_; }
    int flyBonusGems() const { return flyBonusGems_; }
    int TMPXCoinsMultiplier() const { return tmpXCoinsMultiplier_; }
    int RealXCoinsMultiplier() const { return realXCoinsMultiplier_; }
    bool XCoinsAdWatched() const { return xCoinsAdWatched_; }
    bool XCoinsArrowStopped() const { return xCoinsArrowStopped_; }
    bool AB50_FastAnimations() const { return ab50FastAnimations_; }
    bool AnimateSecondCurrency() const { return animateSecondCurrency_; }
    int CompletedLevelNumber() const { return completedLevelNumber_; }
    bool SkinUnlocked() const { return skinUnlocked_; }
    bool SkinUnlockedBalloons() const { return skinUnlockedBalloons_; }
    bool GiftProgressEnabled() const { return giftProgressEnabled_; }
    bool BalloonProgressEnabled() const { return balloonProgressEnabled_; }
    int StartingProgressGift() const { return startingProgressGift_; }
    int ProgressToAddGift() const { return progressToAddGift_; }
    int GiftRequiredProgress() const { return giftRequiredProgress_; }
    int TargetProgressGift() const { return targetProgressGift_; }
    const std::optional<Skin::SkinResult>& UnlockedSkinResult() const { return unlockedSkinResult_; }
    int StartingProgressBalloons() const { return startingProgressBalloons_; }
    int ProgressToAddBalloons() const { return progressToAddBalloons_; }
    int BalloonsRequiredProgress() const { return balloonsRequiredProgress_; }
    int TargetProgressBalloons() const { return targetProgressBalloons_; }
    int NextBalloonIndexToUnlockCached() const { return nextBalloonIndexToUnlockCached_; }
    int CachedBalloonSkinToUnlock() const { return cachedBalloonSkinToUnlock_; }
    bool ContinuePhase2AlreadyClicked() const { return continuePhase2AlreadyClicked_; }
    bool ContinuePhaseBalloonAlreadyClicked() const { return continuePhaseBalloonAlreadyClicked_; }
    int ProgressionAmountToAdd() const { return progressionAmountToAdd_; }
    // The page on screen: "earnings", "rankings", "balloons", "gift", "world" or "closed".
    const char* PageName() const { return page_; }

    void Update() override;

protected:
    void InAnimationStarted() override;
    void InAnimationEnded() override;
    void OutAnimationEnded() override;
    float AnimationOutTime() const override { return 0.01f; }

private:
    void CalculateXAmountMultiplier();
    engine::Object* Mark(int index) const;
    // The rankings board and the world scene are screens of their own that this dialog
    // drives; either may be missing (a template without a board, a scene without the
    // world), and the dialog then runs on without it.
    void RankingsInitialize(std::int64_t earned);
    void RankingsAnimate();
    void RankingsStop();
    engine::Transform* RankingsGemsTarget() const;
    void WorldInitialize();
    void WorldAddBalloons(int amount);
    void WorldAnimateFly();
    void WorldHide();
    void LoadNextLevel();
    void Throb(engine::Transform* bar);
    void ShowPage(engine::Object* page);
    engine::Sequence NewSequence();

    std::int64_t currencyMainEarnedThisRound_ = 0;
    std::int64_t collectedGems_ = 0;
    int collectedBonusGems_ = 0;
    int balloonsBonusGems_ = 0;
    int flyBonusGems_ = 0;
    int tmpXCoinsMultiplier_ = 1;
    int realXCoinsMultiplier_ = 1;
    bool xCoinsAdWatched_ = false;
    bool xCoinsArrowStopped_ = false;
    float nextXCoinsArrowCheck_ = 0.0f;
    bool ab50FastAnimations_ = false;
    bool animateSecondCurrency_ = false;
    int completedLevelNumber_ = 0;
    bool paid_ = false;
    bool closing_ = false;

    bool giftProgressEnabled_ = false;
    int startingProgressGift_ = 0;
    int progressToAddGift_ = 0;
    int giftRequiredProgress_ = 100;
    int targetProgressGift_ = 0;
    bool skinUnlocked_ = false;
    std::optional<Skin::SkinResult> unlockedSkinResult_;
    bool balloonProgressEnabled_ = false;
    int startingProgressBalloons_ = 0;
    int progressToAddBalloons_ = 0;
    int balloonsRequiredProgress_ = 0;
    int targetProgressBalloons_ = 0;
    bool skinUnlockedBalloons_ = false;
    int nextBalloonIndexToUnlockCached_ = 0;
    int cachedBalloonSkinToUnlock_ = 0;
    bool continuePhase2AlreadyClicked_ = false;
    bool continuePhaseBalloonAlreadyClicked_ = false;
    bool giftNoThanksAlreadyDisabled_ = false;
    bool balloonNoThanksAlreadyDisabled_ = false;
    int progressionAmountToAdd_ = 0;
    const char* page_ = "earnings";
};

} // namespace game
