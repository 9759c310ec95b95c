#include "autoplay/Pilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Spline.h"
#include "world/Obstacles.h"

namespace autoplay {
namespace {

// How close the racer lets things come. The character is a capsule 1.9 tall and
// 0.35 round; its wall sensor looks 0.3 to 0.8 ahead of its feet at 0.45 up.
constexpr float kBodyHeight = 1.9f;
constexpr float kBodyRadius = 0.35f;
constexpr float kHazardMargin = 0.25f;
constexpr float kWallProbeUp = 0.45f;
constexpr float kWallMargin = 0.2f;
constexpr float kGroundReach = 0.15f;
// Over a gap a plan fails once the feet are more than 0.6 below the road, so a shallower dip is
// still allowed.
constexpr float kPitSafeHeight = -0.6f;
// Plans are tried for at most this long.
constexpr float kHorizonSeconds = 4.0f;
// Before standing still in a plan, the road this far ahead must be one the racer
// can still rise over from a standing start.
constexpr float kSafeStopLook = 8.0f;
// SafeToStop credits a climb of 0.95 per unit after the first 1.2 units: something 3.25 ahead may
// need at most (3.25 - 1.2) * 0.95, about 1.95, of rise.
constexpr float kTakeOffRun = 1.2f;
constexpr float kClimbPerUnit = 0.95f;
// Doorways: the collider switches a little after the leaves start; keep clear of
// the switch by this much.
constexpr float kDoorSlack = 0.2f;

// Both tables count frames, finer at the short end where one frame matters more. With the plain
// run, a frame tries at most 1 + 10 * 15 + 15 = 166 plans.
constexpr std::array<int, 10> kWaits{1, 2, 3, 5, 8, 12, 17, 23, 30, 40};
constexpr std::array<int, 15> kHolds{2, 4, 6, 9, 12, 16, 20, 25, 31, 38, 46, 55, 66, 80, 96};

glm::vec3 RightOf(const glm::vec3& fwd) {
    const glm::vec3 flat(fwd.x, 0.0f, fwd.z);
    // The negated test also catches NaN; a direction with no horizontal part falls back to +x.
    if (!(glm::length(flat) > 1e-6f)) return {1, 0, 0};
    return glm::normalize(glm::cross(glm::vec3(0, 1, 0), flat));
}

// The sink speed ramps up like the controller's tween (out-quad) from a release.
float RampAt(float u) {
    // Half way through the ramp gives 1 - 0.5 * 0.5 = 0.75 of the full sink speed.
    u = std::clamp(u, 0.0f, 1.0f);
    return 1.0f - (1.0f - u) * (1.0f - u);
}
// Inverse of RampAt: a racer sinking at 0.75 of full speed is at phase 1 - sqrt(0.25) = 0.5.
float RampPhaseOf(float fraction) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - std::clamp(fraction, 0.0f, 1.0f))); }

// Balloon fill spent per second of rising: 0.8 below a fill of 1, 1.6 below 2 and 2.4 from there
// on.
float SpendRate(float amount) { return (amount < 1.0f ? 1.0f : amount < 2.0f ? 2.0f : 3.0f) * 0.8f; }

// Samples are cached, so a piece that moves must not end up in them; FindMovers handles these
// kinds instead.
bool MovingPart(const engine::Object* o) {
    return o->GetComponentInParent<game::Doors>() != nullptr || o->GetComponentInParent<game::MoveLinear>() != nullptr ||
           o->GetComponentInParent<game::SpikedPoleObstacle>() != nullptr;
}

} // namespace

void Pilot::StartLevel(const engine::Spline* spline, float lane, float time) {
    spline_ = spline;
    lane_ = lane;
    levelStart_ = time;
    // Works out to (30 + 8 + 8) / 0.25 * 2 = 368 slots, or 92 units of track, well beyond what one
    // plan looks at, so samples in use don't evict one another.
    const std::size_t n = static_cast<std::size_t>((kLookAhead + kSafeStopLook + 8.0f) / kSampleStep) * 2;
    ring_.assign(n, Sample{});
    ringIndex_.assign(n, -1);
    movers_.clear();
    hopeless_ = 0;
    plansTried_ = 0;
    // Comes last because it measures against spline_ and lane_ and fills the list cleared above.
    FindMovers();
}

