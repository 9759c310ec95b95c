#include "engine/core/KindList.h"

#include "engine/core/Assert.h"

namespace engine {

namespace {
// Dead entries left in place outside walks are cleared once they are this many and
// outnumber the live ones, so unloading a big scene costs one pass, not one per entry.
constexpr std::size_t kCompactAfter = 32;
} // namespace

void KindList::Add(Component* c, int order) {
    if (walking_ > 0) {
        added_.push_back(Entry{c, order});
        return;
    }
    if (entries_.empty() || entries_.back().order < order) {
        entries_.push_back(Entry{c, order});
        return;
    }
    auto it = Lower(order);
    if (it != entries_.end() && it->order == order) {
        HD_ASSERT(it->component == nullptr, "a component was enabled twice");
        it->component = c; // re-enabled before its old slot was cleared
        --dead_;
        return;
    }
    entries_.insert(it, Entry{c, order});
}

void KindList::Remove(Component* c, int order) {
    auto it = Lower(order);
    if (it != entries_.end() && it->order == order && it->component == c) {
        it->component = nullptr;
        ++dead_;
        if (walking_ == 0 && dead_ >= kCompactAfter && dead_ * 2 > entries_.size()) Settle();
        return;
    }
    for (auto a = added_.begin(); a != added_.end(); ++a)
        if (a->component == c) {
            added_.erase(a);
            return;
        }
}

void KindList::Settle() {
    if (dead_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
        dead_ = 0;
    }
    if (added_.empty()) return;
    auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    std::sort(added_.begin(), added_.end(), byOrder);
    const auto mid = static_cast<std::ptrdiff_t>(entries_.size());
    entries_.insert(entries_.end(), added_.begin(), added_.end());
    added_.clear();
    std::inplace_merge(entries_.begin(), entries_.begin() + mid, entries_.end(), byOrder);
}

} // namespace engine
