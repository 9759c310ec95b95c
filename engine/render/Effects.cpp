/*
 * Turns lines, trails and particles into camera-facing triangles, appended to a caller's vertex
 * list; each build returns how many vertices it added. Lines and trails fill a scratch of points,
 * widths and colours, which one shared routine widens into a strip, while particles become
 * separate quads. Trails and particles carry state between frames: their update steps age, add and
 * drop points or particles, and the const build steps then read what was left. A trail is
 * therefore drawn as of its last LateUpdate, not as of the moment of drawing.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

glm::vec4 Tint(const Ref<Material>& m, const glm::vec4& c) { return m ? c * ResolveMainColor(m.Get(), nullptr) : c; }

// A camera-facing strip through s.points; width and colour per point.
std::uint32_t Ribbon(RibbonScratch& s, const BillboardContext& ctx, std::vector<DynamicVertex>& out) {
    // Needs one width and one colour per point. Each point is pushed half its width to either
    // side, and neighbouring segments share those edge points, so the strip has no gaps at bends.
    // N points give 6 * (N - 1) vertices: 3 points make 12, with u running 0, 0.5, 1.
    const std::vector<glm::vec3>& pts = s.points;
    if (pts.size() < 2) return 0;
    const std::size_t n = pts.size();
    s.left.resize(n);
    s.right.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take their direction from the neighbours on both sides, which averages the
        // bend; the two ends have only one neighbour and use themselves as the other.
        const glm::vec3 a = pts[i > 0 ? i - 1 : i];
        const glm::vec3 b = pts[i + 1 < n ? i + 1 : i];
        glm::vec3 dir = b - a;
        // Coinciding points have no direction, and normalizing a zero vector would put NaN in the
        // vertices. This happens in normal use, for instance when a trail's live head sits on the
        // point just stored.
        if (glm::dot(dir, dir) < 1e-12f) dir = ctx.up;
        glm::vec3 side = glm::cross(glm::normalize(dir), ctx.eye - pts[i]);
        // The cross product vanishes when the strip runs straight at the eye, so the camera's
        // right stands in as the side.
        if (glm::dot(side, side) < 1e-12f) side = ctx.right;
        side = glm::normalize(side) * (s.widths[i] * 0.5f);
        s.left[i] = pts[i] - side;
        s.right[i] = pts[i] + side;
    }
    std::uint32_t added = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const DynamicVertex l0{s.left[i], {u0, 0}, s.colors[i]}, r0{s.right[i], {u0, 1}, s.colors[i]};
        const DynamicVertex l1{s.left[i + 1], {u1, 0}, s.colors[i + 1]}, r1{s.right[i + 1], {u1, 1}, s.colors[i + 1]};
        out.insert(out.end(), {l0, r0, r1, l0, r1, l1});
        added += 6;
    }
    return added;
}

// The context's scratch, emptied; or a fresh one when the caller keeps none.
template <class Build>
std::uint32_t WithScratch(const BillboardContext& ctx, Build&& build) {
    if (ctx.scratch == nullptr) {
        RibbonScratch own;
        return build(own);
    }
    // Clearing keeps the vectors' capacity for the next build. The left and right edges need no
    // clearing, as Ribbon resizes and overwrites them.
    RibbonScratch& s = *ctx.scratch;
    s.points.clear();
    s.widths.clear();
    s.colors.clear();
    return build(s);
}

} // namespace

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

std::uint32_t LineRenderer::BuildGeometry(const BillboardContext& ctx, std::vector<DynamicVertex>& out) const {
    return WithScratch(ctx, [&](RibbonScratch& s) {
        s.points.assign(positions.begin(), positions.end());
        if (!useWorldSpace)
            for (glm::vec3& p : s.points) p = transform()->TransformPoint(p);
        // Closing comes after the transform, so the repeated first point is already in world
        // space. It counts as a point of its own in the gradient: 4 positions become 5 points with
        // t = 0, 0.25, 0.5, 0.75, 1.
        if (loop && s.points.size() > 2) s.points.push_back(s.points.front());
        const std::size_t n = s.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            s.widths.push_back(startWidth + (endWidth - startWidth) * t);
            s.colors.push_back(Tint(material, startColor + (endColor - startColor) * t));
        }
        return Ribbon(s, ctx, out);
    });
}

void TrailRenderer::LateUpdate() {
    now_ = Time::GameTimeExact();
    // Runs before the emitting check, so a trail that has stopped emitting still shortens and
    // vanishes.
    std::erase_if(points_, [this](const Point& p) { return now_ - p.born > static_cast<double>(time); });
    if (!emitting) return;
    const glm::vec3 here = transform()->Position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now_});
}

std::uint32_t TrailRenderer::BuildGeometry(const BillboardContext& ctx, std::vector<DynamicVertex>& out) const {
    return WithScratch(ctx, [&](RibbonScratch& s) {
        // Newest point at the head (start width and colour), oldest at the tail.
        auto add = [&](const glm::vec3& p, double born) {
            // The subtraction is done in double and only the small ratio is narrowed to float.
            // With time = 2, a point born 0.5 s ago gets age 0.25. A time of zero or less counts
            // as fully aged, which avoids the division.
            const float age = time > 0 ? static_cast<float>(std::clamp((now_ - born) / time, 0.0, 1.0)) : 1.0f;
            s.points.push_back(p);
            s.widths.push_back(startWidth + (endWidth - startWidth) * age);
            s.colors.push_back(Tint(material, startColor + (endColor - startColor) * age));
        };
        // The live position leads the strip, so it reaches the object even while it is still
        // closer than minVertexDistance to the last stored point.
        if (emitting && !points_.empty()) add(transform()->Position(), now_);
        for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->born);
        return Ribbon(s, ctx, out);
    });
}

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // Racers stop their dust every frame they are airborne: keep the list's storage.
    // f never walks a tree itself, so one buffer is enough.
    static std::vector<ParticleSystem*> tree;
    tree.clear();
    GetObject()->GetComponentsInChildren<ParticleSystem>(tree, true);
    for (ParticleSystem* ps : tree) f(*ps);
}

void ParticleSystem::Awake() {
    rng_.seed(randomSeed == 0 ? 1u : randomSeed);
    if (playOnAwake) {
        playing_ = true;
        playTime_ = 0;
        burstDone_ = false;
    }
}

float ParticleSystem::Rand01() { return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min()); }

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) {
        // A system already playing is left alone, so calling this every frame restarts neither its
        // delay nor its burst.
        if (!ps.playing_) {
            ps.playing_ = true;
            ps.playTime_ = 0;
            ps.emitCarry_ = 0;
            ps.burstDone_ = false;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInTree(withChildren, [clear](ParticleSystem& ps) {
        // Only emission ends here; unless cleared, live particles keep moving in Simulate until
        // their lifetime runs out.
        ps.playing_ = false;
        if (clear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Spawn() {
    // At the cap the new particle is dropped, not an old one, so the rest of an Emit count has no
    // effect.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    glm::vec3 dir{0, 0, 1};
    glm::vec3 offset{0.0f};
    switch (shape) {
    case Shape::Sphere: {
        // Uniform direction on the sphere.
        const float z = Rand01() * 2.0f - 1.0f;
        // A uniform z with a uniform angle covers the sphere's surface evenly; the max below keeps
        // rounding from giving sqrt a negative.
        const float a = Rand01() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        offset = dir * (shapeRadius * Rand01());
        break;
    }
    case Shape::Cone: {
        // The square root spreads directions evenly over the disc at z = 1 instead of crowding the
        // axis. At 45 degrees, a sample of 0.25 gives a spread of 0.5.
        const float spread = std::tan(shapeAngle * 3.14159265f / 180.0f) * std::sqrt(Rand01());
        const float a = Rand01() * 6.2831853f;
        dir = glm::normalize(glm::vec3(spread * std::cos(a), spread * std::sin(a), 1.0f));
        // The offset reuses angle a, so a particle starting off-centre leans outward on its own
        // side.
        const float rr = shapeRadius * std::sqrt(Rand01());
        offset = {rr * std::cos(a), rr * std::sin(a), 0.0f};
        break;
    }
    case Shape::Point: break;
    }
    Particle p{};
    const float speed = startSpeed + startSpeedRandom * (Rand01() * 2.0f - 1.0f);
    p.position = offset;
    p.velocity = dir * speed;
    // World-space particles take the transform once, at birth, so moving the emitter later does
    // not drag them along.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(dir) * speed;
    }
    p.age = 0;
    // The floor keeps the age / lifetime division in BuildGeometry away from zero.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = std::max(0.0f, startSize + startSizeRandom * (Rand01() * 2.0f - 1.0f));
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        playTime_ += dt;
        const float t = playTime_ - startDelay;
        if (t >= 0) {
            if (!burstDone_) {
                burstDone_ = true;
                Emit(burstCount);
            }
            if (rateOverTime > 0) {
                // The fraction carries over between steps, so low rates still emit. At 10 per
                // second and dt = 0.016 each step adds 0.16; the seventh reaches 1.12, emits one
                // and keeps 0.12.
                emitCarry_ += rateOverTime * dt;
                const int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            if (t >= duration) {
                if (looping) {
                    // Rewinding to startDelay rather than zero means the delay is waited out only
                    // once, while the burst fires again each cycle.
                    playTime_ = startDelay;
                    burstDone_ = false;
                } else {
                    playing_ = false;
                }
            }
        }
    }
    glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    // Local particles store velocity in the object's axes, so world gravity is turned into them to
    // keep pulling down when the object is rotated.
    if (simulationSpace == SimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the move already includes this step's gravity.
        // Particles spawned above are aged and moved by the full dt too.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

std::uint32_t ParticleSystem::BuildGeometry(const BillboardContext& ctx, std::vector<DynamicVertex>& out) const {
    std::uint32_t added = 0;
    const glm::vec4 tint = material ? ResolveMainColor(material.Get(), nullptr) : glm::vec4(1.0f);
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = p.size * (sizeOverLifetime.Empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
        // The start colour was copied at birth, but endColor is read now, so changing it also
        // affects particles already alive.
        const glm::vec4 c = (colorOverLifetime ? p.color + (endColor - p.color) * life : p.color) * tint;
        const glm::vec3 centre = simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
        // Every quad uses the same camera axes, so all of them lie parallel to each other.
        const glm::vec3 r = ctx.right * (size * 0.5f), u = ctx.up * (size * 0.5f);
        const DynamicVertex a{centre - r - u, {0, 0}, c}, b{centre + r - u, {1, 0}, c};
        const DynamicVertex d{centre + r + u, {1, 1}, c}, e{centre - r + u, {0, 1}, c};
        out.insert(out.end(), {a, b, d, a, d, e});
        added += 6;
    }
    return added;
}

} // namespace engine
