/*
 * Starts the fly tutorial for a player entering the volume, once per trigger, and only while the
 * stored level total is zero.
 */
#include "player/TutorialTrigger.h"

#include "engine/physics/Collider.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"

namespace game {

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (player == nullptr || Activated || Storage::LevelTotal.Value() != 0) return;
    Activated = true;
    player->StartFlyTutorial();
}

} // namespace game
