#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// Runs a list of entries, each an event kind with callbacks, when that pointer
// event reaches the object. Templates fill the list; code appends to it. Derived
// triggers override OnPointerDown and friends and call the base to run the entries.
class EventTrigger : public Behaviour<EventTrigger>, public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };
    // A deque: entries appended from inside a callback never move the running one.
    std::deque<Entry> triggers;

    bool WantsTicks() const override { return false; }

    // Appends an entry of this kind with one listener and returns it.
    template <class T, class M>
    Entry& Add(EventTriggerType kind, T* target, M method) {
        Entry& e = triggers.emplace_back();
        e.eventID = kind;
        e.callback.AddListener(target, method);
        return e;
    }
    Entry& Add(EventTriggerType kind, std::function<void(PointerEventData&)> fn);

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnPointerEnter(PointerEventData& d) override { Execute(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Execute(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Execute(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Execute(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Execute(EventTriggerType::PointerClick, d); }
    void OnBeginDrag(PointerEventData& d) override { Execute(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Execute(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Execute(EventTriggerType::EndDrag, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Execute(EventTriggerType::InitializePotentialDrag, d); }

protected:
    // Runs every entry of this kind, in list order.
    void Execute(EventTriggerType kind, PointerEventData& d);
};

} // namespace engine::ui
