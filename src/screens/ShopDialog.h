#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialog.h"
#include "ui/ButtonBase.h"
#include "ui/ColorButton.h"
#include "ui/UICoinsAnimation.h"
#include "util/DateTime.h"

namespace game {

class ShopPage;
class ShopSkinButton;
class Skin;

// The shop: pages of looks to swipe between, the character (or the balloon) wearing
// the worn look on the preview stage, a button that rolls a random locked look of the
// page for gems, looks a video unlocks, and free gems for a video every 15 minutes.
class ShopDialog : public engine::Behaviour<ShopDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "ShopDialog";

    std::vector<engine::Ref<ShopPage>> shopPages;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::HorizontalScrollSnap> pager;
    engine::Ref<engine::Object> unlockButton;
    engine::Ref<ButtonBase> unlockButtonBase;
    engine::Ref<ColorButton> unlockButtonColor;
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<UICoinsAnimation> uiGemsAnimation;
    engine::Ref<engine::Transform> uiGemsAnimationTarget;
    engine::Ref<engine::Object> extraGemsButton;
    // One tab per page above the grid, lit for the page shown.
    std::vector<engine::Ref<engine::ui::Image>> pageTabs;

    static constexpr int kExtraGems = 350;
    static constexpr double kExtraGemsCooldownSeconds = 15.0 * 60.0;
    static constexpr int kRollTicks = 15;
    static constexpr float kTickGap = 0.15f;
    static constexpr float kTickShrink = 0.015f;
    static constexpr float kRollEnableDelay = 0.3f;
    static constexpr float kRollGrantDelay = 0.5f;
    static constexpr int kRepickLimit = 100;
    static constexpr float kNoTickAfterOpening = 0.5f;
    static constexpr float kMoneyErrorTime = 0.2f;
    static constexpr float kTabActiveAlpha = 1.0f;
    // The local clock the free-gems wait is measured on; tests move it.
    static inline DateTime (*LocalNow)() = &DateTime::Now;
    // Seconds since the free gems were last taken; a stamp later than now reads as now.
    static double ExtraGemsWaitedSeconds();

    // Time of roll tick i from the tap, and of the grant.
    static float TickTime(int i) { return static_cast<float>(i) * kTickGap - static_cast<float>(i) * kTickShrink; }
    static float GrantTime() { return TickTime(kRollTicks - 1) + kRollGrantDelay; }

    // Called by the opener between DialogMgr::Create and RequestShow.
    void Initialize();

    // Handlers bound in the template.
    void UnlockSkinClicked();
    void ContinueClicked();
    void GetExtraGemsClicked();
    void OnSkinButtonClicked(ShopSkinButton* button);
    void GoToPage(int page);

    void SelectRollButton(int index);
    void RefreshCoins();
    void FadeMoneyError();

    ShopPage* CurrentPage() const;
    int CurrentPageIndex() const;
    // A roll is under way, started from this shop or from one closed since: one at a time.
    bool IsRolling() const { return RollUnderWay(); }
    static bool RollUnderWay() { return engine::Tweens::IsTweening(&RollTarget()); }
    // The look a roll under way has bought and not yet shown: the shop draws it
    // locked until the roll lands on it.
    static bool HiddenUntilRevealed(const Skin* skin, int index) {
        return RollUnderWay() && skin == rollSkin_ && index == rollWon_;
    }
    // The price of a roll on a page, by the A/B flag's table.
    static std::int64_t RollCost(const ShopPage& page);

    // Bookkeeping after a balloon look is unlocked: the count, the next look the
    // level-completed dialog works towards, and the random colour dropped for the look.
    static void OnBalloonLookUnlocked(int index);
    // The stored part of it, which goes into the purchase's step.
    static void RecordBalloonLookUnlocked(int index);

    void OnDestroy() override;

protected:
    bool ShowDialogBackground() const override { return false; }
    void OnShow() override;
    void InAnimationStarted() override;
    void InAnimationEnded() override;
    void OutAnimationEnded() override;

private:
    void OnScrollPageChanged(int screen);
    void RefreshBuyButton(int screen);
    void RefreshButtons();
    std::int64_t GetCostOnCurrentPage() const;
    void SelectRollButton(ShopPage* page, int index);
    void GrantExtraGems();
    void RestoreHud();
    engine::Routine LiftAdMarks();

    engine::Ref<ShopPage> currentPage;
    float dialogInitTime = 0.0f;
    int TargetStartingPage = 0;
    // The roll under way (its sequence is tagged with this, in the current world's
    // tweens, so a world that is gone takes its roll with it) and what it bought,
    // shared by every shop.
    static engine::Identity& RollTarget() {
        static engine::Identity target;
        return target;
    }
    static inline const Skin* rollSkin_ = nullptr;
    static inline int rollWon_ = -1;
    engine::Ref<engine::Object> hiddenHud_;
};

// A page tab: sends the pager to its page.
class ShopPageTab : public engine::Behaviour<ShopPageTab> {
public:
    int page = 0;
    void OnClick();
    bool WantsTicks() const override { return false; }
};

} // namespace game
