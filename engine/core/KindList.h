#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The enabled components of one kind, in creation order, kept by the World.
// It follows the one list rule of engine/core/SlotList.h: a component disabled or
// destroyed during a walk is marked dead in place and skipped by the rest of that
// walk; one enabled during a walk is first visited by the next walk; gaps close and
// the newcomers merge in, by creation order, after the outermost walk.
class KindList {
public:
    struct Entry {
        Component* component; // nullptr once dead
        int order;            // the component's InstanceId: creation order
    };

    void Add(Component* c, int order);
    void Remove(Component* c, int order);
    std::size_t Count() const { return entries_.size() - dead_ + added_.size(); }

    // A walk in progress. Entries present when it began, live ones only.
    class Walk {
    public:
        explicit Walk(KindList& list) : list_(list), end_(list.entries_.size()) { ++list_.walking_; }
        ~Walk() { list_.EndWalk(); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        std::size_t End() const { return end_; }
        Component* At(std::size_t i) const { return list_.entries_[i].component; }

    private:
        KindList& list_;
        std::size_t end_;
    };

private:
    void EndWalk() {
        if (--walking_ == 0) Settle();
    }
    // Closes gaps and merges what was added during walks.
    void Settle();
    std::vector<Entry>::iterator Lower(int order) {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, int o) { return e.order < o; });
    }

    std::vector<Entry> entries_; // sorted by order
    std::vector<Entry> added_;   // enabled during a walk
    std::size_t dead_ = 0;
    int walking_ = 0;
};

// for (MeshRenderer* r : world.Enabled<MeshRenderer>()) ... : the walk lasts as long
// as the range, so the loop may enable, disable or destroy anything.
template <class T>
class EnabledRange {
public:
    explicit EnabledRange(KindList& list) : walk_(list) {}
    EnabledRange(const EnabledRange&) = delete;
    EnabledRange& operator=(const EnabledRange&) = delete;

    class iterator {
    public:
        iterator(const KindList::Walk& walk, std::size_t i) : walk_(&walk), i_(i) { Skip(); }
        T* operator*() const { return static_cast<T*>(walk_->At(i_)); }
        iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        void Skip() {
            while (i_ < walk_->End() && walk_->At(i_) == nullptr) ++i_;
        }
        const KindList::Walk* walk_;
        std::size_t i_;
    };
    iterator begin() const { return iterator(walk_, 0); }
    iterator end() const { return iterator(walk_, walk_.End()); }

private:
    KindList::Walk walk_;
};

} // namespace engine