void Pilot::FindMovers() {
    engine::World* w = engine::World::Current();
    if (w == nullptr || spline_ == nullptr) return;
    auto place = [&](const engine::Bounds& b, float latLo, float latHi, Mover m) {
        const glm::vec3 c = b.Center();
        const float s = spline_->ClosestDistance(c);
        const glm::vec3 at = spline_->PositionAtDistance(s);
        // Pieces stand square to the track, which runs along z where they are placed.
        const float half = b.Extents().z;
        // Only what reaches into this racer's lane matters to it.
        if (latHi < lane_ - kBodyRadius - kHazardMargin || latLo > lane_ + kBodyRadius + kHazardMargin) return;
        // The span is widened by the body radius so that the racer can be tested as a point: a
        // piece centred at 50 and 1 deep becomes 49.15 to 50.85.
        m.from = s - half - kBodyRadius;
        m.to = s + half + kBodyRadius;
        m.lo = b.min.y - at.y;
        // A height the caller has already set is kept; that is how an upward mover passes in the
        // top of its travel.
        m.hi = m.hi > 0 ? m.hi : b.max.y - at.y;
        movers_.push_back(m);
    };
    // Signed sideways distance from the track's centre line, + to the right, the same measure as
    // lane_.
    auto lateral = [&](const glm::vec3& p) {
        const float s = spline_->ClosestDistance(p);
        return glm::dot(p - spline_->PositionAtDistance(s), RightOf(spline_->TangentAtDistance(s)));
    };
    for (game::Doors* d : w->FindObjectsOfType<game::Doors>()) {
        for (int side = 0; side < 2; ++side) {
            engine::Collider* c = side == 0 ? d->LeftCollider.Get() : d->RightCollider.Get();
            if (c == nullptr) continue;
            const engine::Bounds b = c->WorldBounds();
            const float lat = lateral(b.Center());
            Mover m;
            m.doors = d;
            m.leftDoorway = side == 0;
            // Makes FloorAt ask DoorwayBlockedAt for the moment in question instead of taking the
            // doorway as shut.
            m.alwaysThere = false;
            place(b, lat - b.Extents().x, lat + b.Extents().x, m);
        }
    }
    for (game::MoveLinear* mover : w->FindObjectsOfType<game::MoveLinear>()) {
        engine::Collider* c = mover->GetObject()->GetComponentInChildren<engine::Collider>();
        if (c == nullptr) continue;
        engine::Bounds b = c->WorldBounds();
        const float lat = lateral(b.Center());
        float latLo = lat - b.Extents().x, latHi = lat + b.Extents().x;
        Mover m;
        using D = game::MoveLinear::Direction;
        if (mover->dir == D::Up) {
            // It stands on the road and rises: over its whole travel it reaches this high.
            const glm::vec3 at = spline_->PositionAtDistance(spline_->ClosestDistance(b.Center()));
            // A piece 2 tall that travels 3 gets a top of 5 whatever its present position, unless
            // its bottom is more than 3 up; a bottom at 4 adds the extra 1, giving 6.
            m.hi = (b.max.y - b.min.y) + mover->movementHeight + std::max(0.0f, b.min.y - at.y - mover->movementHeight);
        } else if (mover->dir == D::Left || mover->dir == D::Right) {
            // The whole travel counts on both sides, so the piece is treated as solid in every
            // lane it could reach, at any time.
            latLo -= mover->movementHeight;
            latHi += mover->movementHeight;
        } else {
            b.min.z -= mover->movementHeight;
            b.max.z += mover->movementHeight;
        }
        place(b, latLo, latHi, m);
    }
    for (game::SpikedPoleObstacle* pole : w->FindObjectsOfType<game::SpikedPoleObstacle>()) {
        engine::Collider* c = pole->GetObject()->GetComponent<engine::Collider>();
        if (c == nullptr) continue;
        const engine::Bounds b = c->WorldBounds();
        // It sweeps from one side of the road to the other.
        glm::vec3 a = b.Center(), z = b.Center();
        a.x = -3.0f;
        z.x = 3.0f;
        // Both ends of the sweep are measured because a turned track can swap their sides; the
        // pole then counts as deadly over the full sweep, with no timing.
        const float la = lateral(a), lz = lateral(z);
        Mover m;
        m.deadly = true;
        place(b, std::min(la, lz) - b.Extents().x, std::max(la, lz) + b.Extents().x, m);
    }
}

