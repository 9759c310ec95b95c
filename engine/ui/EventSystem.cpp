/*
 * Turns touches and the mouse into widget events. SampleInput lays out the UI, hit-tests each
 * pointer, then runs UpdateHover, Press, ProcessDrag and Release on that pointer's stored state,
 * which carries the press and drag targets from frame to frame. Those methods find a target by
 * walking up the parents with GetEventHandler and call it through Execute. Handlers may destroy or
 * disable objects, so targets that must outlive a call are kept in Refs and looked up again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

// These kinds undo something a widget was told earlier. Execute delivers them even when the
// widget's group has been locked since, or it would stay highlighted, dragged or selected.
bool AlwaysDelivered(EventTriggerType k) {
    return k == EventTriggerType::PointerExit || k == EventTriggerType::EndDrag || k == EventTriggerType::Deselect;
}

void Dispatch(PointerHandler& h, EventTriggerType k, PointerEventData& d) {
    switch (k) {
    case EventTriggerType::PointerEnter: h.OnPointerEnter(d); break;
    case EventTriggerType::PointerExit: h.OnPointerExit(d); break;
    case EventTriggerType::PointerDown: h.OnPointerDown(d); break;
    case EventTriggerType::PointerUp: h.OnPointerUp(d); break;
    case EventTriggerType::PointerClick: h.OnPointerClick(d); break;
    case EventTriggerType::InitializePotentialDrag: h.OnInitializePotentialDrag(d); break;
    case EventTriggerType::BeginDrag: h.OnBeginDrag(d); break;
    case EventTriggerType::Drag: h.OnDrag(d); break;
    case EventTriggerType::EndDrag: h.OnEndDrag(d); break;
    case EventTriggerType::Select: h.OnSelect(d); break;
    case EventTriggerType::Deselect: h.OnDeselect(d); break;
    // Kinds without a method on PointerHandler, such as Drop or Scroll, end here and do nothing.
    default: break;
    }
}

// A handler, held so that the walk over an object's handlers can tell when an earlier
// one has destroyed or disabled it.
struct HeldHandler {
    // Says whether the handler pointer may still be used: both point at the same component, so
    // once this Ref is empty the pointer dangles.
    Ref<Component> component;
    PointerHandler* handler;
};

// Applies the same tests as HandlersOn without building a list. The two must agree, or
// GetEventHandler could pick an object on which Execute then finds nothing to call.
bool HasHandler(const Object* o, EventTriggerType kind) {
    if (o == nullptr || !o->ActiveInHierarchy()) return false;
    for (const auto& c : o->Components())
        if (c->Enabled())
            if (const auto* h = dynamic_cast<const PointerHandler*>(c.get()); h != nullptr && h->HandlesEvent(kind)) return true;
    return false;
}

// The handlers when the event starts: the walk follows the engine's list rule, so one
// added by a handler gets the next event, one removed or disabled is skipped.
std::vector<HeldHandler> HandlersOn(Object* o, EventTriggerType kind) {
    std::vector<HeldHandler> out;
    if (o == nullptr || !o->ActiveInHierarchy()) return out;
    for (const auto& c : o->Components()) {
        if (!c->Enabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h != nullptr && h->HandlesEvent(kind))
            out.push_back(HeldHandler{Ref<Component>(c.get()), h});
    }
    return out;
}

} // namespace

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w != nullptr ? w->FindSystem<EventSystem>() : nullptr;
}

// Canvas groups are not consulted, so a locked widget is still found and takes the event instead
// of letting it bubble to a parent behind it.
Object* EventSystem::GetEventHandler(Object* start, EventTriggerType kind) {
    for (Object* o = start; o != nullptr;
         o = o->transform()->Parent() != nullptr ? o->transform()->Parent()->GetObject() : nullptr)
        if (HasHandler(o, kind)) return o;
    return nullptr;
}

bool EventSystem::Execute(Object* target, EventTriggerType kind, PointerEventData& data) {
    if (target == nullptr) return false;
    const auto handlers = HandlersOn(target, kind);
    if (handlers.empty()) return false;
    // Returns true although nothing is called: the target does have handlers, they are just
    // locked.
    if (!AlwaysDelivered(kind) && !GroupStateOf(target).interactable) return true;
    for (const HeldHandler& h : handlers) {
        const Component* c = h.component.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue; // destroyed or switched off by an earlier one
        Dispatch(*h.handler, kind, data);
    }
    return true;
}

Object* EventSystem::ExecuteHierarchy(Object* start, EventTriggerType kind, PointerEventData& data) {
    // Held in a Ref because the handlers run next may destroy the target, and the caller must not
    // get a dangling pointer back.
    Ref<Object> target(GetEventHandler(start, kind));
    if (target) Execute(target.Get(), kind, data);
    return target.Get(); // nullptr when a handler destroyed it
}

void EventSystem::SetSelectedGameObject(Object* object) {
    if (selected_.Get() == object) return;
    PointerEventData d;
    if (Object* old = selected_.Get()) {
        // Cleared before the event, so a Deselect handler that asks for the current selection
        // finds none.
        selected_.Reset();
        Execute(old, EventTriggerType::Deselect, d);
    }
    // Set before Select is sent, so the handler already sees its own object as selected.
    selected_ = object;
    if (object != nullptr) Execute(object, EventTriggerType::Select, d);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // An unknown pointer, or one whose widget has been destroyed, counts as over nothing.
    return it != pointers_.end() && it->second.data.pointerEnter;
}

// Compares the hit object and its ancestors with those hovered last time and sends only the
// differences. Moving from button A to button B in the same panel sends an exit to A and an enter
// to B; the panel, present in both chains, hears nothing. A null hit sends exits to everything
// still hovered.
void EventSystem::UpdateHover(Pointer& p, Object* hit) {
    std::vector<Object*>& chain = hoverChain_;
    chain.clear();
    for (Object* o = hit; o != nullptr;
         o = o->transform()->Parent() != nullptr ? o->transform()->Parent()->GetObject() : nullptr)
        chain.push_back(o);
    auto inChain = [&](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    std::vector<Ref<Object>>& old = hoverOld_;
    old.clear();
    old.swap(p.hovered); // p.hovered keeps the spare buffer's capacity
    for (const Ref<Object>& r : old)
        if (Object* o = r.Get(); o != nullptr && !inChain(o)) Execute(o, EventTriggerType::PointerExit, p.data);
    // Changed between the two loops, so exit handlers still see the old target and enter handlers
    // see the new one.
    p.data.pointerEnter = hit;
    for (Object* o : chain) {
        const bool was = std::any_of(old.begin(), old.end(), [&](const Ref<Object>& r) { return r.Get() == o; });
        if (!was) {
            // A locked widget is not entered, so it never gets an exit without an enter;
            // it is entered once its group lets it react again.
            if (!GroupStateOf(o).interactable) continue;
            Execute(o, EventTriggerType::PointerEnter, p.data);
        }
        // Recorded whether or not the object has an enter handler, so the next comparison has the
        // whole chain.
        p.hovered.emplace_back(o);
    }
}

void EventSystem::Press(Pointer& p, Object* hitObject) {
    PointerEventData& d = p.data;
    // Handlers may destroy what they were called on; every later use goes through a Ref.
    const Ref<Object> hit(hitObject);
    d.eligibleForClick = true;
    d.delta = glm::vec2(0.0f);
    d.dragging = false;
    d.used = false;
    d.pressPosition = d.position;

    // Selection moves before PointerDown is sent. Pressing where nothing accepts Select gives null
    // here, which deselects the current object.
    Object* selectable = GetEventHandler(hit.Get(), EventTriggerType::Select);
    if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

    Object* pressed = ExecuteHierarchy(hit.Get(), EventTriggerType::PointerDown, d);
    // A widget that handles clicks but not PointerDown still becomes the press target, otherwise
    // Release would have nothing to click.
    if (pressed == nullptr) pressed = GetEventHandler(hit.Get(), EventTriggerType::PointerClick);
    const float now = Time::UnscaledTime();
    if (pressed != nullptr && pressed == d.pointerPress.Get() && now - d.clickTime < 0.3f) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // Looked up separately from the press, so a button can hold the press while the page around it
    // holds the drag.
    d.pointerDrag = GetEventHandler(hit.Get(), EventTriggerType::Drag);
    if (Object* drag = d.pointerDrag.Get()) Execute(drag, EventTriggerType::InitializePotentialDrag, d);
}

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    Object* drag = d.pointerDrag.Get();
    if (drag == nullptr) return;
    if (!d.dragging) {
        // Measured from the press point rather than from the last frame, so slow movement adds up:
        // with a threshold of 10, steps of 4 pixels start the drag on the third frame, at 12.
        if (glm::length(d.position - d.pressPosition) < dragThreshold) return;
        Execute(drag, EventTriggerType::BeginDrag, d);
        d.dragging = true;
        // When one object holds both press and drag it keeps the press, and can still be clicked
        // on release.
        if (Object* press = d.pointerPress.Get(); press != nullptr && press != drag) {
            Execute(press, EventTriggerType::PointerExit, d);
            Execute(press, EventTriggerType::PointerUp, d);
            d.eligibleForClick = false;
            // Emptied so that Release does not send this widget a second PointerUp.
            d.pointerPress.Reset();
            d.rawPointerPress.Reset();
        }
    }
    // A finger held still sends no Drag. On the frame a drag starts, Drag follows BeginDrag at
    // once with that frame's movement.
    if (d.delta != glm::vec2(0.0f)) Execute(drag, EventTriggerType::Drag, d);
}

// Sends PointerUp, then a click if one is due, then EndDrag, and only then clears the press state,
// so handlers can still read it from the event data.
void EventSystem::Release(Pointer& p, Object* hitObject, bool canceled) {
    PointerEventData& d = p.data;
    const Ref<Object> hit(hitObject);
    Object* press = d.pointerPress.Get();
    if (press != nullptr) Execute(press, EventTriggerType::PointerUp, d);
    // Searched from the release point; a click needs this to be the object that was pressed, so
    // sliding off a button before letting go cancels it.
    Object* clickHandler = GetEventHandler(hit.Get(), EventTriggerType::PointerClick);
    press = d.pointerPress.Get(); // the up handler may have destroyed it
    if (press != nullptr && press == clickHandler && d.eligibleForClick && !canceled)
        Execute(press, EventTriggerType::PointerClick, d);
    if (Object* drag = d.pointerDrag.Get(); drag != nullptr && d.dragging) Execute(drag, EventTriggerType::EndDrag, d);
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
}

void EventSystem::SampleInput() {
    if (!enabled) return;
    World* w = World::Current();
    if (w == nullptr) return;
    UISystem& ui = w->GetSystem<UISystem>();
    // Hit tests read the widgets' rectangles, so those are brought up to date first.
    ui.Layout();

    const auto& touches = Input::Touches();
    for (const Touch& t : touches) {
        auto [it, fresh] = pointers_.try_emplace(t.fingerId);
        Pointer& p = it->second;
        if (fresh) p.data.pointerId = t.fingerId;
        // A finger seen for the first time has no earlier position to measure from, so it starts
        // with no movement.
        p.data.delta = fresh ? glm::vec2(0.0f) : t.position - p.data.position;
        p.data.position = t.position;
        const Ref<Object> hit(ui.Raycast(t.position));
        if (t.phase == TouchPhase::Began) {
            p.data.delta = glm::vec2(0.0f);
            // Hover goes first, so a widget gets PointerEnter before PointerDown.
            UpdateHover(p, hit.Get());
            Press(p, hit.Get());
        } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            UpdateHover(p, hit.Get());
            ProcessDrag(p);
        } else {
            // Handles the last movement before letting go, so a quick swipe that crosses the
            // threshold on its final frame still counts as a drag.
            ProcessDrag(p);
            Release(p, hit.Get(), t.phase == TouchPhase::Canceled);
            // Comes after Release, so PointerUp and the click arrive before the exit.
            UpdateHover(p, nullptr);
            // p refers into this map entry and must not be used after the erase.
            pointers_.erase(t.fingerId);
        }
    }
    // Fingers the input no longer reports (a reset) let go without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        // The mouse entry, -1, never appears among the touches, so it is kept explicitly.
        const bool live = id == -1 || std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        if (live) {
            ++it;
            continue;
        }
        Release(it->second, nullptr, true);
        UpdateHover(it->second, nullptr);
        it = pointers_.erase(it);
    }

    // The mouse, while no finger is down (a desktop player; touches mirrored from the
    // mouse already came through above).
    if (touches.empty() && !Input::MouseActsAsTouch()) {
        auto [it, fresh] = pointers_.try_emplace(-1);
        Pointer& p = it->second;
        p.data.pointerId = -1;
        const glm::vec2 pos = Input::MousePosition();
        p.data.delta = fresh ? glm::vec2(0.0f) : pos - p.data.position;
        p.data.position = pos;
        const Ref<Object> hit(ui.Raycast(pos));
        UpdateHover(p, hit.Get());
        if (Input::GetMouseButtonDown(0)) Press(p, hit.Get());
        else if (Input::GetMouseButton(0)) ProcessDrag(p);
        // A separate test rather than another else, so a button pressed and released within one
        // frame gets both Press and Release.
        if (Input::GetMouseButtonUp(0)) {
            ProcessDrag(p);
            Release(p, hit.Get(), false);
        }
    }
}

bool EventSystem::ScriptClick(Object& object) {
    World* w = object.GetWorld();
    const RectTransform* rect = RectOf(&object);
    if (w == nullptr || rect == nullptr || !object.ActiveInHierarchy()) return false;
    UISystem& ui = w->GetSystem<UISystem>();
    ui.Layout();
    const Canvas* canvas = nullptr;
    for (Transform* t = object.transform(); t != nullptr; t = t->Parent())
        if (auto* c = t->GetObject()->GetComponent<Canvas>()) canvas = c;
    if (canvas == nullptr) return false;
    glm::vec2 screen;
    const glm::vec3 centre = rect->WorldCenter();
    if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
        screen = glm::vec2(centre);
    } else {
        const Camera* cam = Camera::Main();
        if (cam == nullptr) return false;
        screen = glm::vec2(cam->WorldToScreenPoint(centre));
    }
    Object* hit = ui.Raycast(screen);
    // A hit on a descendant counts, so a button is not considered covered by its own label.
    if (hit == nullptr || !hit->transform()->IsChildOf(object.transform())) return false;
    // Takes the lowest id that neither the input nor this system is using: with fingers 0 and 1
    // down, the click uses 2. Sharing an id would mix its events with a real finger's.
    int finger = 0;
    const auto& touches = Input::Touches();
    while (std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger; }) ||
           pointers_.count(finger) != 0)
        ++finger;
    // Only queues the touches; the widget's events come later, from SampleInput. True therefore
    // means the click was queued, not that a handler ran. Both touches use one position, so the
    // pair itself adds no drag distance.
    Input::QueueTouchDown(finger, screen);
    Input::QueueTouchUp(finger, screen);
    return true;
}

} // namespace engine::ui
