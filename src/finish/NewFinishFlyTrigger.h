#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AB34Finish;
class NewFinishCube;
class PlayerController;

// The fan at the start of the cube finish: it blows the character up and carries it
// along the row to the cube the row picks, then hands the landing to the finish
// trigger.
class NewFinishFlyTrigger : public engine::Behaviour<NewFinishFlyTrigger> {
public:
    engine::Ref<engine::Object> fanObject;
    engine::Ref<AB34Finish> finish;
    bool Activated = false;
    // Films the flight from behind and above; it takes over while the character flies.
    engine::Ref<engine::VirtualCamera> flightCamera;

    static constexpr float kFanDegreesPerSecond = 720.0f;
    // The flight ends this far above and behind the cube (row space), then drops on it.
    static constexpr float kApproachUp = 6.0f;
    static constexpr float kApproachBack = 6.0f;
    static constexpr float kDropTime = 0.6f;
    static constexpr int kFlightCameraPriority = 5;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Seconds of flight to a cube of this multiplier: further cubes fly longer.
    static float FlightTime(float multiplier);

private:
    void Fly(PlayerController& player, NewFinishCube& cube);
};

} // namespace game