void Pilot::SenseSample(std::int64_t index, Sample& out) const {
    out = Sample{};
    if (spline_ == nullptr) return;
    const float s = static_cast<float>(index) * kSampleStep;
    // Before the start and past the end the racer stands still on the track's ends.
    if (s < 0 || s > spline_->Length()) {
        out.floor = 0;
        return;
    }
    const glm::vec3 at = spline_->PositionAtDistance(s);
    const glm::vec3 probe = at + RightOf(spline_->TangentAtDistance(s)) * lane_;
    std::array<engine::RaycastHit, 16> hits{};
    // The ray starts 30 above the track and ends 10 below it, and every hit is looked at, so a
    // hazard above the road doesn't hide the road.
    const int n = engine::Physics::Raycast(probe + glm::vec3(0, 30, 0), {0, -1, 0}, 40.0f, hits);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& h = hits[static_cast<std::size_t>(i)];
        const engine::Collider* c = h.collider.Get();
        const engine::Object* o = h.GetObject();
        if (c == nullptr || o == nullptr || MovingPart(o)) continue;
        if (!c->isTrigger) {
            if (o->CompareTag("Ground")) out.floor = std::max(out.floor, h.point.y - at.y);
            continue;
        }
        const game::DeathObstacle* mine = o->GetComponentInParent<game::DeathObstacle>();
        if (mine == nullptr || mine->Activated()) continue;
        const engine::Bounds b = c->WorldBounds();
        // Several hazards on one ray merge into a single span, so the space between two stacked
        // ones counts as deadly too.
        out.hazardLo = std::min(out.hazardLo, b.min.y - at.y);
        out.hazardHi = std::max(out.hazardHi, b.max.y - at.y);
    }
}

const Pilot::Sample& Pilot::SampleAt(float distance) {
    static const Sample kNone{};
    static const Sample kUnseen{0.0f, kNoHazard, -kNoHazard}; // flat road, nothing on it
    if (ring_.empty()) return kNone;
    if (distance > sightEnd_) return kUnseen;
    const auto index = static_cast<std::int64_t>(std::floor(distance / kSampleStep + 0.5f));
    const std::size_t slot = static_cast<std::size_t>(((index % static_cast<std::int64_t>(ring_.size())) +
                                                       static_cast<std::int64_t>(ring_.size())) %
                                                      static_cast<std::int64_t>(ring_.size()));
    if (ringIndex_[slot] != index) {
        SenseSample(index, ring_[slot]);
        ringIndex_[slot] = index;
    }
    return ring_[slot];
}

bool Pilot::DoorwayBlockedAt(const Mover& m, float dt) const {
    const game::Doors* d = m.doors;
    if (d == nullptr || !(d->Interval > 0)) return true;
    // Since the last switch the doors keep their rhythm: each switch opens one side
    // a moment later and shuts the other a little after that.
    const float tau = d->time + dt;
    // With an interval of 2, 1.5 seconds since the last switch and 1 second ahead, tau is 2.5: one
    // more switch will have come, 0.5 seconds earlier, so the roles of the two sides are swapped.
    const int switches = static_cast<int>(std::floor(tau / d->Interval));
    const float phase = tau - static_cast<float>(switches) * d->Interval;
    const bool leftOpening = (switches % 2 == 0) ? d->Left : !d->Left;
    const bool mineOpening = leftOpening == m.leftDoorway;
    // The slack lengthens the blocked time at both ends: an opening side counts as shut for
    // longer, a closing one as shut sooner.
    if (mineOpening) return phase < game::Doors::kPassableAfter + kDoorSlack;
    return phase > game::Doors::kBlockingAfter - kDoorSlack;
}

