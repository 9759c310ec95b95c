#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

inline constexpr int kAllLayers = ~0;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    Object* GetObject() const {
        Collider* c = collider.Get();
        return c != nullptr ? c->GetObject() : nullptr;
    }
    Transform* transform() const {
        Collider* c = collider.Get();
        return c != nullptr ? c->transform() : nullptr;
    }
};

// Scene queries against the running world's colliders.
//
// Ray casts report hits nearest first, at most `capacity` of them (the nearest ones),
// and never allocate once the physics world has warmed up. A ray that starts inside
// a collider does not hit that collider, as in the phone engine.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // What UseGlobal means.
    static inline bool queriesHitTriggers = true;

    static int Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* buffer,
                       int capacity, int layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    template <std::size_t N>
    static int Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       std::array<RaycastHit, N>& buffer, int layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
        return Raycast(origin, direction, maxDistance, buffer.data(), static_cast<int>(N), layerMask, triggers);
    }
    // The nearest hit only.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }

    // Colliders whose volume overlaps the sphere, up to capacity (in no particular order).
    static int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                             int layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Queries see colliders where they stood at the last physics step or at the
    // first query of the frame; colliders with a rigid body are always seen where
    // they are now. Call this after teleporting other colliders to be seen at once.
    static void SyncTransforms();
};

// The physics module of a world: owns the collider table and the broadphase, steps
// rigid bodies and finds trigger enter and leave events every physics step.
//
// Trigger rule (the phone engine's): a pair reports enter and leave when at least
// one of the two colliders is a trigger, at least one has a rigid body (on its
// object or an ancestor), and they do not share the same body. Static level pieces
// therefore never trigger each other; racers, which carry kinematic bodies, trigger
// everything they touch.
//
// Each side hears OnTriggerEnter / OnTriggerExit with the other collider: every
// component of the collider's object, and of the rigid body's object when that is
// an ancestor. Leaves are exactly once per enter: also when a collider is disabled,
// its object deactivated or destroyed while overlapping (the deactivated side hears
// its leave too, so its own counters return to rest). An object whose destruction
// has been requested hears nothing more; its partners hear the leave.
class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    int Order() const override { return 100; } // after physics-step tweens moved things
    void FixedStep() override;

    static PhysicsWorld* Of(World* world);

    // Registration (Collider / Rigidbody OnEnable and OnDisable).
    void Add(Collider* c);
    void Remove(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);

    int Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* buffer,
                int capacity, int layerMask, QueryTriggerInteraction triggers);
    int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, int layerMask,
                      QueryTriggerInteraction triggers);
    void SyncTransforms();

    // Number of collider pairs currently overlapping with a delivered enter.
    std::size_t TouchingPairCount() const { return pairs_.size(); }
    std::size_t ColliderCount() const { return proxies_.size(); }

private:
    struct Proxy {
        Collider* collider = nullptr;
        Object* object = nullptr;
        Object* bodyObject = nullptr; // object of the attached rigid body, or nullptr
        WorldShape shape;
        bool oversize = false;
    };
    struct Pair {
        std::uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Handle ha, hb;
        bool enteredA = false;
        bool enteredB = false;
    };

    void Refresh();
    void RefreshIfStale();
    void RefreshProxy(Proxy& p);
    Object* FindBodyObject(const Object* o) const;
    bool HitsTriggers(QueryTriggerInteraction q) const;
    void FindOverlaps();
    std::size_t FindPair(std::uint64_t key) const;
    void DeliverEnter(std::uint64_t key);
    void DeliverExit(const Pair& pair);
    static void Tell(Collider& self, Collider& other, bool enter);
    template <class Fn>
    void ForCandidates(float lo, float hi, Fn&& fn);

    std::vector<Proxy> proxies_;
    std::vector<int> order_;      // proxy indices sorted by bounds.min[axis_]
    std::vector<int> oversize_;   // proxies too long along the axis for the sorted search
    std::vector<int> dynamic_;    // proxies with a rigid body: refreshed at every query
    std::vector<float> scratch_;
    std::vector<Pair> pairs_;     // sorted by key
    std::vector<Pair> found_;     // this step's overlaps, sorted by key
    std::vector<Pair> previous_;
    std::vector<std::uint64_t> entering_;
    std::vector<Pair> leaving_;
    int axis_ = 0;
    float maxSpan_ = 0.0f;
    bool stale_ = true;
    int refreshedFrame_ = -1;
    std::uint64_t refreshedStep_ = 0;
    std::uint64_t steps_ = 0;
};

} // namespace engine
