#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;

// A component that arranges its children's rectangles (layout groups, the pager)
// or its own parts (a slider's fill). The layout pass calls it parent first,
// before hit testing and before drawing.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyLayout() = 0;
};

// Clips the widgets below to this object's rectangle (a scissor rectangle on a
// screen-overlay canvas). Mask also draws the masking image; RectMask2D only clips.
class RectMask2D : public Behaviour<RectMask2D> {
public:
    bool WantsTicks() const override { return false; }
};
class Mask : public Behaviour<Mask> {
public:
    bool showMaskGraphic = true;
    bool WantsTicks() const override { return false; }
};

// What the pointer hit test reports: the top-most raycast target under the point
// and whether the canvas groups above it let it react (a locked widget still
// catches the pointer, so nothing beneath it reacts either).
struct UIHit {
    Object* object = nullptr;
    bool interactable = true;
};

// The widget toolkit's frame: lays out every root canvas, answers hit tests and,
// late in the frame, turns each canvas into one DrawList2D for the renderer.
//
// Layout is the one walk over the widget trees. Besides placing rectangles it
// leaves two flat lists in drawing order: the graphics to draw, each with its
// alpha and clip, and the hit rectangles, each with its clip, its canvas group's
// blocking and interactable state. Hit tests scan the hit list from the top and
// stop at the first hit; drawing reads the draw list. Both answer for the last
// Layout, which the event system runs before it routes pointers and LateUpdate
// runs before drawing: whoever rearranges widgets and wants a hit test at once
// calls Layout first. Graphics destroyed, deactivated or made non-raycast since
// then are skipped.
class UISystem : public WorldSystem {
public:
    int Order() const override { return 1000; } // after everything else that moves widgets
    void LateUpdate() override;

    // The world whose canvases this system lays out (its canvases say so on Awake).
    void SetWorld(World& world) { world_ = &world; }

    // Places the canvases' roots, runs the layout controllers, settles rectangles,
    // and rebuilds the draw and hit lists.
    void Layout();
    // Turns the canvases of the last Layout into draw lists for Draw2DQueue.
    void BuildDrawLists();

    // The top-most raycast target under a screen point (pixels, bottom-left), or
    // nullptr. Hits are tested in draw order: overlays by sorting order above
    // world-space canvases, later siblings above earlier ones.
    Object* Raycast(glm::vec2 screen) const { return Hit(screen).object; }
    UIHit Hit(glm::vec2 screen) const;
    // Every target under the point, top-most first.
    std::vector<Object*> RaycastAll(glm::vec2 screen) const;

    // The lists of the last BuildDrawLists, drawing order.
    const std::vector<const DrawList2D*>& Lists() const { return ordered_; }
    struct Stats {
        int canvases = 0;
        int batches = 0;
        int vertices = 0;
        int graphics = 0;
    };
    const Stats& LastStats() const { return stats_; }
    // Hit rectangles of the last Layout.
    std::size_t HitRectCount() const { return hits_.size(); }

private:
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        bool clip = false;
        glm::vec4 clipRect{0.0f}; // xmin, ymin, xmax, ymax in screen pixels
    };
    // One object's widget parts, found once and kept while its components stay
    // the same (checked by instance id every pass, so no cast runs per frame).
    struct Parts {
        int objectId = 0;
        std::uint32_t seenPass = 0;
        std::vector<int> componentIds;
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<std::pair<Component*, LayoutController*>> controllers;
    };
    // One root canvas of the last Layout and its slices of the two lists.
    struct CanvasPass {
        Ref<Canvas> canvas;
        bool overlay = true;
        std::uint32_t drawBegin = 0, drawEnd = 0;
    };
    struct DrawItem {
        Ref<Graphic> graphic;
        float alpha = 1;
        bool clip = false;
        glm::vec4 clipRect{0.0f};
    };
    struct HitRect {
        Ref<Graphic> graphic;
        glm::mat4 toWorld{1.0f}; // the widget's local units to world (screen pixels on an overlay)
        Rect rect;
        glm::vec4 bounds{0.0f}; // overlay: screen box of the rectangle within its clip
        bool overlay = true;
        bool interactable = true;
    };

    // The main camera's ray through the pointer, found once per hit test and only
    // when a world-space canvas needs it.
    struct ScreenRay {
        bool looked = false;
        bool valid = false;
        glm::vec3 origin{0.0f}, direction{0.0f};
    };

    Parts& PartsOf(Object& o);
    void LayoutNode(Transform* t, State state, bool overlay, bool raycast);
    void CollectRootCanvases();
    bool HitsEntry(const HitRect& h, glm::vec2 screen, ScreenRay& ray) const;
    void PruneParts();

    World* world_ = nullptr;
    std::vector<Canvas*> roots_;
    std::unordered_map<const Object*, Parts> parts_;
    std::uint32_t pass_ = 0;
    std::size_t visited_ = 0;
    std::vector<CanvasPass> passes_;
    std::vector<DrawItem> draws_;
    std::vector<HitRect> hits_;

    std::vector<std::unique_ptr<DrawList2D>> lists_;
    std::vector<const DrawList2D*> ordered_;
    UIMesh mesh_;
    struct PendingBatch {
        Batch2D state;
        std::vector<std::uint32_t> indices;
        std::vector<glm::vec4> bounds; // of its widgets, in the list's units
    };
    // Reused between frames, so a warm frame allocates nothing: only the first
    // pendingCount_ are in use.
    std::vector<PendingBatch> pending_;
    std::size_t pendingCount_ = 0;
    Stats stats_;
};

} // namespace engine::ui
