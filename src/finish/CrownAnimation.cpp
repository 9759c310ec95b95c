/*
 * Moves the crown towards a point above the leading racer while the game runs. Update compares the
 * spline positions of the player and the two rivals, refreshes targetPos when one of them is
 * strictly ahead, and closes in on it each tick. The level-loaded handler decides whether the
 * model shows, and a hidden model makes Update return early.
 */
#include "finish/CrownAnimation.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/spline/SplineFollower.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"

namespace game {
namespace {

// A racer without a follower counts as being at 0.
float Relative(const engine::Ref<engine::SplineFollower>& f) { return f ? f->RelativePosition() : 0.0f; }

} // namespace

void CrownAnimation::Awake() {
    // Removing before adding keeps a single subscription should Awake run again; OnDestroy drops
    // it so the event holds no dead listener.
    GMgr::OnLevelLoaded.Remove(this, &CrownAnimation::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &CrownAnimation::OnLevelLoaded);
}

void CrownAnimation::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &CrownAnimation::OnLevelLoaded); }

// Nobody has led a race before the very first level is over.
void CrownAnimation::OnLevelLoaded() {
    if (model) model->SetActive(Storage::LevelTotal.Value() > 0);
}

void CrownAnimation::Update() {
    const GMgr* gm = GMgr::Instance();
    if (gm == nullptr || !gm->Game_Running || !model || !model->ActiveSelf()) return;
    const PlayerController* player = PlayerController::Instance();
    const LevelMgr* lm = LevelMgr::Instance();
    if (player == nullptr || lm == nullptr || !lm->enemyController1 || !lm->enemyController2) return;
    const EnemyController* r1 = lm->enemyController1.Get();
    const EnemyController* r2 = lm->enemyController2.Get();
    const float p = Relative(player->splineController);
    const float a = Relative(r1->splineController);
    const float b = Relative(r2->splineController);
    // A tie keeps the crown on its way to whoever led last.
    const engine::Transform* leader = nullptr;
    // Each test is strict against both others. With p = 0.5, a = 0.5 and b = 0.3 none holds, so
    // leader stays null.
    if (p > a && p > b) leader = player->transform();
    else if (p < a && a > b) leader = r1->transform();
    else if (p < b && a < b) leader = r2->transform();
    if (leader != nullptr) targetPos = leader->Position() + glm::vec3(0.0f, kHeightOverLeader, 0.0f);
    engine::Transform* self = transform();
    // The cap stops long frames from overshooting: a 0.01 s frame covers half the remaining gap,
    // and anything from 0.02 s up lands exactly on the target.
    const float t = std::min(1.0f, engine::Time::DeltaTime() * kFollowRate);
    self->SetPosition(self->Position() + (targetPos - self->Position()) * t);
}

} // namespace game