float Pilot::FloorAt(float distance, float t) {
    float f = SampleAt(distance).floor;
    for (const Mover& m : movers_) {
        if (m.deadly || distance < m.from || distance > m.to || m.from > sightEnd_) continue;
        if (m.alwaysThere || DoorwayBlockedAt(m, t)) f = std::max(f, m.hi);
    }
    return f;
}

bool Pilot::Deadly(float distance, float y, float t) {
    const float lo = y - kHazardMargin, hi = y + kBodyHeight + kHazardMargin;
    for (float d = distance - kBodyRadius - kHazardMargin; d <= distance + kBodyRadius + kHazardMargin; d += kSampleStep) {
        const Sample& s = SampleAt(d);
        if (s.hazardHi >= lo && s.hazardLo <= hi) return true;
    }
    (void)t;
    for (const Mover& m : movers_)
        if (m.deadly && m.from <= sightEnd_ && distance >= m.from - kHazardMargin && distance <= m.to + kHazardMargin &&
            m.hi >= lo && m.lo <= hi)
            return true;
    return false;
}

bool Pilot::SafeToStop(const Sim& sim, float t) {
    for (float d = kSampleStep; d <= kSafeStopLook; d += 2 * kSampleStep) {
        const float at = sim.s + d;
        // Arrival is estimated at 9 units a second: a spot 2.25 ahead is judged 0.25 seconds after
        // t, which matters for doorways.
        const float when = t + d / 9.0f;
        const float f = FloorAt(at, when);
        const bool gap = f <= kNoFloor * 0.5f;
        float need = -kNoHazard;
        if (gap) need = sim.y + 0.3f;
        else if (f > sim.y + kWallProbeUp - kWallMargin) need = f + kWallMargin;
        // Something deadly in the way of a racer that stays down: it must go over.
        if (Deadly(at, sim.y, when)) need = std::max(need, HazardTop(at) + kHazardMargin + kWallMargin);
        // A wall top at 1.8 needs a height of 2.0 from a racer at 0: 3.25 ahead allows about 1.95
        // and fails, 3.75 allows about 2.42 and passes. Within the first 1.2 units no rise is
        // credited at all.
        if (need - sim.y > std::max(0.0f, d - kTakeOffRun) * kClimbPerUnit) return false;
    }
    return true;
}

float Pilot::HazardTop(float distance) {
    float top = -kNoHazard;
    for (float d = distance - kBodyRadius - kHazardMargin; d <= distance + kBodyRadius + kHazardMargin; d += kSampleStep) {
        const Sample& s = SampleAt(d);
        if (s.hazardHi > top) top = s.hazardHi;
    }
    for (const Mover& m : movers_)
        if (m.deadly && m.from <= sightEnd_ && distance >= m.from - kHazardMargin && distance <= m.to + kHazardMargin)
            top = std::max(top, m.hi);
    return top;
}

