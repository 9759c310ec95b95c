/*
 * Reduces paging to a single horizontal offset, x_, which drags set directly and Update eases
 * toward the current page. page_ is the goal, and TargetX turns it into an offset of minus one
 * viewport width per page. dragging_ and settled_ decide who owns x_: the finger, the easing, or
 * the exact page position. ApplyLayout is the step that writes x_ into the rectangles, so a change
 * made in Update shows at the next layout pass.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine::ui {

// Skips inactive children just as ApplyLayout does; the two must agree or page indices would not
// match positions.
int HorizontalScrollSnap::PageCount() const {
    const RectTransform* c = content.Get();
    if (c == nullptr) return 0;
    int n = 0;
    for (const Transform* t : c->transform()->Children())
        if (t->GetObject()->ActiveSelf()) ++n;
    return n;
}

float HorizontalScrollSnap::PageWidth() const {
    const RectTransform* r = RectOf(GetObject());
    return r != nullptr ? r->Width() : 0.0f;
}

// Converts pointer travel to local units: at a scale of 2, a 100 pixel drag moves the content 50
// units. A zero scale falls back to 1 to avoid dividing by zero.
float HorizontalScrollSnap::UnitsPerPixel() const {
    const float s = transform()->LossyScale().x;
    return s != 0.0f ? 1.0f / s : 1.0f;
}

// Changes only the goal and notifies only if the clamped index differs; callers clear settled_ to
// start the movement.
void HorizontalScrollSnap::SetPage(int page) {
    const int n = PageCount();
    page = n > 0 ? std::clamp(page, 0, n - 1) : 0;
    if (page == page_) return;
    page_ = page;
    onPageChanged.Invoke(page_);
}

void HorizontalScrollSnap::GoToScreen(int index, bool immediate) {
    SetPage(index);
    settled_ = false;
    if (immediate) {
        x_ = TargetX();
        settled_ = true;
        ApplyLayout();
    }
}

// Assigns page_ directly instead of through SetPage, so the starting page raises no onPageChanged.
void HorizontalScrollSnap::Start() {
    const int n = PageCount();
    page_ = n > 0 ? std::clamp(startingScreen, 0, n - 1) : 0;
    x_ = TargetX();
    placed_ = true;
    ApplyLayout();
}

void HorizontalScrollSnap::Update() {
    if (dragging_ || settled_) return;
    const float target = TargetX();
    // The cap stops a long frame from overshooting: at speed 10, a 0.25 s frame gives 2.5, which
    // becomes 1 and lands exactly on the target.
    const float k = std::min(1.0f, Time::UnscaledDeltaTime() * transitionSpeed);
    x_ += (target - x_) * k;
    // Each step covers only a fraction of the remaining way, so the last half unit is snapped to
    // end the motion.
    if (std::abs(target - x_) < 0.5f) {
        x_ = target;
        settled_ = true;
    }
}

void HorizontalScrollSnap::ApplyLayout() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Layout can run before Start; the content is then placed for the current page_.
    if (!placed_) {
        x_ = TargetX();
        placed_ = true;
    }
    const float w = PageWidth();
    if (settled_ && !dragging_) x_ = TargetX(); // follows a resized viewport
    int i = 0;
    for (Transform* t : c->transform()->Children()) {
        if (!t->GetObject()->ActiveSelf()) continue;
        if (RectTransform* page = RectOf(t->GetObject())) {
            page->SetAnchors(glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f));
            page->SetSizeDelta(glm::vec2(w, 0.0f));
            // Adding the pivot puts the page's left edge at i * w. With w = 900, page 1 and pivot
            // 0.5, the position is 1350, the middle of 900 to 1800.
            page->SetAnchoredPosition(glm::vec2(w * (static_cast<float>(i) + page->Pivot().x), 0.0f));
        }
        ++i;
    }
    c->SetAnchors(glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f));
    c->SetPivot(glm::vec2(0.0f, 0.5f));
    c->SetSizeDelta(glm::vec2(w * static_cast<float>(i), 0.0f));
    c->SetAnchoredPosition(glm::vec2(x_, 0.0f));
}

bool HorizontalScrollSnap::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::InitializePotentialDrag || kind == EventTriggerType::BeginDrag ||
           kind == EventTriggerType::Drag || kind == EventTriggerType::EndDrag;
}

void HorizontalScrollSnap::OnInitializePotentialDrag(PointerEventData&) {}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData& d) {
    dragging_ = true;
    settled_ = false;
    // Starting from the current x_ lets a drag catch the content in mid-animation without a jump.
    dragStartX_ = x_;
    dragStartPointer_ = d.pressPosition;
}

void HorizontalScrollSnap::OnDrag(PointerEventData& d) {
    if (!dragging_) return;
    const float w = PageWidth();
    // Offset of the last page: three pages of 900 give -1800.
    const float minX = -static_cast<float>(std::max(PageCount() - 1, 0)) * w;
    float x = dragStartX_ + (d.position.x - dragStartPointer_.x) * UnitsPerPixel();
    // Past the first or last page the content resists, a third of the finger's way.
    if (x > 0) x /= 3.0f;
    if (x < minX) x = minX + (x - minX) / 3.0f;
    x_ = x;
    ApplyLayout();
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData& d) {
    if (!dragging_) return;
    dragging_ = false;
    const float w = PageWidth();
    const float moved = (d.position.x - dragStartPointer_.x) * UnitsPerPixel();
    int target = page_;
    if (w > 0 && std::abs(moved) >= swipeThreshold * w) {
        // At least one page in the swipe's direction, more after a long drag.
        const int pages = std::max(1, static_cast<int>(std::lround(std::abs(moved) / w)));
        target = page_ + (moved < 0 ? pages : -pages);
    }
    SetPage(target);
    // Needed even when the page stays the same, so that Update eases a short drag back into place.
    settled_ = false;
}

} // namespace engine::ui
