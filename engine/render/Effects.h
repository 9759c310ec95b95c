#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// Working space for building ribbons, kept by the frame builder from frame to frame
// so that lines and trails allocate nothing once it has grown.
struct RibbonScratch {
    std::vector<glm::vec3> points, left, right;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
};

// What an effect needs to face the camera while it builds its triangles.
struct BillboardContext {
    glm::vec3 eye{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    RibbonScratch* scratch = nullptr; // a ribbon builds in a scratch of its own without one
};

// A polyline drawn as a camera-facing ribbon, width and colour blended from start to end.
class LineRenderer : public Behaviour<LineRenderer> {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    Ref<Material> material; // multiplies the colours when set

    bool WantsTicks() const override { return false; }
    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& p) { positions = p; }

    // Appends triangles; returns the vertex count added.
    std::uint32_t BuildGeometry(const BillboardContext& ctx, std::vector<DynamicVertex>& out) const;
};

// Leaves a fading ribbon behind its object: a point is added whenever the object has
// moved minVertexDistance, and each point lives `time` seconds.
class TrailRenderer : public Behaviour<TrailRenderer> {
public:
    float time = 0.5f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;
    Ref<Material> material;

    void LateUpdate() override;
    void OnEnable() override { Clear(); }
    void Clear() { points_.clear(); }
    int PositionCount() const { return static_cast<int>(points_.size()); }

    std::uint32_t BuildGeometry(const BillboardContext& ctx, std::vector<DynamicVertex>& out) const;

private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    std::vector<Point> points_;
    double now_ = 0;
};

// A CPU particle system: bursts and continuous emission, lifetime, start speed, size
// and colour over life, gravity. Particles are round camera-facing sprites.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    enum class SimulationSpace { Local, World };
    enum class Shape { Sphere, Cone, Point };

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float startSpeedRandom = 0.0f; // plus or minus
    float startSize = 0.3f;
    float startSizeRandom = 0.0f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f; // times 9.81 downwards
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::World;
    Shape shape = Shape::Sphere;
    float shapeRadius = 0.2f;
    float shapeAngle = 25.0f; // cone half-angle in degrees, along +Z
    float rateOverTime = 0.0f;
    int burstCount = 0; // emitted at once when playing starts
    // Multipliers over normalised life (0 = birth, 1 = death); empty means 1 / start colour.
    AnimationCurve sizeOverLifetime;
    bool colorOverLifetime = false;
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f}; // blended from startColor over life
    std::uint32_t randomSeed = 12345;
    Ref<Material> material;

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        glm::vec4 color;
    };

    void Awake() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances the simulation by dt seconds without a frame (tests and prewarming).
    void Simulate(float dt);

    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    std::uint32_t BuildGeometry(const BillboardContext& ctx, std::vector<DynamicVertex>& out) const;

private:
    template <class F>
    void ForEachInTree(bool withChildren, F f);
    float Rand01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool burstDone_ = false;
    std::minstd_rand rng_{12345};
};

} // namespace engine
