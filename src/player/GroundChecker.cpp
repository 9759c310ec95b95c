/*
 * Turns a ray test made every frame into two events, raised when the grounded state flips, so
 * listeners hear a landing or a take-off once rather than in every frame. Loading a level forces
 * the grounded state and raises the landing event even if nothing changed.
 */
#include "player/GroundChecker.h"

#include "engine/core/Object.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"

namespace game {

void GroundChecker::Awake() {
    // Removing before adding keeps a single subscription if Awake runs again.
    GMgr::OnLevelLoaded.Remove(this, &GroundChecker::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &GroundChecker::OnLevelLoaded);
}

void GroundChecker::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &GroundChecker::OnLevelLoaded); }

void GroundChecker::Update() { Probe(); }

bool GroundChecker::FindsGround(const glm::vec3& sensor, const glm::vec3& up, std::array<engine::RaycastHit, 5>& hits) {
    // For an upright character the ray starts 3.5 above the sensor, so ground counts down to 0.3
    // below it, or 0.1 with the small length.
    const float length = Storage::ABTestBigCached ? kProbeLength : kProbeLengthSmall;
    const int n = engine::Physics::Raycast(sensor + glm::vec3(0, kProbeLift, 0), -up, length, hits);
    for (int i = 0; i < n; ++i) {
        const engine::Object* o = hits[static_cast<std::size_t>(i)].GetObject();
        if (o != nullptr && o->CompareTag("Ground")) return true;
    }
    return false;
}

void GroundChecker::Probe() {
    // "Down" is the character's down, so a tilted character probes along its own axis.
    const PlayerController* player = PlayerController::Instance();
    const glm::vec3 up = player != nullptr ? player->transform()->Up() : glm::vec3(0, 1, 0);
    if (FindsGround(transform()->Position(), up, m_Results)) {
        if (IsGrounded) return;
        IsGrounded = true;
        OnGrounded.Raise();
        return;
    }
    if (IsGrounded) {
        IsGrounded = false;
        OnLeavingGround.Raise();
    }
}

void GroundChecker::OnLevelLoaded() {
    IsGrounded = true;
    OnGrounded.Raise();
}

} // namespace game