bool Pilot::Survives(const RacerState& r, const FlightModel& model, float dt, int wait, int hold) {
    ++plansTried_;
    Sim sim{r.distance, r.height, r.sinkSpeed, r.amount, 0.0f, 0.0f, r.grounded, r.holding};
    // Where the sink ramp stands now, so that it carries on from there.
    float rampPhase = RampPhaseOf(model.sinkSpeed > 0 ? r.sinkSpeed / model.sinkSpeed : 1.0f);
    const int steps = static_cast<int>(kHorizonSeconds / dt);
    const float end = r.distance + lookAhead_;
    for (int i = 0; i < steps; ++i) {
        const bool hold_ = i >= wait && i < wait + hold;
        if (sim.holding && !hold_) rampPhase = 0; // letting go starts the sink over
        sim.holding = hold_;
        float speed = model.runSpeed;
        const bool rising = hold_ && sim.amount > 0 && r.runTime + sim.t > model.noLiftTime;
        if (rising) {
            sim.y += model.riseSpeed * dt;
            sim.amount = std::max(0.0f, sim.amount - SpendRate(sim.amount) * dt);
            speed = model.airSpeed;
        } else if (!sim.grounded) {
            rampPhase += dt / model.sinkRampTime;
            sim.y -= model.sinkSpeed * RampAt(rampPhase) * dt;
        }
        if (r.stunned && sim.t < 1.0f) speed = model.stunSpeed;
        sim.s += speed * r.speedFactor * dt;
        sim.t += dt;

        const float floor = FloorAt(sim.s, sim.t);
        const bool grounded = floor > kNoFloor * 0.5f && sim.y - floor <= kGroundReach && sim.y - floor >= -3.6f;
        if (sim.grounded && !grounded) rampPhase = 0; // leaving the ground starts the sink
        sim.grounded = grounded;
        if (floor <= kNoFloor * 0.5f && sim.y < kPitSafeHeight) return false;
        for (float d : {0.3f, 0.55f, 0.8f})
            if (FloorAt(sim.s + d, sim.t) > sim.y + kWallProbeUp - kWallMargin) return false;
        if (Deadly(sim.s, sim.y, sim.t)) return false;
        if (i >= wait + hold && sim.grounded && SafeToStop(sim, sim.t)) return true;
        if (sim.s > end) return true;
    }
    return true;
}

bool Pilot::Decide(const RacerState& racer, const FlightModel& model, float dt, float now) {
    now_ = now;
    sightEnd_ = lookAhead_ < kLookAhead ? racer.distance + lookAhead_ : kNoHazard;
    if (!(dt > 0)) return racer.holding;
    if (Survives(racer, model, dt, 0, 0)) return false;
    for (int w : kWaits)
        for (int h : kHolds)
            if (Survives(racer, model, dt, w, h)) return false;
    for (int h : kHolds)
        if (Survives(racer, model, dt, 0, h)) return true;
    // Nothing gets through: rising is the better gamble over a gap or at a wall.
    ++hopeless_;
    return racer.amount > 0;
}

bool Pilot::MustPressWithin(const RacerState& racer, const FlightModel& model, float dt, int frames) {
    if (!(dt > 0)) return false;
    sightEnd_ = lookAhead_ < kLookAhead ? racer.distance + lookAhead_ : kNoHazard;
    // Letting go for longer than the window, then running on or hopping, must fail
    // everywhere. The first wait just past the window makes its edge exact.
    auto anyPlanAfter = [&](int wait) {
        if (Survives(racer, model, dt, wait, 0)) return true;
        for (int h : kHolds)
            if (Survives(racer, model, dt, wait, h)) return true;
        return false;
    };
    if (anyPlanAfter(frames + 1)) return false;
    for (int w : kWaits)
        if (w > frames + 1 && anyPlanAfter(w)) return false;
    return true;
}

int Pilot::ShortestHold(const RacerState& racer, const FlightModel& model, float dt, int wait) {
    if (!(dt > 0)) return -1;
    sightEnd_ = lookAhead_ < kLookAhead ? racer.distance + lookAhead_ : kNoHazard;
    for (int h : kHolds)
        if (Survives(racer, model, dt, wait, h)) return h;
    return -1;
}

float Pilot::WallEndAhead(float from, float within) {
    bool inWall = false;
    for (float d = from; d <= from + within; d += kSampleStep) {
        const bool raised = FloorAt(d, 0.0f) > kWallProbeUp;
        if (raised) inWall = true;
        else if (inWall) return d;
    }
    return -1.0f;
}

} // namespace autoplay
