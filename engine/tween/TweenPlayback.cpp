#include "engine/tween/TweenPlayback.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/tween/TweenSystem.h"

namespace engine::tween_detail {

namespace {

// Asked after every callback a move of `c` runs: may the move go on? Not when the
// callback killed the record or jumped it elsewhere (that has been handled already),
// nor when it destroyed the target: the tween then ends here, silently, before
// anything else touches the dead object.
class Still {
public:
    explicit Still(Core& c) : c_(c), generation_(c.generation), serial_(c.moveSerial) {}
    bool operator()() const {
        if (!c_.alive || c_.generation != generation_ || c_.moveSerial != serial_) return false;
        if (TargetAlive(c_)) return true;
        MarkDead(c_, false, false);
        return false;
    }

private:
    Core& c_;
    std::uint32_t generation_;
    std::uint32_t serial_;
};

// Every step of a sequence back to unplayed, nested tweens at their start values,
// last first, so that several tweens of one property end at the first one's start.
void RewindItems(Core& seq) {
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        Item& item = seq.items[i];
        item.fired = false;
        if (ChildValid(item)) Rewind(*item.tween);
    }
    seq.seqPos = -1;
}

// A callback step runs when the playhead crosses it: once going forward, and again
// each time a backward loop goes back over it.
bool Crosses(Item& item, bool forward, double to) {
    if (forward ? item.fired : (!item.fired || item.at < to)) return false;
    item.fired = forward;
    return true;
}

// Where a nested tween goes when the playhead reaches `to`, in the nested tween's own
// time; negative when this move leaves it where it is.
double ChildTime(const Item& item, const Core& child, bool forward, double to) {
    if (forward) return child.complete ? -1.0 : std::min(to - item.at, item.length);
    if (item.at + item.length < to) return -1.0; // still wholly behind the playhead
    const double local = std::max(0.0, to - item.at);
    return child.started && child.elapsed > local ? local : -1.0;
}

// Moves a sequence's playhead within one loop, from `from` to `to`, running what it
// passes in timeline order (reverse order when going back). Returns false when a
// callback killed or moved the sequence, which then has already been handled.
bool SeqRun(Core& c, double from, double to) {
    const Still still(c);
    const bool forward = to >= from;
    const std::size_t n = c.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        Item& item = c.items[forward ? k : n - 1 - k];
        if (forward && item.at > to) break; // sorted by time: nothing further is reached
        if (item.tween == nullptr) {
            if (!Crosses(item, forward, to) || !item.callback) continue;
            item.callback();
            if (!still()) return false;
            continue;
        }
        if (!ChildValid(item)) continue;
        Core& child = *item.tween;
        const double local = ChildTime(item, child, forward, to);
        if (local < 0) continue;
        if (!TargetAlive(child)) {
            MarkDead(child, false, false);
            continue;
        }
        Goto(child, local);
        if (!still()) return false;
    }
    c.seqPos = to;
    return true;
}

void Detach(Core& child, const Core& sequence) {
    child.parent = nullptr;
    child.updateType = sequence.updateType;
    child.ignoreTimeScale = sequence.ignoreTimeScale;
    child.timeScale *= sequence.timeScale;
    child.playing = true;
    child.autoKill = true;
    // Even when it is still listed from before it was nested: it joins the running
    // list now, so a walk under way leaves it to the next one.
    child.system->Track(&child);
}

} // namespace

float Eased(const Core& c, double progress) {
    const float t = static_cast<float>(progress);
    return c.useCurve ? EaseValue(c.curve, t) : EaseValue(c.ease, t, c.overshoot, c.period);
}

void Rewind(Core& c) {
    c.elapsed = 0;
    c.completedLoops = 0;
    c.complete = false;
    ++c.moveSerial;
    if (c.kind == Kind::Sequence) RewindItems(c);
    else if (c.valuesReady && TargetAlive(c)) c.ops->apply(c, Eased(c, 0.0), 0);
}

