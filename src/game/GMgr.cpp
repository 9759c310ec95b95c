/*
 * Runs one level after another: it resets the counters when a level loads, keeps the play clock,
 * and turns a win or a loss into saved progress, SDK reports, hooks and a delayed dialog. Awake
 * subscribes the load handlers and settles what the last run left open, and Start asks for the
 * first level. OnWin and OnFail both pass through OnLevelEnded, so OnLevelEnd is raised before
 * OnLevelWin or OnLevelFail. The dialogs are opened by routines after a wait and read the counters
 * then, so those must keep their values until the next load.
 */
#include "game/GMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/RatePrompt.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "screens/LevelFailedDialog.h"
#include "screens/QuestManager.h"
#include "services/AdManager.h"
#include "services/VibrationMgr.h"
#include "startup/DeveloperTools.h"
#include "startup/LoadingCanvas.h"
#include "ui/DialogMgr.h"
#include "ui/GameProgressPanel.h"
#include "ui/UIMgr.h"
#include "util/Logs.h"
#include "util/PlatformUtils.h"

namespace game {
namespace {

// Fog of every level, in world units.
constexpr float kFogStart = 110.0f;
constexpr float kFogEnd = 160.0f;
// Added to the saved balance, not set as it, so the editor's balance grows with every start.
constexpr std::int64_t kEditorStartingGems = 1000000;

// One throttled pulse: fires when the game time has passed next, then holds it off
// for the platform's interval (shorter on Apple devices, whose engines feel finer).
void Throttled(float& next, float appleInterval, float intensity, float sharpness) {
    // next is the caller's own static clock. A helium pulse at game time 5.0 sets it to 5.2 on
    // Apple devices and to 6.0 elsewhere; calls up to and including that moment are dropped, not
    // queued.
    const float now = engine::Time::GameTime();
    if (!(now > next)) return;
    next = now + (PlatformUtils::isApple() ? appleInterval : 1.0f);
    VibrationMgr::VibrateTransient(intensity, sharpness);
}

template <class Dialog>
Dialog* MakeDialog() {
    return DialogMgr::Create<Dialog>();
}

} // namespace

std::vector<std::string>& GMgr::HookHistory() {
    static std::vector<std::string> history;
    return history;
}

// Called right before the matching Raise, so a listener already finds the name in the history, and
// a hook raised from inside a listener is listed after the one that led to it.
void GMgr::NoteHook(const char* name) { HookHistory().emplace_back(name); }

// The label shows a running total while the balance itself stays untouched: with 250 gems before
// the level and 30 collected it reads 280. Without a HUD only the counter changes.
void GMgr::SetCollectedGems(std::int64_t value) {
    collectedGems_ = value;
    if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->currencyDuringGameText)
        ui->currencyDuringGameText->text = std::to_string(SaturatingAdd(BeforeBattleCollectedGems, value));
}

void GMgr::Awake() {
    SceneSingleton<GMgr>::Awake();
    // A duplicate must stop here: going on would subscribe its handlers too and grant the editor
    // gems a second time.
    if (IsDuplicate()) return;
    if (LoadingCanvas* canvas = LoadingCanvas::Instance()) engine::Destroy(canvas->GetObject());
    if (PlatformUtils::IsEditorPlatform()) {
        Logs::DEBUG = true;
        Storage::SetCurrencyMain(SaturatingAdd(Storage::CurrencyMain(), kEditorStartingGems));
    }
    OnLevelLoaded.Add(this, &GMgr::OnLevelLoad);
    Storage::SkinHelmet.Unlocked.Set(0, true);
    // The amount is read before the condition pays it, because the log line needs the figure that
    // was owed.
    Storage::SkinBalloon.Unlocked.Set(0, true);
    // The last run ended on a won screen before it paid: its base earnings now, once.
    if (const std::int64_t owed = Storage::PendingLevelPayout.Value(); Storage::PayPendingLevelPayout())
        engine::Log::Info("Paid " + std::to_string(std::max<std::int64_t>(0, owed)) +
                          " gems a won level left unpaid when the game last closed");
    // A chest round left open when the game last closed is offered again.
    if (Storage::ChestRoundOpeningsLeft.Value() > 0) ShowChestsDialogOnNextLoad = true;
    AfterLevelLoad.Remove(this, &GMgr::AfterLevelLoadEv);
    AfterLevelLoad.Add(this, &GMgr::AfterLevelLoadEv);
}

