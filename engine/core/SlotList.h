#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace engine {

// The one rule for changing a list while the engine walks it (components, per-kind
// lists, hook handlers, widget listeners, tweens, routines):
//
//   - an entry removed during a walk is marked dead in place: the rest of that walk,
//     and any nested walk, skips it; the list closes the gap only when the outermost
//     walk has ended, so no index or reference held by a running loop moves;
//   - an entry added during a walk is appended and first visited by the next walk.
//
// So a callback may destroy itself, an earlier or a later entry, or add new ones,
// and every other live entry is still visited exactly once, in order. Entries live
// in a deque and a dead entry keeps its value until the list closes up, so neither
// an addition nor a removal during a walk moves or destroys the entry a callback
// is running from (a closure may remove itself).
template <class T>
class SlotList {
public:
    void Add(T value) { slots_.push_back(Slot{std::move(value), true}); }

    // Removes the first live entry equal to value; false when there is none.
    bool Remove(const T& value) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && slots_[i].value == value) {
                Kill(i);
                return true;
            }
        return false;
    }
    template <class Pred>
    std::size_t RemoveIf(Pred&& pred) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && pred(slots_[i].value)) {
                Kill(i);
                ++n;
            }
        return n;
    }
    bool Contains(const T& value) const {
        for (const Slot& s : slots_)
            if (s.live && s.value == value) return true;
        return false;
    }

    // Visits live entries present when the walk began, in order. fn(T&) may add or
    // remove entries of this list.
    template <class Fn>
    void ForEach(Fn&& fn) {
        Walk walk(*this);
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (slots_[i].live) fn(slots_[i].value);
    }
    // As ForEach, but stops when fn returns false; returns false if it stopped.
    template <class Fn>
    bool ForEachUntil(Fn&& fn) {
        Walk walk(*this);
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (slots_[i].live && !fn(slots_[i].value)) return false;
        return true;
    }

    std::size_t LiveCount() const {
        return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
    }
    bool Empty() const { return LiveCount() == 0; }
    bool Walking() const { return walking_ > 0; }
    void Clear() {
        if (walking_ == 0) {
            slots_.clear();
            holes_ = false;
            return;
        }
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) Kill(i);
    }

private:
    struct Slot {
        T value;
        bool live;
    };
    struct Walk {
        SlotList& list;
        explicit Walk(SlotList& l) : list(l) { ++list.walking_; }
        ~Walk() {
            if (--list.walking_ == 0 && list.holes_) list.Compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };

    void Kill(std::size_t i) {
        if (walking_ == 0) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        slots_[i].live = false;
        holes_ = true;
    }
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.live; });
        holes_ = false;
    }

    std::deque<Slot> slots_;
    int walking_ = 0;
    bool holes_ = false;
};

} // namespace engine
