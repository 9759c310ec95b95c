/*
 * Derives a widget's size and place from its anchors and its parent's rectangle, and reconciles
 * them with the Transform. Settle decides without side effects whether the Transform was moved
 * from outside, by comparing it with lastWritten_; Sync stores that decision. Setters run Sync
 * around their change, while getters and GetWorldCorners only read Settle. Sizes are computed by
 * walking up the parents until a driven rectangle or the top is reached.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine::ui {

RectTransform* RectOf(const Object* object) { return object != nullptr ? object->GetComponent<RectTransform>() : nullptr; }
RectTransform* RectOf(const Component* c) { return c != nullptr ? RectOf(c->GetObject()) : nullptr; }

RectTransform* RectTransform::ParentRect() const {
    const Transform* t = transform();
    if (t == nullptr || t->Parent() == nullptr) return nullptr;
    // Layout asks this for every widget several times a frame: remember the answer
    // for the current parent.
    if (parentSeen_ == t->Parent() && parentRect_) return parentRect_.Get();
    // Only a found rectangle is served from the cache; a parent without one is looked up again
    // each time, so a RectTransform added to it later is noticed.
    parentSeen_ = t->Parent();
    RectTransform* r = t->Parent()->GetObject()->GetComponent<RectTransform>();
    parentRect_ = r;
    return r;
}

glm::vec2 RectTransform::Size() const {
    if (driven_) return drivenSize_;
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent != nullptr ? parent->Size() : glm::vec2(0.0f);
    // A parent 800 wide with anchors 0 to 1 and sizeDelta -20 gives 780. Without a parent
    // rectangle the size is just sizeDelta.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
    const glm::vec2 s = Size();
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) return glm::vec2(0.0f);
    const Rect pr = parent->GetRect();
    // The anchor point in the parent's local space, whose origin is the parent's pivot. Between
    // split anchors the child's own pivot picks the point: for an 800 wide parent with centred
    // pivots and anchors 0 to 1, -400 + 800 * 0.5 = 0.
    return pr.Min() + pr.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

RectTransform::Settled RectTransform::Settle() const {
    const Transform* t = transform();
    if (t == nullptr) return {glm::vec2(0.0f), anchored_};
    const glm::vec2 xy(t->LocalPosition());
    if (driven_) return {xy, anchored_};
    const glm::vec2 ref = AnchorReference();
    // Someone placed the Transform itself: that placement is the truth.
    if (xy != lastWritten_) return {xy, xy - ref};
    return {ref + anchored_, anchored_};
}

void RectTransform::Sync() {
    Transform* t = transform();
    if (t == nullptr || driven_) return;
    const Settled s = Settle();
    const glm::vec3 local = t->LocalPosition();
    if (s.local != glm::vec2(local)) t->SetLocalPosition(glm::vec3(s.local, local.z));
    anchored_ = s.anchored;
    // Must match what the Transform now holds, or the next Settle would take layout's own move for
    // an outside one.
    lastWritten_ = s.local;
}

glm::vec2 RectTransform::AnchoredPosition() const { return Settle().anchored; }

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    anchored_ = v;
    Transform* t = transform();
    if (t == nullptr) return;
    const glm::vec2 want = AnchorReference() + v;
    // Layout groups place their children every frame: an unchanged place leaves the
    // world matrices below as they are.
    if (glm::vec2(t->LocalPosition()) != want) t->SetLocalPosition(glm::vec3(want, t->LocalPosition().z));
    lastWritten_ = want;
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetAnchorMin(glm::vec2 v) {
    // The first Sync takes in any outside move while the old anchors still apply; measured against
    // the new ones it would give another anchored position. The second moves the Transform to suit
    // the new anchors. The setters below follow the same pattern.
    Sync();
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
}
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    Sync();
    pivot_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    Sync();
    sizeDelta_ = v;
    Sync();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Read before sizeDelta_ changes, so the opposite corner stays put. Offsets -50 and 50 with a
    // centred pivot and v = -30 give sizeDelta 80 and anchored position 10, which leaves the
    // maximum at 50.
    const glm::vec2 max = OffsetMax();
    sizeDelta_ = max - v;
    SetAnchoredPosition(v + sizeDelta_ * pivot_);
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 min = OffsetMin();
    sizeDelta_ = v - min;
    SetAnchoredPosition(min + sizeDelta_ * pivot_);
}

void RectTransform::Stretch() {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    sizeDelta_ = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? parent->Size()[i] : 0.0f;
    glm::vec2 sd = sizeDelta_;
    // The anchors' span already supplies part of the size: for 300 in an 800 wide parent with
    // anchors 0 to 0.5, sizeDelta becomes -100.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Ancestors may have been resized since the last layout: compose the chain of
    // rectangles as layout will place them, leaving every Transform as it is.
    glm::mat4 m(1.0f);
    const Transform* above = nullptr;
    for (const RectTransform* r = this; r != nullptr; r = r->ParentRect()) {
        const Transform* t = r->transform();
        const glm::vec3 p(r->Settle().local, t->LocalPosition().z);
        m = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(t->LocalRotation()) * glm::scale(glm::mat4(1.0f), t->LocalScale()) * m;
        above = t->Parent();
    }
    // The chain stops at the first parent without a RectTransform; from there up the Transform's
    // own world matrix is used.
    if (above != nullptr) m = above->LocalToWorld() * m;
    const Rect r = GetRect();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

glm::vec3 RectTransform::WorldCenter() const {
    const auto c = GetWorldCorners();
    // Opposite corners, so their midpoint is the centre under rotation and scale too.
    return (c[0] + c[2]) * 0.5f;
}

} // namespace engine::ui
