#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "engine/events/Hook.h"
#include "game/FailCause.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The spine of play: the level cycle (load, begin, end, win, fail), the hooks that
// announce it, the per-level counters that the finish and the end dialogs read, and
// the throttles of the short haptic pulses that fire many times a second.
class GMgr : public engine::Behaviour<GMgr, SceneSingleton<GMgr>> {
public:
    // The level cycle, in the order one level raises them.
    static inline engine::Hook<> OnBeforeLevelLoaded;
    static inline engine::Hook<> OnLevelLoaded;
    static inline engine::Hook<> AfterLevelLoad;
    static inline engine::Hook<> AfterScreenTransitionFinished;
    static inline engine::Hook<> OnLevelBegin;
    static inline engine::Hook<> OnLevelEnd;
    static inline engine::Hook<> OnLevelWin;
    static inline engine::Hook<> OnLevelFail;
    static inline engine::Hook<> OnRandomBalloonColorPicked;

    // Per-level state.
    bool Game_Running = false;
    float GameRunningTime = 0;
    std::int64_t BeforeBattleCollectedGems = 0;
    int CollectedHeliumThisRound = 0;
    float FlyDistanceThisRound = 0;
    bool KeyCollectedOnThisLevel = false;
    bool GlassTriggeredThisRound = false;
    bool ShowChestsDialogOnNextLoad = false;
    // The last loss of this level: what caused it and how far along the track the
    // run got, 0 to 1, measured as the progress bar measures it.
    FailCause LastFailCause = FailCause::NONE;
    float LastFailProgress = 0;
    engine::Ref<engine::Object> bgQuadGradient;
    engine::Ref<engine::Camera> mainCamera;

    std::int64_t CollectedGems() const { return collectedGems_; }
    // Also shows BeforeBattleCollectedGems + value on the HUD's in-game currency label.
    void SetCollectedGems(std::int64_t value);

    // Earliest game times at which each throttled pulse may fire again.
    static inline float nextVibrationHelium = 0;
    static inline float nextVibrationFly = 0;
    static inline float nextFinishMultiplierVibration = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BeginLevel();
    void OnWin(float delay, bool disableDialog);
    // The win's bookkeeping on file: the level count and, when a won screen will pay
    // it, the level's base earnings as the pending payout, in one step.
    void RecordWin(std::int64_t collectedGems, bool dialogPays);
    // The gems the developer key W pretends were collected.
    static constexpr std::int64_t kDeveloperWinGems = 100;
    void OnFail(float delay, FailCause cause = FailCause::NONE);
    void OnLevelEnded();

    static float PlayerTrackShare();

    static void VibrateHelium();
    static void VibrateFly();
    static void VibrateFinishMultiplier();

    // Names of the level hooks in the order they were raised since start-up, for the
    // dump and the scenario tests ("OnLevelLoaded", "AfterLevelLoad", ...).
    static std::vector<std::string>& HookHistory();
    static void NoteHook(const char* name);

private:
    void OnLevelLoad();
    void AfterLevelLoadEv();
    engine::Routine OnWinCR(float delay, bool disableDialog);
    engine::Routine OnFailCR(float delay);

    std::int64_t collectedGems_ = 0;
};

} // namespace game
