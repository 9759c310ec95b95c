#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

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
// and every other live entry is still visited exactly once, in order. Entries added
// during a walk wait beside the list until the outermost walk ends, so the storage
// never moves under a running walk: the entry a callback was reached through stays
// valid however much the callback adds.
template <class T>
class SlotList {
public:
    void Add(T value) {
        if (walking_ > 0) added_.push_back(std::move(value));
        else slots_.push_back(Slot{std::move(value), true});
    }

    // Removes the first live entry equal to value; false when there is none.
    bool Remove(const T& value) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && slots_[i].value == value) {
                Kill(i);
                return true;
            }
        for (auto it = added_.begin(); it != added_.end(); ++it)
            if (*it == value) {
                added_.erase(it);
                return true;
            }
        return false;
    }
    template <class Pred>
    std::size_t RemoveIf(Pred&& pred) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && pred(slots_[i].value)) {
                MarkDead(i);
                ++n;
            }
        n += static_cast<std::size_t>(std::erase_if(added_, pred));
        if (walking_ == 0 && holes_) Compact();
        return n;
    }
    bool Contains(const T& value) const {
        return ContainsIf([&](const T& v) { return v == value; });
    }
    template <class Pred>
    bool ContainsIf(Pred&& pred) const {
        for (const Slot& s : slots_)
            if (s.live && pred(s.value)) return true;
        return std::any_of(added_.begin(), added_.end(), pred);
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
        return added_.size() +
               static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
    }
    template <class Pred>
    std::size_t CountIf(Pred&& pred) const {
        std::size_t n = 0;
        for (const Slot& s : slots_)
            if (s.live && pred(s.value)) ++n;
        for (const T& v : added_)
            if (pred(v)) ++n;
        return n;
    }
    bool Empty() const { return LiveCount() == 0; }
    bool Walking() const { return walking_ > 0; }
    void Reserve(std::size_t n) {
        slots_.reserve(n);
        added_.reserve(n);
    }
    void Clear() {
        added_.clear();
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
            if (--list.walking_ == 0) list.Settle();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };

    void Kill(std::size_t i) {
        if (walking_ == 0) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        MarkDead(i);
    }
    // The value stays until compaction: it may be the very callable now running.
    void MarkDead(std::size_t i) {
        slots_[i].live = false;
        holes_ = true;
    }
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.live; });
        holes_ = false;
    }
    void Settle() {
        if (holes_) Compact();
        for (T& v : added_) slots_.push_back(Slot{std::move(v), true});
        added_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<T> added_; // added during a walk: visited from the next walk on
    int walking_ = 0;
    bool holes_ = false;
};

} // namespace engine
