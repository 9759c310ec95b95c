#include "engine/ui/EventTrigger.h"

namespace engine::ui {

EventTrigger::Entry& EventTrigger::Add(EventTriggerType kind, std::function<void(PointerEventData&)> fn) {
    Entry& e = triggers.emplace_back();
    e.eventID = kind;
    e.callback.AddListener(std::move(fn));
    return e;
}

bool EventTrigger::HandlesEvent(EventTriggerType kind) const {
    // Pointer kinds are always taken, as an editor's trigger does, so that a press on
    // a trigger without entries still stops at it; drags pass on to a pager unless
    // the trigger has drag entries.
    switch (kind) {
    case EventTriggerType::PointerEnter:
    case EventTriggerType::PointerExit:
    case EventTriggerType::PointerDown:
    case EventTriggerType::PointerUp:
    case EventTriggerType::PointerClick: return true;
    default:
        for (const Entry& e : triggers)
            if (e.eventID == kind) return true;
        return false;
    }
}

void EventTrigger::Execute(EventTriggerType kind, PointerEventData& d) {
    // Entries appended by a callback run from the next event on. A callback that
    // destroys this trigger (or its entry) ends the run: nothing of it is left to read.
    const Handle self = GetHandle();
    const std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i) {
        if (triggers[i].eventID == kind && !triggers[i].callback.Invoke(d)) return;
        if (!IsAlive(self)) return; // destroyed at once; the world frees it later
    }
}

} // namespace engine::ui
