/*
 * Keeps each object's local pose and place in the hierarchy, and derives world matrices from them
 * on demand. Setters store local values and mark the subtree dirty; LocalToWorld later recomputes
 * a dirty transform after bringing its parent up to date. World-space setters convert into the
 * parent's space and end in the local setters. Sibling order lives in the parent's child list, or
 * in the world's root list for a scene root, while a template root belongs to neither. The cache
 * is changed even by const getters, so concurrent reads need outside synchronization.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

// Maps an angle to 0 up to, but not including, 360. fmod keeps the sign, so -90 becomes 270.
// Values within a hair of 360 snap to 0, so a tiny negative rounding error does not read as a full
// turn.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9999f) d = 0;
    return d;
}
} // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: a vector is turned about Z, then X, then Y. QuatToEuler
    // relies on this same order.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) is -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // With x near 90 or -90 degrees, the Y and Z turns share one axis and only their combination
    // can be recovered. The other branch gives the whole turn to y and sets z to 0.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

// Copies the local pose only. Parent and child links are left out because they belong to the
// original's hierarchy.
Transform::Transform(const Transform& other)
    : Behaviour<Transform>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::MarkDirty() const {
    // Stopping here is sound because the descendants of a dirty transform are dirty too:
    // LocalToWorld cleans the parent before the child, so no clean transform sits below a dirty
    // one.
    if (dirty_) return;
    dirty_ = true;
    for (const Transform* c : children_) c->MarkDirty();
}

// Writing back an unchanged value is common (followers, clamps, layout) and would
// otherwise make the whole subtree recompute its world matrices.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    // Clearing the flag first gets MarkDirty past its early return, so the children are always
    // visited.
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalized before the comparison, so a scaled copy of the current rotation generally counts
    // as unchanged and the stored one stays of unit length.
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // T * R * S written out: the rotation's columns scaled, the position as the last
        // column. Two matrix products fewer for every moved object.
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1.0f);
        if (parent_ != nullptr) {
            // This call also refreshes the parent's worldRotation_, which the next line reads
            // directly; the two must keep this order.
            world_ = parent_->LocalToWorld() * local;
            worldRotation_ = parent_->worldRotation_ * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}
// The inverse exists only while no scale between here and the root is zero.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }
void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::Rotation() const {
    // Called for its side effect of refreshing worldRotation_.
    if (dirty_) LocalToWorld();
    return worldRotation_;
}
void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the local part is the parent's inverse times q.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * q : q);
}
glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
// Multiplies scales axis by axis and ignores rotation: (2, 1, 1) above (3, 1, 1) gives (6, 1, 1).
// Below a rotated, unevenly scaled parent this is only an approximation.
glm::vec3 Transform::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}
// Rotation only: scale and position play no part, so the length of d is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, Space space) {
    // In Self space delta follows the object's own axes but is still measured in world units,
    // since TransformDirection ignores scale.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - Position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it is.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH turns +Z toward dir, the engine's forward.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

namespace {
std::vector<Transform*> gNoSiblings; // a template root has none; never written to

std::vector<Transform*>& SiblingsOf(Transform* t) {
    if (t->Parent() != nullptr) return t->Parent()->MutableChildren();
    if (t->GetObject()->IsTemplate()) {
        gNoSiblings.clear();
        return gNoSiblings;
    }
    return t->GetObject()->GetWorld()->MutableRoots();
}

const std::vector<Transform*>& SiblingsOf(const Transform* t) {
    if (t->Parent() != nullptr) return t->Parent()->Children();
    if (t->GetObject()->IsTemplate()) return gNoSiblings;
    return t->GetObject()->GetWorld()->Roots();
}

// Transform::Find for both constnesses: a descendant by names, each step among
// direct children.
template <class T>
T* FindPath(T* from, std::string_view path) {
    T* cur = from;
    // For "Arm/Hand" the first pass finds the child Arm and leaves "Hand", the second finds Hand
    // and empties the path. An empty path returns the start itself. Among children of the same
    // name the first is taken, with no return to try another if a later step fails.
    while (!path.empty() && cur != nullptr) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        T* next = nullptr;
        for (Transform* c : cur->Children())
            if (c->GetObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}
} // namespace

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent != nullptr && parent->IsChildOf(this)) return; // no cycles
    Object* obj = GetObject();
    const bool isTemplate = obj->IsTemplate();
    // The world pose must be read before the links change, because these getters go through the
    // old parent.
    const glm::vec3 wp = Position();
    const glm::quat wr = Rotation();
    const glm::vec3 ws = LossyScale();

    // Must run while parent_ still names the old parent, as SiblingsOf chooses the list by it.
    if (!isTemplate || parent_ != nullptr) std::erase(SiblingsOf(this), this);
    parent_ = parent;
    if (parent != nullptr) parent->children_.push_back(this);
    else if (!isTemplate) obj->GetWorld()->MutableRoots().push_back(this);
    dirty_ = false;
    MarkDirty();
    // Without keepWorld the local pose is kept, so the object may move in the world.
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        // A world scale of 6 under a parent of 2 becomes a local scale of 3. Where the parent's
        // axis is 0, the old world scale is stored instead of dividing by zero.
        const glm::vec3 ps = parent_ != nullptr ? parent_->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // The world is told last, once links and pose are final.
    obj->GetWorld()->OnReparented(obj);
}

int Transform::SiblingIndex() const {
    const auto& sibs = SiblingsOf(this);
    auto it = std::find(sibs.begin(), sibs.end(), this);
    // A template root is in no list and reports 0.
    return it == sibs.end() ? 0 : static_cast<int>(it - sibs.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& sibs = SiblingsOf(this);
    auto it = std::find(sibs.begin(), sibs.end(), this);
    if (it == sibs.end()) return;
    sibs.erase(it);
    // The index counts positions after the removal: moving A to 1 in A, B, C leaves B, C and then
    // gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(sibs.size()));
    sibs.insert(sibs.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    auto& sibs = SiblingsOf(this);
    // The size is one past the last valid index once this transform is taken out, and the clamp
    // brings it back to the end.
    SetSiblingIndex(static_cast<int>(sibs.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself. SetParent uses the walk to
    // refuse a parent from its own subtree.
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) { return FindPath(this, path); }
const Transform* Transform::Find(std::string_view path) const { return FindPath(this, path); }

} // namespace engine
