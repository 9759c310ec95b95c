/*
 * Runs the HUD from saved state: it prices and sells the two gem upgrades, switches between the
 * before-battle and during-battle screens, and opens the shop, quest and chest dialogs. Awake
 * hooks it to GMgr's level events and to the gem balance, and OnDestroy unhooks it. Storage holds
 * the balance, upgrade levels and chest round, and RefreshButtons redraws the upgrade panel from
 * it, so a handler must write Storage before it refreshes or raises an event. A loaded level
 * resets the widgets, and the end of the screen transition then spends the one-shot flags for the
 * quest mark, chest round and panel presentation.
 */
#include "ui/UIMgr.h"

#include <glm/vec2.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/GMgr.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "screens/ChestsDialog.h"
#include "screens/QuestManager.h"
#include "screens/QuestsDialog.h"
#include "services/AudioManager.h"
#include "screens/ShopDialog.h"
#include "services/VibrationMgr.h"
#include "startup/DeveloperTools.h"
#include "ui/ButtonBase.h"
#include "ui/DialogMgr.h"
#include "ui/GameProgressPanel.h"
#include "ui/ScreenTextAnimation.h"
#include "util/Logs.h"

namespace game {
namespace {

constexpr int kDeveloperKeys = 3;

// GetPassiveIncomeCost checks its index against this length too, so the two cost tables must keep
// the same number of entries.
constexpr int kTableLength = static_cast<int>(UIMgr::AB34_BalloonCosts.size());
// The arrow of the start prompt swings between x and -x.
constexpr float kArrowSwingTime = 1.2f;
constexpr float kPresentationTime = 1.0f;
constexpr float kUpgradeCameraTime = 1.0f;
// Only has to outrank the scene's other cameras while an upgrade is shown; ShowUpgradeCamera puts
// the priority back to 0 afterwards.
constexpr int kUpgradeCameraPriority = 10;
constexpr float kBalloonPuffScale = 1.3f;
constexpr float kBalloonPuffTime = 0.6f;
constexpr float kBalloonSettleTime = 0.3f;
constexpr float kColorRollTime = 2.0f;
// In degrees: 1800 / 360 is five whole turns, so the rotator comes to rest at the angle it started
// from.
constexpr float kColorRollTurns = 1800.0f;
// Ten ticks 0.2 s apart fall at 0, 0.2 and so on up to 1.8 s, so the last one sounds before the 2
// s roll ends.
constexpr int kColorRollTicks = 10;
constexpr float kColorRollTickGap = 0.2f;
constexpr int kPassivePercentPerLevel = 5;

// Gives null for an empty reference, so callers test only the result.
engine::ui::RectTransform* PanelRect(const engine::Ref<engine::Object>& o) { return o ? engine::ui::RectOf(o.Get()) : nullptr; }

// The helpers from here on carry the rule that an empty scene reference is skipped; going through
// them spares each caller its own check.
void SetActive(const engine::Ref<engine::Object>& o, bool active) {
    if (o) o->SetActive(active);
}

void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& text) {
    if (t) t->text = text;
}

void NotEnoughGems() {
    VibrationMgr::Vibrate(VibrationType::Failure);
    ScreenTextAnimation::Animate(UIMgr::kNotEnoughGems, {0.5f, 0.5f});
}

// Both upgrade buttons ring the same till and pop.
void PlayPurchaseSounds() {
    AudioManager::Play(FxType::BUILDER_COLLECT_COIN, FxPlayMode::FRAME, 1, 1);
    AudioManager::Play(FxType::POP2, FxPlayMode::FRAME, 1, 1);
}

void Emit(const engine::Ref<engine::ParticleSystem>& ps, int count) {
    if (ps) ps->Emit(count);
}

} // namespace

