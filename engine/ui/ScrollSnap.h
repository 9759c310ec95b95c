#pragma once
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// A horizontal pager: the active children of content are pages as wide as this
// viewport, side by side. A drag moves them with the finger; on release the pager
// snaps to the nearest page, or on to the next one when the drag went farther than
// swipeThreshold of a page. onPageChanged carries the new index whenever the page
// changes (a swipe or GoToScreen). Put a RectMask2D beside it to hide the
// neighbouring pages.
class HorizontalScrollSnap : public Behaviour<HorizontalScrollSnap>, public PointerHandler, public LayoutController {
public:
    Ref<RectTransform> content;
    int startingScreen = 0;
    float transitionSpeed = 10.0f; // fraction of the remaining way per second, times dt
    float swipeThreshold = 0.15f;  // of a page width
    UIEvent<int> onPageChanged;

    int CurrentPage() const { return page_; }
    int PageCount() const;
    // Clamped to the pages there are; animates there (or jumps, with immediate).
    void GoToScreen(int index, bool immediate = false);
    void NextScreen() { GoToScreen(page_ + 1); }
    void PreviousScreen() { GoToScreen(page_ - 1); }
    bool IsSettled() const { return !dragging_ && settled_; }

    void Start() override;
    void Update() override;
    void ApplyLayout() override;
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

private:
    float PageWidth() const;
    float TargetX() const { return -static_cast<float>(page_) * PageWidth(); }
    void SetPage(int page);
    float UnitsPerPixel() const;

    int page_ = 0;
    float x_ = 0.0f;
    float dragStartX_ = 0.0f;
    glm::vec2 dragStartPointer_{0.0f};
    bool dragging_ = false;
    bool settled_ = true;
    bool placed_ = false;
};

} // namespace engine::ui
