#include "engine/ui/EventTrigger.h"

namespace engine::ui {

EventTrigger::Entry& EventTrigger::NewEntry(EventTriggerType kind) {
    auto e = std::make_unique<Entry>();
    e->eventID = kind;
    return *entries_.Add(Boxed(std::move(e))).entry;
}

EventTrigger::Entry& EventTrigger::Add(EventTriggerType kind, std::function<void(PointerEventData&)> fn) {
    Entry& e = NewEntry(kind);
    e.callback.AddListener(std::move(fn));
    return e;
}

void EventTrigger::Remove(const Entry& entry) {
    entries_.RemoveIf([&](const Boxed& b) { return b.entry.get() == &entry; });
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
    default: return entries_.AnyLive([&](const Boxed& b) { return b.entry->eventID == kind; });
    }
}

bool EventTrigger::Execute(EventTriggerType kind, PointerEventData& d) {
    // A callback that destroys this trigger ends the walk (the list reports it);
    // one that destroys only its own entry's event ends that entry.
    return entries_.ForEach([&](Boxed& b) {
        if (b.entry->eventID == kind) b.entry->callback.Invoke(d);
    });
}

} // namespace engine::ui
