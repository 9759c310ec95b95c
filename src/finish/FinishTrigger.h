#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The one door out of a level through a finish: whichever finish reaches it first
// wins the level, a short moment later, with the level's gems multiplied by that
// finish's bonus. Everything after the first call in a level is ignored.
class FinishTrigger : public engine::Behaviour<FinishTrigger, SceneSingleton<FinishTrigger>> {
public:
    // A finish has been reached in this level; cleared by every level load.
    bool AlreadyTouched = false;
    // What the last bonus of this level did, for the dump: -1 until it is applied.
    float AppliedBonus = -1.0f;
    std::int64_t GemsBeforeBonus = -1;
    std::int64_t GemsAfterBonus = -1;

    // Seconds between reaching the finish and the win.
    static constexpr float kWinDelay = 1.0f;
    // A broken glass wall on the run-up has its own show to finish first.
    static constexpr float kWinDelayAfterGlass = 3.0f;

    void Awake() override;
    void OnDestroy() override;
    bool WantsTicks() const override { return false; }

    // The cube finish lands here with the landed cube's multiplier.
    void OnNewFinishTouched(float multiplier);
    // A bonus handed out by scene data: stops the player where it is.
    void OnFinishMultiplierTouched(float bonus);
    // Waits, multiplies the gems (even when the level has ended meanwhile) and wins
    // the level if it is still being played.
    engine::Routine DelayWin(float delay, float bonus);

    // bonus x gems as the counter has always done it: in single precision, cut
    // toward zero to 32 bits (saturating, so a wild bonus cannot wrap the count).
    static std::int64_t MultipliedGems(std::int64_t gems, float bonus);

private:
    void OnLevelLoaded();
};

} // namespace game
