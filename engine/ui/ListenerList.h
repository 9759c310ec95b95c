#pragma once
#include <cstddef>
#include <deque>
#include <utility>

namespace engine::ui {

// The list behind a widget's listeners and a trigger's entries. It walks by the one
// rule of engine/core/SlotList.h: an entry removed during a walk is marked dead in
// place and skipped by the rest of that walk and by nested ones; the gaps close when
// the outermost walk ends; an entry added during a walk is first visited by the next.
//
// What SlotList cannot do and widgets need: a callback may destroy the list itself
// (a listener that destroys the widget owning the event). The walk then ends at once
// and reports it, touching nothing of the list, so its caller knows not to touch the
// owner either. A dead entry keeps its value until the gaps close, so a callback
// that removes itself is not freed while it runs.
//
// Copies are lists of their own: copying takes the live entries and no walk.
template <class T>
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList& other) { AppendLiveOf(other); }
    ListenerList& operator=(const ListenerList& other) {
        if (this == &other) return *this;
        Clear();
        AppendLiveOf(other);
        return *this;
    }
    ~ListenerList() {
        for (Frame* f = walk_; f != nullptr; f = f->outer) f->gone = true;
    }

    // Appended; references to entries stay valid while others are added.
    T& Add(T value) { return slots_.emplace_back(std::move(value), true).value; }

    template <class Pred>
    std::size_t RemoveIf(Pred&& pred) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < slots_.size();)
            if (slots_[i].live && pred(std::as_const(slots_[i].value))) {
                ++n;
                if (Kill(i)) continue;
                ++i;
            } else {
                ++i;
            }
        return n;
    }
    void Clear() {
        RemoveIf([](const T&) { return true; });
    }

    template <class Pred>
    bool AnyLive(Pred&& pred) const {
        for (const Slot& s : slots_)
            if (s.live && pred(s.value)) return true;
        return false;
    }
    template <class Pred>
    std::size_t CountLive(Pred&& pred) const {
        std::size_t n = 0;
        for (const Slot& s : slots_)
            if (s.live && pred(s.value)) ++n;
        return n;
    }

    // Visits the entries live when the walk began, in order. fn(T&) may add or remove
    // entries or destroy this list. Returns false when the list was destroyed: the
    // caller must then touch neither it nor what owned it.
    template <class Fn>
    bool ForEach(Fn&& fn) {
        Frame frame{walk_};
        walk_ = &frame;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots_[i].live) continue;
            fn(slots_[i].value);
            if (frame.gone) return false;
        }
        walk_ = frame.outer;
        if (walk_ == nullptr && holes_) Compact();
        return true;
    }

private:
    struct Slot {
        // Spelled out (not an aggregate) so emplace_back builds it in place on every
        // compiler, clang's included.
        Slot(const T& v, bool l) : value(v), live(l) {}
        Slot(T&& v, bool l) : value(std::move(v)), live(l) {}
        T value;
        bool live;
    };
    // One running walk; they nest on the callers' stacks.
    struct Frame {
        Frame* outer;
        bool gone = false;
    };

    void AppendLiveOf(const ListenerList& other) {
        for (const Slot& s : other.slots_)
            // Built in place: a Ref inside is copied once, where it stays, so a
            // template copy can point it into the new hierarchy.
            if (s.live) slots_.emplace_back(s.value, true);
    }
    // True when the entry was erased (not walking), false when only marked.
    bool Kill(std::size_t i) {
        if (walk_ == nullptr) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        slots_[i].live = false;
        holes_ = true;
        return false;
    }
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.live; });
        holes_ = false;
    }

    // A deque: entries added while a walk runs never move the one it is calling.
    std::deque<Slot> slots_;
    Frame* walk_ = nullptr;
    bool holes_ = false;
};

} // namespace engine::ui