void GMgr::Start() {
    if (AdManager* ads = AdManager::Instance()) ads->RequestBanner();
    if (LevelMgr* levels = LevelMgr::Instance()) levels->LoadLevel();
}

void GMgr::OnLevelLoad() {
    CollectedHeliumThisRound = 0;
    FlyDistanceThisRound = 0;
    KeyCollectedOnThisLevel = false;
    GlassTriggeredThisRound = false;
    LastFailCause = FailCause::NONE;
    LastFailProgress = 0;
    // Must come before SetCollectedGems, which adds this balance to the label it writes; the other
    // way round the label would show the last level's starting balance.
    BeforeBattleCollectedGems = Storage::CurrencyMain();
    SetCollectedGems(0);
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = kFogStart;
    engine::RenderSettings::fogEndDistance = kFogEnd;
    if (AdManager* ads = AdManager::Instance()) ads->ToggleBanner(true);
    if (bgQuadGradient) bgQuadGradient->SetActive(true);
    // Upgrade level 0 gives an amount of 0.1 and each level adds 0.1, so level 5 gives 0.6.
    if (PumpController* pump = PumpController::Instance())
        pump->SetAmount(static_cast<float>(Storage::IncrementalBalloons.Value()) * 0.1f + 0.1f);
}

void GMgr::AfterLevelLoadEv() {
    // The clock runs from the load, not from BeginLevel, so GameRunningTime includes the time a
    // player waits before starting.
    GameRunningTime = 0;
    Game_Running = true;
}

void GMgr::RecordWin(std::int64_t collectedGems, bool dialogPays) {
    // Worked out from this level's counters, so a win has to be recorded before the next load
    // resets them.
    const std::int64_t earned =
        LevelCompletedDialog_Full::BaseEarnings(collectedGems, CollectedHeliumThisRound, FlyDistanceThisRound);
    // The count and the level's earnings go on file together at the win; the won
    // screen pays them (times the watched multiplier) and ends the pending payout in
    // the same step, and a run that never gets there is paid at the next start.
    Storage::OneStep([&] {
        Storage::PayPendingLevelPayout(); // one left by a won screen this run never finished
        Storage::LevelTotal.Increase(1);  // held at its maximum, never wrapped
        // There is one pending payout, and setting it replaces the old figure; that is why an
        // older one is paid first. With dialogPays false only the level count goes up.
        if (dialogPays) Storage::PendingLevelPayout.SetValue(earned);
        if (dialogPays && KeyCollectedOnThisLevel) Storage::PendingLevelKey.SetValue(true);
    });
}

void GMgr::BeginLevel() {
    // LevelTotal counts wins, so the level being played is one more: after 6 wins this reports
    // level 7.
    engine::PublisherSdk::Get().LevelStarted(Storage::LevelTotal.Value() + 1);
    NoteHook("OnLevelBegin");
    OnLevelBegin.Raise();
}

void GMgr::OnWin(float delay, bool disableDialog) {
    // Taken before RecordWin raises the count. With 6 earlier wins the SDK hears of level 7;
    // reading it afterwards would report 8.
    const int n = Storage::LevelTotal.Value();
    engine::PublisherSdk::Get().LevelCompleted(n + 1, [] {});
    RecordWin(CollectedGems(), !disableDialog);
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    QuestManager::IncrementQuest(QuestManager::QuestType::WIN_X_LEVELS, 1);
    QuestManager::IncrementQuest(QuestManager::QuestType::ACHIEVE_LEVEL_X, 1);
    StartRoutine(OnWinCR(delay, disableDialog));
    OnLevelEnded();
    NoteHook("OnLevelWin");
    OnLevelWin.Raise();
    // Read again after the win was counted, so the prompt comes with the 4th and the 20th win.
    const int total = Storage::LevelTotal.Value();
    if (total == 4 || total == 20) {
        engine::Log::Info("Showing rate popup");
        engine::RatePrompt::Request();
    }
}

