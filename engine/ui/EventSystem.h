#pragma once
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::ui {

// The kinds of events a widget can receive, in the order an editor lists them.
enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected,
    Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel
};

// One pointer (a finger, or the mouse as pointer -1) as the widgets see it.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};      // screen pixels from the bottom-left
    glm::vec2 delta{0.0f};         // since the previous frame
    glm::vec2 pressPosition{0.0f};
    Ref<Object> pointerEnter;      // what the pointer is over
    Ref<Object> pointerPress;      // what received the press
    Ref<Object> rawPointerPress;   // the widget hit by the press
    Ref<Object> pointerDrag;       // what receives the drag
    bool dragging = false;
    bool eligibleForClick = false;
    float clickTime = 0;           // unscaled time of the last press
    int clickCount = 0;
    bool used = false;
};

// A component that takes pointer events. HandlesEvent says which kinds, so events
// bubble up to the nearest object that wants them.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesEvent(EventTriggerType kind) const = 0;
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnSelect(PointerEventData&) {}
    virtual void OnDeselect(PointerEventData&) {}
};

// Routes pointers to widgets: every frame, right after input is sampled, each touch
// (or the mouse, when no touch is down) is hit-tested against the canvases and
// press, release, click, enter, exit and drag events go to the top-most raycast
// target, bubbling up to the nearest ancestor that handles them.
//   - PointerDown goes to the press target; PointerUp goes to that same target
//     wherever the pointer is released; PointerClick follows only when it is
//     released over the same target.
//   - A touch sends PointerExit when it lifts (a finger does not hover).
//   - Moving beyond dragThreshold pixels starts a drag on the nearest drag handler
//     (a pager); a press on a different object (a button on a page) then gets
//     PointerExit and PointerUp and no click, so a swipe never presses a button.
//   - Widgets in a non-interactable canvas group get no enter, press, release,
//     click or drag (they still block the pointer); exits and deselection always
//     arrive, so no widget stays stuck pressed.
class EventSystem : public WorldSystem {
public:
    int Order() const override { return -50; } // after InputSystem
    void SampleInput() override;

    // The event system of the running world, or nullptr.
    static EventSystem* Current();

    bool enabled = true;
    float dragThreshold = 10.0f; // pixels

    Object* CurrentSelected() const { return selected_.Get(); }
    void SetSelectedGameObject(Object* object);
    // True when the pointer (-1 for the mouse, else a finger) is over a widget.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // A scripted click: presses and releases a finger over the centre of the
    // object's rectangle, through the normal path on the next two frames. False
    // when the object is not active, has no rectangle, or something else covers
    // its centre.
    bool ScriptClick(Object& object);

    // The nearest object from start upwards with an active handler of this kind.
    static Object* GetEventHandler(Object* start, EventTriggerType kind);
    // Calls the handlers of this kind on target; false when it has none.
    static bool Execute(Object* target, EventTriggerType kind, PointerEventData& data);
    static Object* ExecuteHierarchy(Object* start, EventTriggerType kind, PointerEventData& data);

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<Object>> hovered; // deepest first
    };
    void Press(Pointer& p, Object* hit);
    void Release(Pointer& p, Object* hit, bool canceled);
    void ProcessDrag(Pointer& p);
    void UpdateHover(Pointer& p, Object* hit);

    std::map<int, Pointer> pointers_;
    // Reused by UpdateHover, so a held touch allocates nothing frame after frame.
    std::vector<Object*> hoverChain_;
    std::vector<Ref<Object>> hoverOld_;
    Ref<Object> selected_;
};

} // namespace engine::ui
