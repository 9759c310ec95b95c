#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Spline;
class Collider;
} // namespace engine

namespace game {
class Doors;
}

namespace autoplay {

// What the racer knows each frame: where it is on the track, its height over the
// road, its balloon and the state of its own flight.
struct RacerState {
    float distance = 0;    // along the track
    float height = 0;      // feet over the road
    float lane = 0;        // sideways, + is right
    float amount = 0;      // balloon fill
    float sinkSpeed = 0;   // how fast it sinks now
    float speedFactor = 1; // boosts and upgrades on top of the running speeds
    float runTime = 0;     // seconds since the level began
    bool grounded = true;
    bool holding = false;
    bool stunned = false;
};

// The character's flight model, as the bot has learnt it (the character template's
// speeds and the controller's rules).
struct FlightModel {
    float runSpeed = 9;
    float airSpeed = 8;
    float riseSpeed = 9;
    float sinkSpeed = 7;
    float sinkRampTime = 0.4f;
    float noLiftTime = 0.2f;
    float stunSpeed = -2;
};

// Decides, frame by frame, whether to hold the touch. It reads the track ahead in
// its own lane the way a racer sees it: the road and walls by casting rays down on
// the pieces ahead, hazards by what it meets there, and the moving pieces (doors,
// movers, swinging poles) by watching them. Each frame it tries a few plans (run
// on now and hop later, or hop now for so long) against that picture and holds
// only when no plan that lets go survives: the latest take-off that still clears.
class Pilot {
public:
    // Forgets the last level's picture; the moving pieces of the new one are found
    // in its hierarchy (rootObjects: the level root's descendants).
    void StartLevel(const engine::Spline* spline, float lane, float time);
    // The touch to hold this frame.
    bool Decide(const RacerState& racer, const FlightModel& model, float dt, float now);

    // How far ahead of the racer it looks (a person sees only what the camera shows).
    // Past it the road is taken to run on flat and empty.
    void SetLookAhead(float distance) { lookAhead_ = distance; }
    float LookAhead() const { return lookAhead_; }

    // For a driver that plans a press ahead of time (the casual one): whether the
    // racer must be pressing within `frames` frames, because letting go survives
    // nowhere and no plan that waits longer than that does either.
    bool MustPressWithin(const RacerState& racer, const FlightModel& model, float dt, int frames);
    // The shortest hold (in frames) that survives after waiting `wait` frames, or -1.
    int ShortestHold(const RacerState& racer, const FlightModel& model, float dt, int wait);
    // Where the first wall (raised floor) within `within` ahead of `from` ends, or -1.
    float WallEndAhead(float from, float within);

    // Frames in which no plan survived (the racer was bound to be stunned or fall).
    int HopelessFrames() const { return hopeless_; }
    int PlansTried() const { return plansTried_; }

    static constexpr float kSampleStep = 0.25f;
    static constexpr float kLookAhead = 30.0f;
    static constexpr float kNoFloor = -100.0f;
    static constexpr float kNoHazard = 1e9f;

private:
    struct Sample {
        float floor = kNoFloor;   // top of the solid ground here, over the road's height
        float hazardLo = kNoHazard, hazardHi = -kNoHazard; // a deadly volume, if any
    };
    // A piece that moves or opens: solid or deadly in [from, to] along the track and
    // [lo, hi] over the road while it is in the lane.
    struct Mover {
        float from = 0, to = 0;
        float lo = 0, hi = 0;
        bool deadly = false;
        // Doorways: blocked only while their collider is on (predicted below).
        const game::Doors* doors = nullptr;
        bool leftDoorway = false;
        bool alwaysThere = true;
    };
    struct Sim {
        float s, y, sink, amount, t, rampStart;
        bool grounded, holding;
    };

    const Sample& SampleAt(float distance);
    void SenseSample(std::int64_t index, Sample& out) const;
    void FindMovers();
    float FloorAt(float distance, float t);
    bool Deadly(float distance, float y, float t);
    bool DoorwayBlockedAt(const Mover& m, float dt) const;
    // Whether the plan (let go for `wait` frames, hold for `hold`, then let go)
    // survives until the racer stands where it can still take off for what follows.
    bool Survives(const RacerState& racer, const FlightModel& model, float dt, int wait, int hold);
    bool SafeToStop(const Sim& sim, float t);
    // The top of whatever deadly thing stands around this distance.
    float HazardTop(float distance);

    const engine::Spline* spline_ = nullptr;
    float lookAhead_ = kLookAhead;
    float sightEnd_ = kNoHazard; // along the track; nothing past it is seen
    float lane_ = 0;
    float levelStart_ = 0;
    std::int64_t firstIndex_ = 0;
    std::vector<Sample> ring_;
    std::vector<std::int64_t> ringIndex_;
    std::vector<Mover> movers_;
    float now_ = 0;
    int hopeless_ = 0;
    int plansTried_ = 0;
};

} // namespace autoplay
