/*
 * Registers three callbacks that each build a JSON object from the live game state. They capture
 * nothing and look the singletons up each time they run, so neither player nor pump has to exist
 * at registration. A missing player or pump gives an empty object, while the touch, scale,
 * visibility and sensor entries are left out when their source is absent.
 */
#include "player/PlayerDump.h"

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/core/World.h"
#include "player/Controls.h"
#include "player/FrontWallChecker.h"
#include "player/GroundChecker.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"

namespace game {

void AddPlayerDumpSections() {
    engine::Dump::AddSection("player", [] {
        nlohmann::json j = nlohmann::json::object();
        const PlayerController* p = PlayerController::Instance();
        if (p == nullptr) return j;
        // Without a spline the distance reads 0, so distanceFromStart becomes minus the starting
        // position: a start of 12 gives -12.
        const float distance = p->splineController ? p->splineController->absolutePosition : 0.0f;
        j["distance"] = distance;
        j["distanceFromStart"] = distance - p->StartingAbsolutePos;
        j["heightOverTrack"] = p->HeightOverTrack();
        // Dead is tested first, so a player with both flags set is reported as dead; the flags
        // below still show both.
        j["state"] = p->IsDead ? "dead" : p->IsStunned ? "stunned" : "alive";
        j["flags"] = {{"MovementEnabled", p->MovementEnabled},   {"FlyingEnabled", p->FlyingEnabled},
                      {"InputLocked", p->InputLocked},           {"IsStunned", p->IsStunned},
                      {"IsDead", p->IsDead},                     {"FlyTutorialActive", p->FlyTutorialActive},
                      {"IsRunningOnFinish", p->IsRunningOnFinish}, {"IsFlyingOnFinish", p->IsFlyingOnFinish}};
        j["speed"] = {{"ForwardSpeed", p->ForwardSpeed},
                      {"ForwardSpeedInAir", p->ForwardSpeedInAir},
                      {"ForwardSpeedInStun", p->ForwardSpeedInStun},
                      {"flySpeedDownActual", p->_flySpeedDownActual},
                      {"LightningBoltSpeedMultiplier", p->LightningBoltSpeedMultiplier},
                      {"IncrementalSpeedMultiplier", p->IncrementalSpeedMultiplier}};
        if (const Controls* c = Controls::Instance())
            j["touch"] = {{"TouchDown", c->TouchDown}, {"TouchUp", c->TouchUp}, {"IsDragging", c->IsDragging}};
        return j;
    });
    engine::Dump::AddSection("balloon", [] {
        nlohmann::json j = nlohmann::json::object();
        const PumpController* pump = PumpController::Instance();
        if (pump == nullptr) return j;
        j["Amount"] = pump->Amount();
        j["VisualAmount"] = pump->VisualAmount();
        // Prefers the text on screen, which follows VisualAmount during the running finish and can
        // therefore lag behind Amount. The fallback is computed from the real fill.
        j["label"] = pump->balloonHpText ? pump->balloonHpText->text : PumpController::LabelFor(pump->Amount());
        if (pump->balloon) {
            const glm::vec3 s = pump->balloon->transform()->LocalScale();
            j["scale"] = {s.x, s.y, s.z};
            j["visible"] = pump->balloon->ActiveInHierarchy();
        }
        return j;
    });
    engine::Dump::AddSection("sensors", [] {
        nlohmann::json j = nlohmann::json::object();
        const PlayerController* p = PlayerController::Instance();
        if (p == nullptr) return j;
        // An absent key means there is no sensor, which is different from a sensor reporting
        // false.
        if (p->GroundChecker) j["IsGrounded"] = p->GroundChecker->IsGrounded;
        if (const FrontWallChecker* f = p->GetComponentInChildren<FrontWallChecker>()) j["wallAhead"] = f->LastProbeHitWall;
        return j;
    });
}

} // namespace game