// The price of the next level, where n is the number of levels already bought. With the AB_34 flag
// off it is linear: 100 for n = 0, 550 for n = 1. With it on, n from 0 to 23 reads the table, and
// later levels go on from there: n = 23 costs 540, n = 24 costs 600, n = 25 costs 660.
std::int64_t UIMgr::GetBalloonCost() {
    const int n = Storage::IncrementalBalloons.Value();
    if (!Storage::AB_34_NewLevels.Value()) return static_cast<std::int64_t>(n * 450 + 100);
    if (n >= 0 && n < kTableLength) return AB34_BalloonCosts[static_cast<std::size_t>(n)];
    return static_cast<std::int64_t>((n - kTableLength) * 60 + 600);
}

// Works as GetBalloonCost does, with its own table and slopes: flag off gives 120 for n = 0 and
// 640 for n = 1; flag on gives 4 for n = 0 and, past the table, 620 for n = 24 and 690 for n = 25.
std::int64_t UIMgr::GetPassiveIncomeCost() {
    const int n = Storage::PassiveIncomeTotal.Value();
    if (!Storage::AB_34_NewLevels.Value()) return static_cast<std::int64_t>(n * 520 + 120);
    if (n >= 0 && n < kTableLength) return AB34_PassiveCosts[static_cast<std::size_t>(n)];
    return static_cast<std::int64_t>((n - kTableLength) * 70 + 620);
}

// The top upgrade level is the last one sold: past it a purchase would take gems for nothing.
bool UIMgr::CanBuyBalloon() {
    return Storage::IncrementalBalloons.Value() < Storage::kMaxUpgradeLevel && Storage::CurrencyMain() >= GetBalloonCost();
}
bool UIMgr::CanBuyPassiveIncome() {
    return Storage::PassiveIncomeTotal.Value() < Storage::kMaxUpgradeLevel && Storage::CurrencyMain() >= GetPassiveIncomeCost();
}

void UIMgr::Awake() {
    SceneSingleton<UIMgr>::Awake();
    // A duplicate must leave before the hooks are added, or each level event would be handled by
    // two HUDs.
    if (IsDuplicate()) return;
    GMgr::OnLevelLoaded.Add(this, &UIMgr::OnLevelLoaded);
    GMgr::OnLevelBegin.Add(this, &UIMgr::OnLevelBegin);
    GMgr::OnLevelEnd.Add(this, &UIMgr::OnLevelEnd);
    GMgr::AfterScreenTransitionFinished.Add(this, &UIMgr::AfterScreenTransitionFinished);
    Storage::OnCurrencyMainChanged.Add(this, &UIMgr::OnCurrencyMainChanged);
    // Anchored, not local or world: the canvas is laid out to the screen after
    // creation, which moves every local and world position of a widget anchored to an
    // edge; the anchored position is where the panel sits on any screen.
    if (engine::ui::RectTransform* r = PanelRect(newIncrementalWrapper))
        newIncrementalDefaultPos = glm::vec3(r->AnchoredPosition(), 0.0f);
}

