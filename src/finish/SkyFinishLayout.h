#pragma once
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

namespace game {

class AB52Finish;

// What a level file may say about its sky finish.
struct SkyFinishOptions {
    static constexpr int kMinMultipliers = 1;
    static constexpr int kMaxMultipliers = 8;
    int multipliers = 3;
};

// Lays the sky finish out along the track from the finish's distance on: the
// finish-camera trigger, the entrance, the multiplier blocks, the jump-camera
// trigger, the fly button and the spring platform with the billboards above it.
// The parts are the templates "SkyFinish/<part>"; a part whose template is missing
// is left out.
class SkyFinishLayout {
public:
    // Distances from the finish's start.
    static constexpr float kEntranceAt = 4.0f;
    static constexpr float kFirstBlockAt = 9.0f;
    static constexpr float kBlockSpacing = 6.0f;
    static constexpr float kJumpCameraAfterBlocks = 5.0f;
    static constexpr float kButtonAfterJumpCamera = 4.0f;
    static constexpr float kPlatformAfterButton = 5.0f;
    // Road left beyond the platform, so the launch is not filmed over the sea.
    static constexpr float kRunOut = 6.0f;
    // The run-up holds the player down to this height over the road.
    static constexpr float kClampHeight = 0.8f;

    // The length of road the layout needs.
    static float Length(int multipliers);
    static void Build(const SkyFinishOptions& options, const engine::Spline& spline, float at, engine::Object& levelRoot,
                      AB52Finish& finish);
};

} // namespace game
