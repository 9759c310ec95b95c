#pragma once
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

// 2D colliders live in the XY plane of their object (sprites picked by a pointer).
// They take the transform's position, its rotation about Z and its scale in X and Y.
class Collider2D : public BehaviourBase<Collider2D> {
public:
    bool isTrigger = false;
    glm::vec2 offset{0.0f};

    // True when the world point (x, y) lies inside the collider.
    virtual bool OverlapPoint(const glm::vec2& point) const = 0;
    // Entry distance of a ray (unit direction) in the XY plane; false when missed or
    // when the ray starts inside.
    virtual bool Ray(const glm::vec2& origin, const glm::vec2& dir, float maxDistance, float& t,
                     glm::vec2& normal) const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // World placement: centre, unit x axis of the collider, and scale.
    void Frame(glm::vec2& center, glm::vec2& axisX, glm::vec2& scale) const;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    glm::vec2 size{1.0f};
    bool OverlapPoint(const glm::vec2& point) const override;
    bool Ray(const glm::vec2& origin, const glm::vec2& dir, float maxDistance, float& t,
             glm::vec2& normal) const override;
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    bool OverlapPoint(const glm::vec2& point) const override;
    bool Ray(const glm::vec2& origin, const glm::vec2& dir, float maxDistance, float& t,
             glm::vec2& normal) const override;
};

struct RaycastHit2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider2D> collider;

    explicit operator bool() const { return collider.Get() != nullptr; }
    Object* GetObject() const {
        Collider2D* c = collider.Get();
        return c != nullptr ? c->GetObject() : nullptr;
    }
    Transform* transform() const {
        Collider2D* c = collider.Get();
        return c != nullptr ? c->transform() : nullptr;
    }
};

// Point and ray queries on the 2D colliders of the running world. Where several
// colliders contain the point, the one nearest the camera (smallest world z) wins,
// then the one enabled last.
class Physics2D {
public:
    // A zero direction asks which collider contains the origin, as the phone engine's
    // point ray cast does.
    static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction,
                                float distance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers);
    static Collider2D* OverlapPoint(const glm::vec2& point, int layerMask = kAllLayers);
    static inline bool queriesHitTriggers = true;
};

// The table of enabled 2D colliders of a world.
class Physics2DWorld final : public WorldSystem {
public:
    static Physics2DWorld* Of(World* world);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    const std::vector<Collider2D*>& Colliders() const { return colliders_; }

private:
    std::vector<Collider2D*> colliders_;
};

} // namespace engine
