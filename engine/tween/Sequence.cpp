// Building sequences: where each step goes on the timeline.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlayback.h"

namespace engine {

using tween_detail::Core;
using tween_detail::Item;
using tween_detail::ItemLength;

namespace {

// Nothing may be added once the sequence has begun: its callbacks would be moved
// while it runs them.
Core* OpenSequence(const TweenHandle& h, const char* what) {
    // Both a dead handle and a refused one give null, but just the refusal is logged.
    Core* c = h.Live();
    if (c == nullptr) return nullptr;
    // Both tests are needed: during the delay elapsed already grows while started is still false.
    if (c->started || c->elapsed > 0) {
        Log::Error(std::string("Sequence.") + what + ": the sequence has already started; nothing was added");
        return nullptr;
    }
    return c;
}

// Keeps items sorted by start time. upper_bound puts a newcomer after items with the same time, so
// ties run in the order they were added: with items at 0, 1, 1 and 2, a new one at 1 lands at
// index 3.
void InsertItem(Core& seq, Item&& item) {
    auto it = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                               [](double at, const Item& i) { return at < i.at; });
    seq.lastAt = item.at;
    const double end = item.at + item.length;
    seq.items.insert(it, std::move(item));
    seq.duration = std::max(seq.duration, end);
}

// Marks the child as owned by the sequence before it has an item, so a caller that gets a non-null
// child must go on to place it.
Core* Adopt(Core& seq, const TweenHandle& tween, const char* what) {
    Core* child = tween.Live();
    if (child == nullptr) return nullptr;
    if (child == &seq || child->parent != nullptr || child->started || child->system != seq.system) {
        Log::Error(std::string("Sequence.") + what +
                   ": the tween is running, nested already or the sequence itself; nothing was added");
        return nullptr;
    }
    child->parent = &seq;
    child->playing = true;
    if (child->loops < 0) child->loops = 1;
    return child;
}

void AddTween(Core& seq, Core& child, double at) {
    Item item;
    item.at = at;
    item.length = ItemLength(child);
    item.tween = &child;
    item.generation = child.generation;
    InsertItem(seq, std::move(item));
}

} // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Append"))
        if (Core* child = Adopt(*seq, tween, "Append")) AddTween(*seq, *child, seq->duration);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Prepend"))
        if (Core* child = Adopt(*seq, tween, "Prepend")) {
            // The shift opens a gap as long as the new tween: prepending 2 seconds to items at 0
            // and 1 moves them to 2 and 3.
            const double shift = ItemLength(*child);
            for (Item& i : seq->items) i.at += shift;
            seq->duration += shift;
            AddTween(*seq, *child, 0.0);
        }
    return *this;
}

// Starts together with the item inserted last, whatever the length of either.
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Join"))
        if (Core* child = Adopt(*seq, tween, "Join")) AddTween(*seq, *child, seq->lastAt);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Insert"))
        if (Core* child = Adopt(*seq, tween, "Insert")) AddTween(*seq, *child, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // No item is stored; the longer duration alone moves the place where the next Append goes.
    if (Core* seq = OpenSequence(*this, "AppendInterval")) seq->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Core* seq = OpenSequence(*this, "PrependInterval")) {
        const double shift = std::max(0.0f, seconds);
        for (Item& i : seq->items) i.at += shift;
        seq->duration += shift;
    }
    return *this;
}

tween_detail::Item* Sequence::AddCallbackItem(double at) {
    Core* seq = OpenSequence(*this, "callback");
    if (seq == nullptr) return nullptr;
    Item item;
    // -1 stands for the end of the sequence and -2 for the start time of the item inserted last.
    item.at = at == -1.0 ? seq->duration : at == -2.0 ? seq->lastAt : at;
    item.length = 0;
    const double when = item.at;
    InsertItem(*seq, std::move(item));
    // The new item is the last one at its time.
    auto it = std::upper_bound(seq->items.begin(), seq->items.end(), when,
                               [](double t, const Item& i) { return t < i.at; });
    // Points into the items vector, so it holds only until the next insertion.
    return &*(it - 1);
}

Sequence Tweens::NewSequence() { return Sequence(tween_detail::NewSequenceCore()); }

} // namespace engine
