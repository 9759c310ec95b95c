#pragma once
#include "engine/core/World.h"

namespace game {
class FinishTrigger;
}

namespace game::content {

// The scene's finish trigger, which every finish of every level ends through.
FinishTrigger* BuildFinishTrigger(engine::World& w);

// The cube finish, as level files ask for it with "finish": {"type": "cube"}:
// "Finishes/CubeFinish" (the fan, the row's owner, the confetti, the rainbow and the
// flight camera) and "Finishes/FinishCube" (one numbered cube of the row).
void RegisterCubeFinishPieces();

// The row's layout, in the finish's own space (+Z along the track from the finish
// line, y up from the road).
struct CubeFinishLayout {
    static constexpr float kFanAt = 2.0f;
    // The first cube's top is level with the road; each next one stands a step higher,
    // so the flight's straight line clears every cube it passes over.
    static constexpr float kFirstCubeAt = 14.0f;
    static constexpr float kCubePitch = 3.0f;
    static constexpr float kCubeRise = 0.4f;
    static constexpr float kCubeWidth = 4.5f;
    static constexpr float kCubeHeight = 2.0f;
    static constexpr float kCubeDepth = 2.6f;
};

} // namespace game::content
