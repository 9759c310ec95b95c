#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// Runs a list of entries, each an event kind with callbacks, when that pointer
// event reaches the object. Templates fill the list; code appends to it and removes
// from it, also from inside a callback, by the engine's one list rule. Derived
// triggers override OnPointerDown and friends and call the base to run the entries.
class EventTrigger : public Behaviour<EventTrigger>, public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };

    bool WantsTicks() const override { return false; }

    // Appends an entry of this kind with one listener and returns it. The entry stays
    // where it is until removed, whatever else is added or removed.
    template <class T, class M>
    Entry& Add(EventTriggerType kind, T* target, M method) {
        Entry& e = NewEntry(kind);
        e.callback.AddListener(target, method);
        return e;
    }
    Entry& Add(EventTriggerType kind, std::function<void(PointerEventData&)> fn);
    // Removes an entry that Add returned; from inside a callback too (it is then
    // skipped for the rest of the event).
    void Remove(const Entry& entry);
    std::size_t EntryCount() const {
        return entries_.CountLive([](const Boxed&) { return true; });
    }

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
    // Runs every entry of this kind, in list order. False when a callback destroyed
    // this trigger: the caller must not touch it then.
    bool Execute(EventTriggerType kind, PointerEventData& d);

private:
    // An entry on the heap, so that it never moves while the list changes; copied
    // whole with the trigger (a template's entries follow its copies).
    struct Boxed {
        std::unique_ptr<Entry> entry;
        Boxed() = default;
        explicit Boxed(std::unique_ptr<Entry> e) : entry(std::move(e)) {}
        Boxed(const Boxed& o) : entry(o.entry != nullptr ? std::make_unique<Entry>(*o.entry) : nullptr) {}
        Boxed(Boxed&&) noexcept = default;
        Boxed& operator=(const Boxed& o) {
            if (this != &o) entry = o.entry != nullptr ? std::make_unique<Entry>(*o.entry) : nullptr;
            return *this;
        }
        Boxed& operator=(Boxed&&) noexcept = default;
    };
    Entry& NewEntry(EventTriggerType kind);

    ListenerList<Boxed> entries_;
};

} // namespace engine::ui
