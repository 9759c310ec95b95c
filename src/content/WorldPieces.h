#pragma once

namespace game::content {

// The level pieces that level files place along the track ("Pieces/<name>"): the
// road, walls, pickups and every obstacle kind.
void RegisterWorldPieces();

// Tuning of the world's managers, set where the main scene makes them.
struct WorldTuning {
    // Seconds between the light pulses while a racer stands on a ground hazard.
    static constexpr float kGroundHazardPulse = 0.5f;
};

} // namespace game::content
