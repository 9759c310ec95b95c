#pragma once
#include <cstdint>
#include <random>

#include "autoplay/Pilot.h"

namespace autoplay {

// A driver that plays as a newcomer does, to tune levels for people rather than
// for the expert pilot. It uses the pilot's eyes, narrowed to what the camera
// shows, and its judgement of how long to hold, but its finger comes late and its
// holds are rough:
// - it notices that a press is due a little before the latest take-off and its
//   finger lands a reaction time (0.25 to 0.35 s) after it noticed;
// - it holds for the time it judged, give or take 30 %, and does not correct a
//   hold once its finger is down;
// - told by the fly tutorial to hold, it holds until it thinks it is over the wall.
// Every draw comes from its own generator, seeded from the run's seed, so a seed
// replays the same player.
class CasualDriver {
public:
    static constexpr float kReactionMin = 0.25f, kReactionMax = 0.35f;
    static constexpr float kHoldSpread = 0.3f;
    // A person knows the finger is slow and starts to act about this long before
    // the last moment: the mean reaction and a little more.
    static constexpr float kAnticipation = 0.35f;
    // What a person aims for over the least that clears.
    static constexpr float kJudgedOverShortest = 1.25f;
    // The hold it judges when it cannot see any that clears.
    static constexpr float kBlindHold = 0.5f;
    // With no wall in view when the tutorial stops it: this long.
    static constexpr float kTutorialHoldWithoutWall = 1.0f;

    void Seed(std::uint64_t seed) { rng_.seed(seed ^ 0x9e3779b97f4a7c15ULL); }
    void StartLevel() {
        phase_ = Phase::Idle;
        tutorialSeen_ = false;
    }
    // The touch to hold this frame. sight: how far ahead the camera shows the road.
    bool Decide(Pilot& pilot, const RacerState& racer, const FlightModel& model, float dt, float now, float sight);
    // The fly tutorial stopped the racer and asks for a hold.
    bool DecideTutorial(Pilot& pilot, const RacerState& racer, const FlightModel& model, float now);

    // Presses made this level, for the trace.
    int Presses() const { return presses_; }

private:
    enum class Phase { Idle, Reacting, Holding };
    float Draw(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    void Plan(float now, float reaction, float judgedHold);
    bool Follow(float now);

    std::mt19937_64 rng_{1};
    Phase phase_ = Phase::Idle;
    float pressAt_ = 0, releaseAt_ = 0;
    bool tutorialSeen_ = false;
    int presses_ = 0;
};

} // namespace autoplay