engine::Routine GMgr::OnWinCR(float delay, bool disableDialog) {
    if (PlayerController* player = PlayerController::Instance())
        player->CollectedBalloonsOnFinishLine = player->CollectedBalloonsOnNewAB34;
    co_await engine::Seconds(delay);
    // The balloon count above is copied even when no dialog follows.
    if (disableDialog) co_return;
    auto* dialog = MakeDialog<LevelCompletedDialog_Full>();
    if (dialog == nullptr) co_return;
    dialog->Initialize(CollectedGems(), false, 0);
    dialog->RequestShow();
}

// The share of the track behind the player, from its start line to where the
// progress bar ends; what the failed dialog tells as "how far".
float GMgr::PlayerTrackShare() {
    const PlayerController* player = PlayerController::Instance();
    const LevelMgr* levels = LevelMgr::Instance();
    if (player == nullptr || levels == nullptr || !player->splineController) return 0;
    const float start = player->StartingAbsolutePos;
    const float end = levels->LastControlPointAbsolutePos - GameProgressPanel::kEndBeforeLastPoint;
    // A track too short for the progress bar would divide by zero or a negative length. Otherwise
    // a start at 10, an end at 110 and a player at 60 give 0.5.
    if (end <= start) return 0;
    return std::clamp((player->splineController->absolutePosition - start) / (end - start), 0.0f, 1.0f);
}

void GMgr::OnFail(float delay, FailCause cause) {
    // Cause and progress are stored at the moment of failing, before the hooks and the wait, so
    // the dialog tells where the run was lost even if the player moves on meanwhile.
    LastFailCause = cause;
    LastFailProgress = PlayerTrackShare();
    engine::PublisherSdk::Get().LevelFailed(Storage::LevelTotal.Value() + 1, [] {});
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    StartRoutine(OnFailCR(delay));
    OnLevelEnded();
    NoteHook("OnLevelFail");
    OnLevelFail.Raise();
}

engine::Routine GMgr::OnFailCR(float delay) {
    co_await engine::Seconds(delay);
    auto* dialog = MakeDialog<LevelFailedDialog>();
    if (dialog == nullptr) co_return;
    dialog->Initialize();
    dialog->RequestShow();
}

// Shared by win and loss: each counts as one attempt, while only RecordWin raises the level count.
void GMgr::OnLevelEnded() {
    Game_Running = false;
    Storage::LevelAttempts.Increase(1);
    NoteHook("OnLevelEnd");
    OnLevelEnd.Raise();
}

void GMgr::Update() {
    if (Game_Running) GameRunningTime += engine::Time::DeltaTime();
    if (!DeveloperTools::KeysOn()) return;
    // Q only opens the dialog: no attempt is counted, no hook is raised, and the last fail cause
    // stays as it was.
    if (engine::Input::GetKeyDown(engine::Key::Q)) {
        if (auto* dialog = MakeDialog<LevelFailedDialog>()) {
            dialog->Initialize();
            dialog->RequestShow();
        }
    }
    // W books a real win on file, so the dialog has a payout to pay, but raises no hooks and
    // leaves the clock running. The balloon count is set by hand because OnWinCR, which normally
    // copies it, does not run.
    if (engine::Input::GetKeyDown(engine::Key::W)) {
        if (PlayerController* player = PlayerController::Instance()) player->CollectedBalloonsOnFinishLine = 20;
        RecordWin(kDeveloperWinGems, true);
        if (auto* dialog = MakeDialog<LevelCompletedDialog_Full>()) {
            dialog->Initialize(kDeveloperWinGems, false, 0);
            dialog->RequestShow();
        }
    }
}

// Each kind of pulse has its own clock, so helium pulses do not hold back flight or finish pulses.
void GMgr::VibrateHelium() { Throttled(nextVibrationHelium, 0.2f, 0.4f, 0.4f); }
void GMgr::VibrateFly() { Throttled(nextVibrationFly, 0.15f, 0.6f, 0.6f); }
void GMgr::VibrateFinishMultiplier() { Throttled(nextFinishMultiplierVibration, 0.12f, 0.6f, 0.6f); }

} // namespace game
