#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a widget tree. A screen-overlay canvas covers the screen and scales
// its contents from the reference resolution (1080 x 1920 portrait), blending
// between matching the width (0) and the height (1) in log space, so one layout
// serves every phone shape. World-space canvases are placed by their Transform and
// sized by their RectTransform (billboards, floating labels).
//
// For an overlay canvas world space is screen pixels (origin bottom-left), so a
// widget's world position is its pixel position.
class Canvas : public Behaviour<Canvas> {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Overlay canvases draw in ascending order; later ones cover earlier ones.
    int sortingOrder = 0;
    bool scaleWithScreenSize = true;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    // Used when scaleWithScreenSize is false.
    float scaleFactor = 1.0f;
    // Glyph raster density of world-space text, in pixels per canvas unit.
    float dynamicPixelsPerUnit = 1.0f;

    // Screen pixels per canvas unit for an overlay canvas.
    float ScaleFactor() const;
    bool IsRootCanvas() const;

    void Awake() override;
};

// The canvas's pointer hit-tester: a canvas takes pointer events only while it has
// an enabled raycaster.
class GraphicRaycaster : public Behaviour<GraphicRaycaster> {
public:
    bool WantsTicks() const override { return false; }
};

// Fades and locks a whole subtree. alpha multiplies into every widget below;
// interactable = false stops the widgets below from reacting; blocksRaycasts =
// false lets the pointer pass through them to what lies beneath.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool WantsTicks() const override { return false; }
};

// Group state where an object sits: alpha product, and whether the groups above
// (up to one that ignores its parents) let it react and catch the pointer.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object* object);

} // namespace engine::ui
