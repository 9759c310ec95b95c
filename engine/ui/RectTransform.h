#pragma once
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::ui {

// An axis-aligned rectangle in a widget's local units: x, y is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal, Vertical };

// The widget rectangle of a scene object, beside its Transform. Anchors are
// fractions of the parent's rectangle; the anchored position is where the pivot
// sits relative to the anchor point; the size is the anchors' span plus sizeDelta.
// The Transform's local scale and rotation still apply around the pivot.
//
// The Transform's local position stays the one source of where the widget is:
// moving the Transform (a tween, SetParent keeping the world place) moves the
// anchored position with it, while a parent that changes size keeps every child's
// anchored position, as designers expect from stretched layouts.
class RectTransform final : public Behaviour<RectTransform> {
public:
    bool WantsTicks() const override { return false; }

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    glm::vec2 AnchoredPosition() const;
    // Lower-left corner relative to the lower-left anchor, upper-right corner
    // relative to the upper-right anchor.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Fills the parent: anchors at its corners, both offsets zero.
    void Stretch();
    // Keeps the anchors; makes the rectangle this wide or high.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In local units, relative to the pivot.
    Rect GetRect() const;
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels
    // for a screen-overlay canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    glm::vec3 WorldCenter() const;

    RectTransform* ParentRect() const;
    // The canvas drives its root rectangle's size (the screen in reference units).
    void DriveSize(glm::vec2 size) {
        driven_ = true;
        drivenSize_ = size;
    }
    bool IsDriven() const { return driven_; }

    // The layout step for this rectangle: brings the Transform's local position in
    // line with the anchors after the parent changed size. The layout pass runs it
    // for every widget, parents first; setters run it too. Getters never move the
    // Transform: they answer where layout would put it.
    void Sync();

private:
    // Where layout puts the Transform's local x, y, and the anchored position that
    // goes with it, given what the Transform holds now.
    struct Settled {
        glm::vec2 local;
        glm::vec2 anchored;
    };
    Settled Settle() const;
    glm::vec2 AnchorReference() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // A new rectangle (or a template's, never laid out) starts at anchored (0, 0).
    glm::vec2 anchored_{0.0f};
    glm::vec2 lastWritten_{0.0f};
    // A cache of ParentRect's answer for the current parent; no caller sees it.
    mutable const Transform* parentSeen_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
    bool driven_ = false;
    glm::vec2 drivenSize_{0.0f};
};

// The widget rectangle of an object, or nullptr.
RectTransform* RectOf(const Object* object);
RectTransform* RectOf(const Component* c);

} // namespace engine::ui
