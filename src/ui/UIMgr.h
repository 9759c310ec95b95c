#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/events/Hook.h"
#include "engine/render/Effects.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Property.h"
#include "persistence/SceneSingleton.h"
#include "ui/KeyPanel.h"

namespace game {

class ButtonBase;
class GameProgressPanel;

// The HUD's root: the before-battle screen (gem balance, the two gem upgrades, shop,
// quests and the start control) and the during-battle screen, plus the HUD parts
// other systems drive. The references are the scene's to fill in; any left empty is
// simply skipped, so a cut-down scene (a test, a tool) still runs.
class UIMgr : public engine::Behaviour<UIMgr, SceneSingleton<UIMgr>> {
public:
    // Screens.
    engine::Ref<engine::Object> beforeBattleUI;
    engine::Ref<engine::Object> duringBattleUI;
    engine::Ref<engine::Object> MainCanvas;

    // Currency.
    engine::Ref<engine::ui::Text> currencyText;
    engine::Ref<engine::ui::Text> currencyText2;
    engine::Ref<engine::ui::Image> GemCountImage;
    engine::Ref<engine::ui::Text> currencyDuringGameText;

    // Keys.
    engine::Ref<KeyPanel> duringBattleKeyPanel;

    // Upgrades.
    engine::Ref<engine::Object> incrementalWrapperNormal;
    engine::Ref<engine::Object> incrementalWrapperAB;
    engine::Ref<engine::ui::Text> abBalloonLevelText;
    engine::Ref<engine::ui::Text> abBalloonCostText;
    engine::Ref<engine::ui::Text> abPassiveLevelText;
    engine::Ref<engine::ui::Text> abPassiveCostText;
    engine::Ref<engine::Object> abBalloonWrapperActive;
    engine::Ref<engine::Object> abBalloonWrapperInactive;
    engine::Ref<engine::Object> abPassiveWrapperActive;
    engine::Ref<engine::Object> abPassiveWrapperInactive;
    engine::Ref<engine::ParticleSystem> balloonsPS;
    engine::Ref<engine::ParticleSystem> passivePS;
    engine::Ref<engine::ParticleSystem> playerPassivePS;

    // The one-time presentation of the upgrade panel.
    engine::Ref<engine::Object> newIncrementalWrapper;
    engine::Ref<engine::Transform> newIncrementalWrapperPresentationPos;

    // Navigation.
    engine::Ref<engine::Object> shopButton;
    engine::Ref<engine::Object> questsButton;
    engine::Ref<engine::Object> questsCompletedMark;
    engine::Ref<engine::Transform> dragToMoveArrow;

    // Balloon colour roll.
    engine::Ref<ButtonBase> balloonColorButton;
    engine::Ref<engine::Transform> balloonColorButtonRotator;
    engine::Ref<engine::ParticleSystem> balloonColorPS;

    // Sky finish and power.
    engine::Ref<engine::Object> ab52FinishPanel;
    engine::Ref<engine::Object> ab52FinishCurrentScorePanel;
    engine::Ref<engine::Object> ab52FinishBestScorePanel;
    engine::Ref<engine::ui::Text> ab52FinishCurrentScoreText;
    engine::Ref<engine::ui::Text> ab52FinishBestScoreText;
    engine::Ref<engine::Transform> ab52FinishNewBest;
    engine::Ref<engine::Object> ab52SidePanel;
    engine::Ref<engine::Transform> ab52PlayerMark;
    engine::Ref<engine::Object> powerPanel;
    engine::Ref<engine::ui::Image> powerFillImage;
    engine::Ref<engine::Object> powerHand;
    engine::Ref<engine::Transform> powerGreatMark;
    engine::Ref<engine::ui::Text> powerGreatText;
    engine::Ref<engine::Object> finishAbBalloonDropProgressSlider;

    // Other.
    engine::Ref<GameProgressPanel> gameProgresPanel;
    engine::Ref<engine::Object> tapToHitPanel;
    engine::Ref<engine::Object> flyTutorial;

    // Where the upgrade panel rests, in its parent's space.
    glm::vec3 newIncrementalDefaultPos{0.0f};
    static inline BoolProperty NewIncrementalAlreadyPresented{"NewIncrementalAlreadyPresented", false};
    static constexpr std::array<const char*, 5> POWER_GREAT_TEXTS{"AMAZING!", "GREAT!", "AWESOME!", "SUPREME!", "NICE!"};
    static constexpr std::array<int, 24> AB34_BalloonCosts{6,   18,  36,  42,  78,  90,  102, 120, 150, 168, 180, 186,
                                                           210, 222, 240, 300, 360, 390, 408, 420, 432, 444, 480, 540};
    static constexpr std::array<int, 24> AB34_PassiveCosts{4,   12,  24,  28,  52,  60,  68,  80,  100, 112, 120, 124,
                                                           140, 148, 160, 200, 240, 260, 272, 280, 288, 296, 320, 360};
    static constexpr const char* kNotEnoughGems = "Not enough gems!";
    static constexpr int kPurchaseParticles = 30;

    static inline engine::Hook<> OnIncrementalBalloonChanged;

    static std::int64_t GetBalloonCost();
    static std::int64_t GetPassiveIncomeCost();
    static bool CanBuyBalloon();
    static bool CanBuyPassiveIncome();

    void RefreshButtons();
    void RefreshMissionsButton();
    // The shared gem icon shows with the before- and during-battle screens only.
    void SetGemIconShown(bool shown);

    // Button handlers.
    // The start control: the level begins at the end of this frame, once every
    // other handler of the tap has run.
    void OnDragToMoveClick();
    void OnBalloonClicked();
    void OnPassiveIncomeClicked();
    void ShopButtonClicked();
    void QuestsButtonClicked();
    void BalloonColorClicked();
    // The chest round: create the chests dialog, set it up and ask for it to show.
    // Opened after the screen transition that follows a level-completed dialog which
    // armed GMgr::ShowChestsDialogOnNextLoad, and by the developer key C.
    static void OpenChests();
    // The round made of the banked keys (or the one a closed game left open), on
    // file, then shown: after the screen transition that follows a level-completed
    // dialog which armed it.
    static void OpenChestRound();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCurrencyMainChanged();
    void OnLevelLoaded();
    void OnLevelBegin();
    void OnLevelEnd();
    void AfterScreenTransitionFinished();
    void SetBalanceLabels();
    void ResetNewIncrementalPosition();
    // The camera cuts to the character and back a second (real time) later.
    void ShowUpgradeCamera();
    void FinishColorRoll();
    static engine::Routine BeginAtEndOfFrame();
};

} // namespace game
