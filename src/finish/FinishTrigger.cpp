/*
 * Turns the first finish contact of a level into a delayed win. Both entry points share
 * AlreadyTouched and set it before starting DelayWin, so a second contact during the wait starts
 * nothing. The routine then multiplies the gems, records the before and after values and reports
 * the win; a level load resets the flag and the records.
 */
#include "finish/FinishTrigger.h"

#include <cmath>
#include <limits>

#include "game/GMgr.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"

namespace game {

void FinishTrigger::Awake() {
    GMgr::OnLevelLoaded.Remove(this, &FinishTrigger::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &FinishTrigger::OnLevelLoaded);
}

void FinishTrigger::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &FinishTrigger::OnLevelLoaded); }

void FinishTrigger::OnLevelLoaded() {
    AlreadyTouched = false;
    AppliedBonus = -1.0f;
    GemsBeforeBonus = GemsAfterBonus = -1;
}

void FinishTrigger::OnNewFinishTouched(float multiplier) {
    if (AlreadyTouched) return;
    AlreadyTouched = true;
    StartRoutine(DelayWin(kWinDelay, multiplier));
}

void FinishTrigger::OnFinishMultiplierTouched(float bonus) {
    if (AlreadyTouched) return;
    AlreadyTouched = true;
    AudioManager::Play(FxType::COINPICKUP, FxPlayMode::FRAME, 1.0f, 1.5f);
    if (PlayerController* player = PlayerController::Instance()) player->StopMovement();
    const GMgr* gm = GMgr::Instance();
    // Without a game manager the shorter delay applies.
    const bool glass = gm != nullptr && gm->GlassTriggeredThisRound;
    StartRoutine(DelayWin(glass ? kWinDelayAfterGlass : kWinDelay, bonus));
}

engine::Routine FinishTrigger::DelayWin(float delay, float bonus) {
    co_await engine::Seconds(delay);
    // Fetched after the wait, since the manager may have gone by then. Gems are also read here, so
    // those collected during the delay are multiplied too.
    GMgr* gm = GMgr::Instance();
    if (gm == nullptr) co_return;
    GemsBeforeBonus = gm->CollectedGems();
    GemsAfterBonus = MultipliedGems(GemsBeforeBonus, bonus);
    AppliedBonus = bonus;
    // The multiplied total must be stored before OnWin, so the win sees the final count.
    gm->SetCollectedGems(GemsAfterBonus);
    if (gm->Game_Running) gm->OnWin(0.0f, false);
}

std::int64_t FinishTrigger::MultipliedGems(std::int64_t gems, float bonus) {
    const float product = bonus * static_cast<float>(gems);
    // NaN would pass both range checks below, and converting it to an integer is undefined.
    if (std::isnan(product)) return 0;
    // The largest float below 2^31 is exact; anything at or past it saturates.
    constexpr float kTop = 2147483648.0f;
    if (product >= kTop) return std::numeric_limits<std::int32_t>::max();
    if (product < -kTop) return std::numeric_limits<std::int32_t>::min();
    // In range by now, so the cast just drops the fraction: 7 gems at 1.5 make 10.5 and give 10.
    return static_cast<std::int32_t>(product);
}

} // namespace game
