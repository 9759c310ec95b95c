/*
 * Turns the player's touch on the fan into one scripted flight. The trigger asks the row for its
 * target cube, takes control away from the player and builds a tween sequence: a straight
 * approach, then a short drop made of two tweens running together. When the sequence completes,
 * the cube's multiplier goes to the finish trigger. Positions are worked out in the row's own
 * space and converted back to world space before the body is moved.
 */
#include "finish/NewFinishFlyTrigger.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "finish/AB34Finish.h"
#include "finish/FinishTrigger.h"
#include "finish/NewFinishCube.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"

namespace game {
namespace {

constexpr float kLongFlightAbove = 3.5f;
constexpr float kMiddleFlightAbove = 2.6f;
constexpr float kLongFlight = 3.0f, kMiddleFlight = 2.5f, kShortFlight = 2.0f;
constexpr float kArrivalPitch = 1.3f;

} // namespace

float NewFinishFlyTrigger::FlightTime(float multiplier) {
    // Both limits are exclusive: 3.5 itself falls through to the middle flight of 2.5 s, and 2.6
    // to the short one of 2 s.
    if (multiplier > kLongFlightAbove) return kLongFlight;
    if (multiplier > kMiddleFlightAbove) return kMiddleFlight;
    return kShortFlight;
}

void NewFinishFlyTrigger::Update() {
    if (fanObject) fanObject->transform()->Rotate({0.0f, kFanDegreesPerSecond * engine::Time::DeltaTime(), 0.0f});
}

void NewFinishFlyTrigger::OnTriggerEnter(engine::Collider& other) {
    if (Activated) return;
    PlayerController* player = other.GetObject()->GetComponent<PlayerController>();
    if (player == nullptr || !finish) return;
    NewFinishCube* cube = finish->GetTargetCube();
    if (cube == nullptr) return;
    // Set after every check has passed, so a touch by something else, or one that finds no target
    // cube, leaves the fan ready for the next. From here on a second collider of the player cannot
    // start another flight.
    Activated = true;
    player->StopMovement();
    player->IsFlyingOnFinish = true;
    Fly(*player, *cube);
}

void NewFinishFlyTrigger::Fly(PlayerController& player, NewFinishCube& cube) {
    AB34Finish* row = finish.Get();
    engine::Transform* body = player.transform();
    const float d = FlightTime(cube.Multiplier);
    const glm::vec3 target = row->ToRow(cube.transform()->Position());

    if (flightCamera) {
        flightCamera->Follow = body;
        flightCamera->LookAt = body;
        flightCamera->Priority = kFlightCameraPriority;
    }

    // Up and along the row in a straight line, then down onto the cube: the height
    // eases in while the last stretch forward eases out, so it drops on it from above.
    // The drop runs in row space, where "down" and "forward" are the row's own.
    engine::Ref<AB34Finish> rowRef(row);
    // The tween callbacks run long after this method returns, so they hold Refs and test them on
    // each call instead of keeping raw pointers.
    engine::Ref<engine::Transform> bodyRef(body);
    auto rowY = [rowRef, bodyRef] { return rowRef && bodyRef ? rowRef->ToRow(bodyRef->Position()).y : 0.0f; };
    auto rowZ = [rowRef, bodyRef] { return rowRef && bodyRef ? rowRef->ToRow(bodyRef->Position()).z : 0.0f; };
    // Each setter reads the current position and replaces one row coordinate. That lets the height
    // and forward tweens run at the same time without undoing each other's work.
    auto setRowY = [rowRef, bodyRef](float y) {
        if (!rowRef || !bodyRef) return;
        glm::vec3 p = rowRef->ToRow(bodyRef->Position());
        p.y = y;
        bodyRef->SetPosition(rowRef->ToWorld(p));
    };
    auto setRowZ = [rowRef, bodyRef](float z) {
        if (!rowRef || !bodyRef) return;
        glm::vec3 p = rowRef->ToRow(bodyRef->Position());
        p.z = z;
        bodyRef->SetPosition(rowRef->ToWorld(p));
    };

    engine::Sequence s = engine::Tweens::NewSequence();
    // For a cube at row height 2 and row z 40, the approach ends at height 8 and z 34. The drop
    // then goes to height 3, one unit above the cube's position, and z 40. With a multiplier of
    // 3.0 that takes 2.5 s plus 0.6 s.
    s.Insert(0.0f, engine::Tweens::Move(body, row->ToWorld(target + glm::vec3(0.0f, kApproachUp, -kApproachBack)), d)
                       .SetEase(engine::Ease::Linear));
    s.Insert(d, engine::Tweens::To(body, rowY, setRowY, target.y + 1.0f, kDropTime).SetEase(engine::Ease::InSine));
    s.Insert(d, engine::Tweens::To(body, rowZ, setRowZ, target.z, kDropTime).SetEase(engine::Ease::OutSine));
    // Copied out so that the completion callback does not depend on the cube.
    const float multiplier = cube.Multiplier;
    s.OnComplete([multiplier] {
        AudioManager::Play(FxType::PROGRESSION_NEW_WORLD_UNLOCKED, FxPlayMode::FRAME, 1.0f, kArrivalPitch);
        VibrationMgr::Vibrate(VibrationType::HeavyImpact);
        if (FinishTrigger* trigger = FinishTrigger::Instance()) trigger->OnNewFinishTouched(multiplier);
    });
    s.SetTarget(this);
}

} // namespace game
