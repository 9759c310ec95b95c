/*
 * Hides the level manager's backdrop on start and shows it again on destruction, doing nothing if
 * the manager or backdrop is absent.
 */
#include "finish/SecretLevel.h"

#include "engine/core/Object.h"
#include "game/LevelMgr.h"

namespace game {
namespace {

void ShowBackdrop(bool show) {
    if (LevelMgr* lm = LevelMgr::Instance(); lm != nullptr && lm->BGParent) lm->BGParent->SetActive(show);
}

} // namespace

void SecretLevel::Start() { ShowBackdrop(false); }

void SecretLevel::OnDestroy() { ShowBackdrop(true); }

} // namespace game