// The swing mirrors the arrow's placed x around its parent's origin, so an arrow placed at 120
// runs to -120 and back without end. One placed at 0 would stand still.
void UIMgr::Start() {
    if (engine::Transform* arrow = dragToMoveArrow.Get()) {
        const float x = arrow->LocalPosition().x;
        engine::Tweens::LocalMoveX(arrow, -x, kArrowSwingTime)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
    RefreshButtons();
}

// The hooks belong to the classes and not to this object, so they outlive it. Each Add in Awake
// needs its Remove here, or a later event would call into a destroyed HUD.
void UIMgr::OnDestroy() {
    GMgr::OnLevelLoaded.Remove(this, &UIMgr::OnLevelLoaded);
    GMgr::OnLevelBegin.Remove(this, &UIMgr::OnLevelBegin);
    GMgr::OnLevelEnd.Remove(this, &UIMgr::OnLevelEnd);
    GMgr::AfterScreenTransitionFinished.Remove(this, &UIMgr::AfterScreenTransitionFinished);
    Storage::OnCurrencyMainChanged.Remove(this, &UIMgr::OnCurrencyMainChanged);
}

void UIMgr::Update() {
    // Developer keys: a chest round with full keys, and double speed.
    // (The developer's round is not kept on file: its keys stay banked.)
    if (!DeveloperTools::KeysOn()) return;
    if (engine::Input::GetKeyDown(engine::Key::C)) {
        Storage::SetKeys(kDeveloperKeys);
        OpenChests();
    }
    if (engine::Input::GetKeyDown(engine::Key::T)) {
        const float scale = engine::Time::TimeScale();
        // The band around 1 stands in for an exact float comparison. Normal speed becomes 2, and
        // every other scale, such as 2 or a paused 0, goes back to 1.
        engine::Time::SetTimeScale(scale > 0.9f && scale < 1.1f ? 2.0f : 1.0f);
    }
}

void UIMgr::SetBalanceLabels() {
    const std::string balance = std::to_string(Storage::CurrencyMain());
    SetText(currencyText, balance);
    SetText(currencyText2, balance);
}

// Works everything out afresh from Storage and keeps nothing between calls, so it can run at any
// time and as often as needed. Each upgrade has an active and an inactive wrapper, and exactly one
// of the two is switched on. At the top level the inactive one shows however many gems there are,
// because the CanBuy checks include the level cap.
void UIMgr::RefreshButtons() {
    const std::int64_t a = GetBalloonCost();
    const std::int64_t b = GetPassiveIncomeCost();
    const bool balloonOnSale = CanBuyBalloon();
    const bool passiveOnSale = CanBuyPassiveIncome();
    // Only the second layout of the upgrade panel is in use.
    SetActive(incrementalWrapperNormal, false);
    SetActive(incrementalWrapperAB, true);
    SetActive(abBalloonWrapperActive, balloonOnSale);
    SetActive(abBalloonWrapperInactive, !balloonOnSale);
    SetActive(abPassiveWrapperActive, passiveOnSale);
    SetActive(abPassiveWrapperInactive, !passiveOnSale);
    // The label is one ahead of the saved count: with nothing bought it reads "1 Helium".
    SetText(abBalloonLevelText, std::to_string(Storage::IncrementalBalloons.Value() + 1) + " Helium");
    // The saved level times five: level 3 reads "Speed +15%".
    SetText(abPassiveLevelText, "Speed +" + std::to_string(Storage::PassiveIncomeTotal.Value() * kPassivePercentPerLevel) + "%");
    SetText(abBalloonCostText, std::to_string(a));
    SetText(abPassiveCostText, std::to_string(b));
    SetBalanceLabels();
    // The colour roll is not offered anywhere in the game at present.
    if (balloonColorButton) balloonColorButton->GetObject()->SetActive(false);
}

void UIMgr::RefreshMissionsButton() { SetActive(questsButton, Storage::ABTestBigCached); }

void UIMgr::OnCurrencyMainChanged() {
    SetBalanceLabels();
    // GMgr's copy of the balance is kept level with the saved one on every change; without a GMgr
    // in the scene this is skipped.
    if (GMgr* g = GMgr::Instance()) g->BeforeBattleCollectedGems = Storage::CurrencyMain();
    RefreshButtons();
}

// Puts the whole HUD back to its before-battle state, since widgets may still be as the last level
// left them. Anything that a level shows, scales or moves needs its reset here.
void UIMgr::OnLevelLoaded() {
    if (gameProgresPanel) gameProgresPanel->GetObject()->SetActive(true);
    SetActive(ab52SidePanel, false);
    SetActive(ab52FinishPanel, false);
    SetActive(ab52FinishCurrentScorePanel, false);
    SetActive(ab52FinishBestScorePanel, false);
    SetActive(powerPanel, false);
    SetActive(powerHand, true);
    // Switched on here but scaled to zero below, so it stays invisible until something scales it
    // up. The scale is what hides it, not the active flag.
    if (ab52FinishNewBest) ab52FinishNewBest->GetObject()->SetActive(true);

    const int level = Storage::LevelTotal.Value();
    if (powerGreatMark) powerGreatMark->SetLocalScale(glm::vec3(0.0f));
    // The praise goes round the five texts by level: level 7 gives 7 % 5 = 2, "AWESOME!".
    SetText(powerGreatText, POWER_GREAT_TEXTS[static_cast<std::size_t>(level % static_cast<int>(POWER_GREAT_TEXTS.size()))]);
    if (ab52FinishNewBest) ab52FinishNewBest->SetLocalScale(glm::vec3(0.0f));
    SetActive(finishAbBalloonDropProgressSlider, false);

    SetActive(beforeBattleUI, true);
    SetActive(duringBattleUI, false);
    SetGemIconShown(true);
    SetBalanceLabels();
    SetActive(tapToHitPanel, false);
    RefreshButtons();
    RefreshMissionsButton();

    // The first level is the game on its own: no upgrades, shop or quests yet.
    ResetNewIncrementalPosition();
    SetActive(newIncrementalWrapper, level > 0);
    SetActive(questsButton, level > 0);
    SetActive(shopButton, level > 0);
}

void UIMgr::OnLevelBegin() {
    SetActive(beforeBattleUI, false);
    SetActive(duringBattleUI, true);
    SetGemIconShown(true);
}

void UIMgr::OnLevelEnd() {
    SetActive(beforeBattleUI, false);
    SetActive(duringBattleUI, false);
    // The icon belongs to both screens' balance; with them gone it would sit alone
    // in the corner over the end screens.
    SetGemIconShown(false);
}

void UIMgr::SetGemIconShown(bool shown) {
    if (GemCountImage) GemCountImage->GetObject()->SetActive(shown);
}

// Each flag is cleared before its action, so the next transition does not repeat it. The quest
// flag is left standing while the ABTestBigCached test is off.
void UIMgr::AfterScreenTransitionFinished() {
    if (Storage::ABTestBigCached && QuestManager::QuestRecentlyCompleted) {
        QuestManager::QuestRecentlyCompleted = false;
        SetActive(questsCompletedMark, true);
    }
    GMgr* g = GMgr::Instance();
    if (g != nullptr && g->ShowChestsDialogOnNextLoad) {
        g->ShowChestsDialogOnNextLoad = false;
        OpenChestRound();
    }
    // The presentation waits, with its flag unspent, until the player can afford at least one
    // upgrade and both scene references are filled. The panel then stays at the presentation spot
    // until a purchase or the next level load sends it home.
    if (Storage::ABTestingIncremental.Value() && !NewIncrementalAlreadyPresented.Value() &&
        (CanBuyBalloon() || CanBuyPassiveIncome()) && newIncrementalWrapper && newIncrementalWrapperPresentationPos) {
        NewIncrementalAlreadyPresented.SetValue(true);
        const engine::ui::RectTransform* to = engine::ui::RectOf(newIncrementalWrapperPresentationPos->GetObject());
        if (engine::ui::RectTransform* r = PanelRect(newIncrementalWrapper); r != nullptr && to != nullptr)
            engine::ui::UITweens::AnchorPos(r, to->AnchoredPosition(), kPresentationTime);
    }
}

void UIMgr::ResetNewIncrementalPosition() {
    if (!newIncrementalWrapper) return;
    engine::ui::RectTransform* r = PanelRect(newIncrementalWrapper);
    // Tweens are killed under both the transform and the rect, because a presentation move still
    // running would pull the panel away again after its position is set.
    engine::Tweens::Kill(newIncrementalWrapper->transform());
    if (r != nullptr) {
        engine::Tweens::Kill(r);
        r->SetAnchoredPosition(glm::vec2(newIncrementalDefaultPos));
    }
}

void UIMgr::ShowUpgradeCamera() {
    PlayerController* player = PlayerController::Instance();
    if (player == nullptr || !player->upgradeVirtualCamera) return;
    player->upgradeVirtualCamera->Priority = kUpgradeCameraPriority;
    // Each purchase schedules its own reset, so the camera returns a second after the first.
    engine::Tweens::DelayedCall(
        kUpgradeCameraTime,
        [cam = player->upgradeVirtualCamera] {
            // This runs after the method has returned, when the scene and its camera may be gone,
            // so it holds a reference and checks it instead of keeping a raw pointer.
            if (cam) cam->Priority = 0;
        },
        true);
}

void UIMgr::OnBalloonClicked() {
    // The cap is tested apart from the price, so a tap at the top level does nothing at all
    // instead of claiming that gems are short.
    if (Storage::IncrementalBalloons.Value() >= Storage::kMaxUpgradeLevel) return;
    // Read once, before the sale: raising the level below changes what GetBalloonCost returns, and
    // the player must pay the price that was on the button.
    const std::int64_t cost = GetBalloonCost();
    if (Storage::CurrencyMain() < cost) {
        NotEnoughGems();
        return;
    }
    Storage::SetCurrencyMain(Storage::CurrencyMain() - cost);
    Storage::IncrementalBalloons.Increase(1);
    // Has to come after the level is raised, or the button would keep the old level and price. The
    // event follows for the same reason: its listeners find the new level in Storage.
    RefreshButtons();
    OnIncrementalBalloonChanged.Raise();

    PlayPurchaseSounds();
    VibrationMgr::Vibrate(VibrationType::Success);
    Emit(balloonsPS, kPurchaseParticles);
    if (Storage::ABTestingIncremental.Value()) ResetNewIncrementalPosition();
    // The pump amount is a tenth per level on top of a base of 0.1, so the first purchase, which
    // makes the level 1, sets 0.2.
    if (PumpController* pump = PumpController::Instance())
        pump->SetAmount(static_cast<float>(Storage::IncrementalBalloons.Value()) * 0.1f + 0.1f);
    ShowUpgradeCamera();

    PlayerController* player = PlayerController::Instance();
    // The sale is already complete here; without a player only the balloon's effects are lost.
    if (player == nullptr) return;
    if (player->balloonUpgradePS1) player->balloonUpgradePS1->Play();
    if (player->balloonUpgradePS2) player->balloonUpgradePS2->Play();
    if (engine::Object* balloon = player->mainBalloon.Get()) {
        engine::Transform* t = balloon->transform();
        const glm::vec3 s = t->LocalScale();
        engine::Tweens::Kill(t);
        engine::Tweens::Scale(t, s * kBalloonPuffScale, kBalloonPuffTime)
            .SetEase(engine::Ease::InSine)
            .OnComplete([ref = player->mainBalloon, s] {
                // The balloon may be destroyed during the 0.6 s puff, so the settling tween starts
                // only if the reference still holds.
                if (ref) engine::Tweens::Scale(ref->transform(), s, kBalloonSettleTime);
            });
    }
}

// Follows the same order as OnBalloonClicked: cap, price, payment, level, refresh. It raises no
// event of its own, so anything that depends on this level has to read it from Storage.
void UIMgr::OnPassiveIncomeClicked() {
    if (Storage::PassiveIncomeTotal.Value() >= Storage::kMaxUpgradeLevel) return;
    const std::int64_t cost = GetPassiveIncomeCost();
    if (Storage::CurrencyMain() < cost) {
        NotEnoughGems();
        return;
    }
    Storage::SetCurrencyMain(Storage::CurrencyMain() - cost);
    Storage::PassiveIncomeTotal.Increase(1);
    RefreshButtons();

    PlayPurchaseSounds();
    VibrationMgr::Vibrate(VibrationType::Success);
    Emit(passivePS, kPurchaseParticles);
    if (playerPassivePS) playerPassivePS->Play();
    ShowUpgradeCamera();
    if (Storage::ABTestingIncremental.Value()) ResetNewIncrementalPosition();
}

void UIMgr::ShopButtonClicked() {
    ShopDialog* shop = DialogMgr::Create<ShopDialog>();
    if (shop == nullptr) return;
    shop->Initialize();
    shop->RequestShow();
}

void UIMgr::QuestsButtonClicked() {
    // Opening the quests counts as having seen the news, so the mark goes even if no dialog can be
    // created.
    SetActive(questsCompletedMark, false);
    if (QuestsDialog* dialog = DialogMgr::Create<QuestsDialog>()) {
        dialog->Initialize();
        dialog->RequestShow();
    }
}

// The round is written down before the dialog is made. If none can be created, the openings stay
// on file and the next call offers them without touching the keys.
void UIMgr::OpenChestRound() {
    // The banked keys become the round on file in one step, before it shows; a round
    // a closed game left open is offered as it was, the keys untouched.
    if (Storage::ChestRoundOpeningsLeft.Value() <= 0)
        Storage::OneStep([] {
            Storage::ChestRoundOpeningsLeft.SetValue(ChestsDialog::kKeysPerRound);
            // Only a new round starts with the extra keys unused; a resumed one keeps its value,
            // so reopening it does not offer them again.
            Storage::ChestRoundExtraKeysUsed.SetValue(false);
            Storage::SetKeys(0);
        });
    OpenChests();
}

void UIMgr::OpenChests() {
    if (ChestsDialog* dialog = DialogMgr::Create<ChestsDialog>()) {
        dialog->Initialize();
        dialog->RequestShow();
    }
}

void UIMgr::BalloonColorClicked() {
    // The button stays off until FinishColorRoll turns it on again, so two rolls cannot overlap.
    // Every path out of this method must therefore end in that call.
    if (balloonColorButton) balloonColorButton->SetButtonEnabled(false);
    for (int i = 0; i < kColorRollTicks; ++i)
        engine::Tweens::DelayedCall(static_cast<float>(i) * kColorRollTickGap,
                                    [] {
                                        AudioManager::Play(FxType::HIGHSCORE_TICK, FxPlayMode::FRAME);
                                        VibrationMgr::Vibrate(VibrationType::LightImpact);
                                    },
                                    false);
    engine::Transform* rotator = balloonColorButtonRotator.Get();
    if (rotator == nullptr) {
        // With nothing to spin, the roll ends at once and the new colour is picked while the ticks
        // scheduled above still play out.
        FinishColorRoll();
        return;
    }
    glm::vec3 to = rotator->LocalEulerAngles();
    to.z += kColorRollTurns;
    // FastBeyond360 makes the tween travel the full 1800 degrees; a shortest-path rotation would
    // see equal start and end angles and not move.
    engine::Tweens::LocalRotate(rotator, to, kColorRollTime, engine::RotateMode::FastBeyond360)
        .OnComplete([self = engine::Ref<UIMgr>(this)] {
            if (self) self->FinishColorRoll();
        });
}

void UIMgr::FinishColorRoll() {
    AudioManager::Play(FxType::SHOP_WIN, FxPlayMode::FRAME);
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    Emit(balloonColorPS, kPurchaseParticles);
    if (balloonColorButton) balloonColorButton->SetButtonEnabled(true);
    const int count = static_cast<int>(Const::Materials().balloonsAndAdditionalBallons.size());
    // One colour cannot differ from itself: the roll needs two to end.
    HD_ASSERT(count >= 2, "the balloon-colour roll needs at least two balloon materials");
    const int previous = Storage::RandomBalloonColorIndex.Value();
    // Starting from the previous index forces at least one draw, and the loop draws again until
    // the colour differs. With four materials and 2 in use, the result is 0, 1 or 3.
    int index = previous;
    while (index == previous) index = engine::Random::Range(0, count);
    // Saved before the event is raised, so listeners that read the index get the new colour.
    Storage::RandomBalloonColorIndex.SetValue(index);
    GMgr::OnRandomBalloonColorPicked.Raise();
}

void UIMgr::OnDragToMoveClick() { StartRoutine(BeginAtEndOfFrame()); }

// Static, so the waiting routine holds no pointer to the HUD. GMgr is looked up only after the
// wait, because it may have gone by the end of the frame.
engine::Routine UIMgr::BeginAtEndOfFrame() {
    co_await engine::EndOfFrame();
    if (GMgr* g = GMgr::Instance()) g->BeginLevel();
}

} // namespace game
