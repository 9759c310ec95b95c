/*
 * Caches the object's particle system on Awake, then starts or stops it on request; starting is
 * refused while an existing player's input is locked.
 */
#include "player/SpeedLinesShower.h"

#include "player/PlayerController.h"

namespace game {

void SpeedLinesShower::Awake() { particle = GetComponent<engine::ParticleSystem>(); }

void SpeedLinesShower::EnableLines() {
    const PlayerController* player = PlayerController::Instance();
    if (player != nullptr && player->InputLocked) return;
    if (particle) particle->Play();
}

void SpeedLinesShower::DisableLines() {
    if (particle) particle->Stop();
}

} // namespace game
