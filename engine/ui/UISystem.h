#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Canvas;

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

// The widget toolkit's frame: lays out every root canvas, answers hit tests and,
// late in the frame, turns each canvas into one DrawList2D for the renderer.
class UISystem : public WorldSystem {
public:
    int Order() const override { return 1000; } // after everything else that moves widgets
    void LateUpdate() override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Places the canvases' roots, runs the layout controllers, settles rectangles.
    void Layout();
    // Turns the canvases into draw lists and hands them to Draw2DQueue.
    void BuildDrawLists();

    // The top-most raycast target under a screen point (pixels, bottom-left), or
    // nullptr. Hits are tested in draw order: overlays by sorting order above
    // world-space canvases, later siblings above earlier ones.
    Object* Raycast(glm::vec2 screen);
    // Every target under the point, top-most first.
    std::vector<Object*> RaycastAll(glm::vec2 screen);

    // The lists of the last BuildDrawLists, drawing order.
    const std::vector<const DrawList2D*>& Lists() const { return ordered_; }
    struct Stats {
        int canvases = 0;
        int batches = 0;
        int vertices = 0;
        int graphics = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clip = false;
        glm::vec4 clipRect{0.0f}; // xmin, ymin, xmax, ymax in screen pixels
    };
    using Visitor = std::function<void(Graphic&, const State&)>;
    void Walk(Transform* t, State state, bool overlay, const Visitor& visit);
    std::vector<Canvas*> RootCanvases();
    void LayoutTree(Transform* t);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<std::unique_ptr<DrawList2D>> lists_;
    std::vector<const DrawList2D*> ordered_;
    UIMesh mesh_;
    struct PendingBatch {
        Batch2D state;
        std::vector<std::uint32_t> indices;
        std::vector<glm::vec4> bounds; // of its widgets, in the list's units
    };
    std::vector<PendingBatch> pending_;
    Stats stats_;
};

} // namespace engine::ui