bool Goto(Core& c, double e) {
    if (!c.alive) return false;
    if (!TargetAlive(c)) {
        MarkDead(c, false, false);
        return false;
    }
    ++c.moveSerial;
    const Still still(c);

    c.elapsed = std::max(0.0, e);
    if (c.elapsed < c.delay && !c.started) return true;
    if (!c.started) {
        c.started = true;
        if (c.kind == Kind::Tweener && !c.valuesReady) {
            c.ops->startup(c);
            c.valuesReady = true;
        }
        if (c.onStart) {
            c.onStart();
            if (!still()) return false;
        }
    } else if (c.kind == Kind::Tweener && !c.valuesReady) {
        c.ops->startup(c);
        c.valuesReady = true;
    }

    const double t = std::max(0.0, c.elapsed - c.delay);
    const double d = c.duration;
    const int loops = c.loops;
    int loopIndex = 0;
    double inLoop = 0;
    bool done = false;
    if (d <= 0) {
        loopIndex = std::max(0, loops - 1);
        inLoop = 0;
        done = true;
    } else if (loops >= 0 && t >= d * loops) {
        loopIndex = loops - 1;
        inLoop = d;
        done = true;
    } else {
        const double whole = std::floor(t / d);
        loopIndex = whole >= std::numeric_limits<int>::max() - 1 ? std::numeric_limits<int>::max() - 2
                                                                 : static_cast<int>(whole);
        inLoop = t - whole * d;
    }
    const int finished = done ? loopIndex + 1 : loopIndex;
    const bool sequence = c.kind == Kind::Sequence;
    auto backwardLoop = [&](int index) { return c.loopType == LoopType::Yoyo && (index % 2) == 1; };

    if (finished < c.completedLoops) {
        // Sent back across loops: replay the current loop from its start.
        c.completedLoops = finished;
        c.complete = false;
        if (sequence) RewindItems(c);
    } else if (!done) {
        c.complete = false;
    }

    while (c.completedLoops < finished) {
        const int index = c.completedLoops;
        if (sequence && !SeqRun(c, c.seqPos, backwardLoop(index) ? 0.0 : d)) return false;
        ++c.completedLoops;
        if (c.onStepComplete) {
            c.onStepComplete();
            if (!still()) return false;
        }
        const bool entering = !done || c.completedLoops < finished;
        if (sequence && entering && c.loopType != LoopType::Yoyo) {
            RewindItems(c);
            if (!still()) return false;
        }
    }

    const bool backward = backwardLoop(loopIndex);
    if (sequence) {
        const double pos = d <= 0 ? 0.0 : (backward ? d - inLoop : inLoop);
        if (!SeqRun(c, c.seqPos, pos)) return false;
    } else {
        double p = d > 0 ? inLoop / d : 1.0;
        if (backward) p = 1.0 - p;
        c.ops->apply(c, Eased(c, p), c.loopType == LoopType::Incremental ? loopIndex : 0);
    }
    if (c.onUpdate) {
        c.onUpdate();
        if (!still()) return false;
    }
    if (done && !c.complete) {
        c.complete = true;
        if (c.parent == nullptr) c.playing = false;
        if (c.onComplete) {
            c.onComplete();
            if (!still()) return false;
        }
        if (c.autoKill && c.parent == nullptr) {
            MarkDead(c, true, false);
            return false;
        }
    }
    return true;
}

void Complete(Core& c) {
    if (!c.alive || c.complete) return;
    if (c.loops < 0) c.loops = c.completedLoops + 1; // an endless tween completes at the end of this loop
    Goto(c, c.delay + c.duration * std::max(1, c.loops));
}

void MarkDead(Core& c, bool notify, bool detachStarted) {
    if (!c.alive) return;
    c.alive = false;
    ++c.generation;
    if (c.kind == Kind::Sequence) {
        for (Item& item : c.items) {
            if (!ChildValid(item)) continue;
            Core& child = *item.tween;
            if (detachStarted && child.started && !child.complete && TargetAlive(child)) Detach(child, c);
            else MarkDead(child, notify, detachStarted);
        }
    }
    // OnKill runs before the record can be recycled, so its callable is still there.
    if (notify && c.onKill) c.onKill();
    if (c.system != nullptr) c.system->Bury(&c);
}

void KillCore(Core& c, bool complete) {
    if (!c.alive) return;
    if (complete) {
        const std::uint32_t gen = c.generation;
        Complete(c);
        if (!c.alive || c.generation != gen) return;
    }
    MarkDead(c, true, true);
}

} // namespace engine::tween_detail
