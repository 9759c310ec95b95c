/*
 * Moves pooled tween records through time, writes their eased values and runs their callbacks.
 * Create takes a record from the process-wide pool and lists it as running; each step, Run hands
 * every due top-level record to Goto, which works out loop and position and then applies a value
 * or lets SeqRun drive the nested tweens through Goto again. Death bumps the record's generation,
 * which makes old references to it stale, and sends it to the graveyard. It returns to the pool
 * only when no Busy guard is held and compaction has taken it off the running list.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using tween_detail::Core;
using tween_detail::Item;
using tween_detail::Kind;

namespace {

// Every tween record of the process. Records are never freed, only reused, so a
// handle can always look at the record it points to and compare generations.
struct Pool {
    // Owns the records; the two free lists below only point into it. The unique_ptr keeps a
    // record's address fixed while this vector grows.
    std::vector<std::unique_ptr<Core>> all;
    std::vector<Core*> freeTweeners;
    std::vector<Core*> freeSequences;
    // Capacities are what SetCapacity asked for, with 0 meaning no limit to warn about. The two
    // counts below are records ever created, whether in use or free.
    std::size_t tweenerCapacity = 0;
    std::size_t sequenceCapacity = 0;
    std::size_t tweeners = 0;
    std::size_t sequences = 0;
    // Shared by both kinds, so the process logs the capacity warning once at most.
    bool warned = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Clearing a vector keeps its storage, so a reused sequence starts with at least this much room.
constexpr std::size_t kSequenceItemReserve = 8;

// The new record is neither alive nor on a free list; the caller has to do one or the other with
// it.
Core* Allocate(Kind kind) {
    Pool& pool = ThePool();
    pool.all.push_back(std::make_unique<Core>());
    Core* c = pool.all.back().get();
    c->kind = kind;
    if (kind == Kind::Sequence) {
        c->items.reserve(kSequenceItemReserve);
        ++pool.sequences;
    } else {
        ++pool.tweeners;
    }
    return c;
}

// Brings a record back to its defaults before reuse. It leaves generation alone on purpose: if
// that went back too, an old handle could match the record's next user. kind also stays, since it
// decides which free list the record belongs to.
void ResetCore(Core& c) {
    c.system = nullptr;
    c.alive = false;
    c.listed = false;
    c.inGraveyard = false;
    c.playing = true;
    c.started = false;
    c.valuesReady = false;
    c.complete = false;
    c.autoKill = true;
    c.relative = false;
    c.ignoreTimeScale = false;
    c.useCurve = false;
    c.updateType = UpdateType::Normal;
    c.rotateMode = RotateMode::Fast;
    c.ease = Ease::Unset;
    c.overshoot = kDefaultOvershoot;
    c.period = kDefaultElasticPeriod;
    c.timeScale = 1.0f;
    c.delay = 0;
    c.duration = 0;
    c.loops = 1;
    c.loopType = LoopType::Restart;
    c.elapsed = 0;
    c.completedLoops = 0;
    c.target = nullptr;
    c.targetHandle = {};
    c.parent = nullptr;
    // Resetting the callables destroys what they captured now, rather than when the record is next
    // used.
    c.onStart.Reset();
    c.onUpdate.Reset();
    c.onStepComplete.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();
    c.ops = nullptr;
    c.getter.Reset();
    c.setter.Reset();
    c.path.clear();
    c.items.clear();
    c.seqPos = -1;
    c.lastAt = 0;
}

// A tween without a target counts as alive. Otherwise the handle must still resolve to the same
// object, so the raw pointer is compared but not followed.
bool TargetAlive(const Core& c) { return c.target == nullptr || Resolve(c.targetHandle) == c.target; }

// False for callback items, which have no tween, and for a child whose record has died or been
// reused since it was added.
bool ChildValid(const Item& item) {
    return item.tween != nullptr && item.tween->alive && item.tween->generation == item.generation;
}

// A curve takes precedence over the named ease until SetEase clears useCurve.
float Eased(const Core& c, double p) {
    const float t = static_cast<float>(p);
    return c.useCurve ? EaseValue(c.curve, t) : EaseValue(c.ease, t, c.overshoot, c.period);
}

// Full time a child takes in a sequence: delay 0.5, duration 1 and 3 loops give 3.5. An endless
// tween (-1) counts as one loop.
double ItemLength(const Core& child) { return child.delay + child.duration * std::max(1, child.loops); }

void KillCore(Core& c, bool complete);
void MarkDead(Core& c, bool notify, bool detachStarted);
// Declared ahead because SeqRun and Goto call each other for nested tweens.
bool Goto(Core& c, double e);

// Puts a sequence's nested tweens back to their start values, last first, so that
// several tweens of one property end at the first one's start.
void Rewind(Core& c) {
    // started and valuesReady are left as they are, so a replay does not send OnStart again or
    // read new start values.
    c.elapsed = 0;
    c.completedLoops = 0;
    c.complete = false;
    // Tells a Goto or SeqRun that is still working on this record that it was moved, so that it
    // stops.
    ++c.moveSerial;
    if (c.kind == Kind::Sequence) {
        for (std::size_t i = c.items.size(); i-- > 0;) {
            Item& item = c.items[i];
            item.fired = false;
            if (ChildValid(item)) Rewind(*item.tween);
        }
        // -1 lies before any position on the timeline, so the next SeqRun goes forward even when
        // it is asked to go to 0.
        c.seqPos = -1;
    } else if (c.valuesReady && TargetAlive(c)) {
        c.ops->apply(c, Eased(c, 0.0), 0);
    }
}

// Moves a sequence's playhead within one loop, from `from` to `to`, running what it
// passes in timeline order (reverse order when going back). Returns false when a
// callback killed or moved the sequence, which then has already been handled.
bool SeqRun(Core& c, double from, double to) {
    // A kill changes the generation and a move changes the serial; comparing both after each call
    // into user code shows whether this run may go on.
    const std::uint32_t gen = c.generation;
    const std::uint32_t serial = c.moveSerial;
    auto still = [&] { return c.alive && c.generation == gen && c.moveSerial == serial; };
    // The count and the item references hold across callbacks because a started sequence refuses
    // new items.
    const std::size_t n = c.items.size();
    if (to >= from) {
        // Starts from the first item each time; the fired and complete flags keep passed items
        // from running twice, so `from` is needed for the direction alone.
        for (std::size_t i = 0; i < n; ++i) {
            Item& item = c.items[i];
            // Items are sorted by start time, so the rest start later still.
            if (item.at > to) break;
            if (item.tween == nullptr) {
                if (item.fired) continue;
                // Set before the call, so that a callback which moves the sequence does not fire
                // itself again.
                item.fired = true;
                if (item.callback) {
                    item.callback();
                    if (!still()) return false;
                }
                continue;
            }
            if (!ChildValid(item)) continue;
            Core& child = *item.tween;
            if (child.complete) continue;
            if (!TargetAlive(child)) {
                // A child whose target is gone ends silently, without OnKill, and the sequence
                // carries on.
                MarkDead(child, false, false);
                continue;
            }
            // Capped at the item's length so that a large step lands on the child's end: with a
            // child of length 2 at time 1, moving to 5 sends it to 2, not 4.
            Goto(child, std::min(to - item.at, item.length));
            if (!still()) return false;
        }
    } else {
        for (std::size_t i = n; i-- > 0;) {
            Item& item = c.items[i];
            // This tween ended before the new position, so it keeps its end value: one from 0 to 1
            // is not touched when going back to 1.5.
            if (item.at + item.length < to && item.tween != nullptr) continue;
            if (item.tween == nullptr) {
                // Going back fires just those callbacks that were passed on the way forward and
                // lie at or after the new position.
                if (!item.fired || item.at < to) continue;
                // Cleared so that the next forward pass fires it again.
                item.fired = false;
                if (item.callback) {
                    item.callback();
                    if (!still()) return false;
                }
                continue;
            }
            if (!ChildValid(item)) continue;
            Core& child = *item.tween;
            const double local = std::max(0.0, to - item.at);
            // A child that never started, or is already at or before this point, has nothing to
            // undo.
            if (!child.started || child.elapsed <= local) continue;
            if (!TargetAlive(child)) {
                MarkDead(child, false, false);
                continue;
            }
            Goto(child, local);
            if (!still()) return false;
        }
    }
    // Stored only when no callback interfered; otherwise the call that moved the sequence has set
    // its own position.
    c.seqPos = to;
    return true;
}

// Moves a tween to `e` seconds after it began (its delay included), running the
// callbacks it passes. Returns false when the tween died or was moved elsewhere by
// one of them.
bool Goto(Core& c, double e) {
    if (!c.alive) return false;
    if (!TargetAlive(c)) {
        MarkDead(c, false, false);
        return false;
    }
    const std::uint32_t gen = c.generation;
    // Taking a new serial also stops an outer Goto on the same record, when this call comes from
    // one of its callbacks.
    const std::uint32_t serial = ++c.moveSerial;
    auto still = [&] { return c.alive && c.generation == gen && c.moveSerial == serial; };

    c.elapsed = std::max(0.0, e);
    // While the first delay runs, time is just counted: no value is written and no callback runs.
    // After the start, a position inside the delay shows the start value instead.
    if (c.elapsed < c.delay && !c.started) return true;
    if (!c.started) {
        // Set before OnStart runs, so that a nested move from that callback does not start the
        // tween twice.
        c.started = true;
        if (c.kind == Kind::Tweener && !c.valuesReady) {
            // Start values are read here, after the delay, and so include changes made to the
            // target while it waited.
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
    // Without a duration there is nothing to divide by, so the tween finishes all its loops in one
    // step.
    if (d <= 0) {
        loopIndex = std::max(0, loops - 1);
        inLoop = 0;
        done = true;
    } else if (loops >= 0 && t >= d * loops) {
        // The end is pinned to the last loop at its full length, instead of the start of a loop
        // that does not exist. With duration 2 and 3 loops, t = 6 gives index 2 and position 2.
        loopIndex = loops - 1;
        inLoop = d;
        done = true;
    } else {
        // With duration 2 and 3 loops, t = 5 gives index 2 and position 1.
        const double whole = std::floor(t / d);
        // Converting a double beyond int's range is undefined, so an endless tween's index is held
        // just below the maximum.
        loopIndex = whole >= std::numeric_limits<int>::max() - 1 ? std::numeric_limits<int>::max() - 2
                                                                 : static_cast<int>(whole);
        inLoop = t - whole * d;
    }
    // Counts loops fully behind the playhead; the last one counts too once the tween is done.
    const int finished = done ? loopIndex + 1 : loopIndex;
    const bool sequence = c.kind == Kind::Sequence;
    // In Yoyo the odd loops, counted from 0, run from end to start.
    auto backwardLoop = [&](int index) { return c.loopType == LoopType::Yoyo && (index % 2) == 1; };

    if (finished < c.completedLoops) {
        // Sent back across loops: replay the current loop from its start.
        c.completedLoops = finished;
        // Cleared so that reaching the end again sends OnComplete again.
        c.complete = false;
        if (sequence) {
            for (std::size_t i = c.items.size(); i-- > 0;) {
                c.items[i].fired = false;
                if (ChildValid(c.items[i])) Rewind(*c.items[i].tween);
            }
            c.seqPos = -1;
        }
    } else if (!done) {
        c.complete = false;
    }

    // Passes loop ends one by one, so a single large step still sends each OnStepComplete: going
    // from 0 to 2.5 loops sends two.
    while (c.completedLoops < finished) {
        const int index = c.completedLoops;
        // Plays the rest of this loop first, so that nested tweens and callbacks near its end are
        // not skipped.
        if (sequence && !SeqRun(c, c.seqPos, backwardLoop(index) ? 0.0 : d)) return false;
        // Counted before the callback, which therefore sees this loop as completed.
        ++c.completedLoops;
        if (c.onStepComplete) {
            c.onStepComplete();
            if (!still()) return false;
        }
        // Another loop follows, so the nested tweens must return to their start. Yoyo does without
        // this, because its next loop plays them back from where they stand.
        const bool entering = !done || c.completedLoops < finished;
        if (sequence && entering && c.loopType != LoopType::Yoyo) {
            for (std::size_t i = c.items.size(); i-- > 0;) {
                c.items[i].fired = false;
                if (ChildValid(c.items[i])) Rewind(*c.items[i].tween);
            }
            c.seqPos = -1;
            // Rewinding writes values through setters, and those can kill or move the sequence.
            if (!still()) return false;
        }
    }

    const bool backward = backwardLoop(loopIndex);
    if (sequence) {
        // A backward loop mirrors the position: in a loop of 2 seconds, 0.5 seconds in means 1.5
        // on the timeline.
        const double pos = d <= 0 ? 0.0 : (backward ? d - inLoop : inLoop);
        if (!SeqRun(c, c.seqPos, pos)) return false;
    } else {
        // A tween without duration shows its end value.
        double p = d > 0 ? inLoop / d : 1.0;
        if (backward) p = 1.0 - p;
        // Incremental passes the loop index so that each loop can build on the one before; other
        // loop types pass 0.
        c.ops->apply(c, Eased(c, p), c.loopType == LoopType::Incremental ? loopIndex : 0);
    }
    if (c.onUpdate) {
        c.onUpdate();
        if (!still()) return false;
    }
    if (done && !c.complete) {
        // Set before OnComplete, so that a repeated move to the end does not send it twice.
        c.complete = true;
        if (c.parent == nullptr) c.playing = false;
        if (c.onComplete) {
            c.onComplete();
            if (!still()) return false;
        }
        // A nested tween stays alive after completing, because its sequence may rewind it for
        // another loop.
        if (c.autoKill && c.parent == nullptr) {
            MarkDead(c, true, false);
            // The record may be recycled soon, so callers must treat false as the end of their use
            // of it.
            return false;
        }
    }
    return true;
}

void Complete(Core& c) {
    if (!c.alive || c.complete) return;
    // Turns the tween into a finite one: after 4 completed loops, loops becomes 5.
    if (c.loops < 0) c.loops = c.completedLoops + 1; // an endless tween completes at the end of this loop
    Goto(c, c.delay + c.duration * std::max(1, c.loops));
}

// Lets a nested tween run on alone when its sequence is killed. It takes over the sequence's
// update type and time settings, so it keeps its pace: a child at 2 inside a sequence at 0.5 goes
// on at 1.
void Detach(Core& child, const Core& sequence) {
    child.parent = nullptr;
    child.updateType = sequence.updateType;
    child.ignoreTimeScale = sequence.ignoreTimeScale;
    child.timeScale *= sequence.timeScale;
    child.playing = true;
    child.autoKill = true;
    // A child nested a moment ago may still be in the running list; a second entry would advance
    // it twice per step.
    if (!child.listed) child.system->Track(&child);
}

// notify: send OnKill. detachStarted: a killed sequence lets its running tweens go
// on by themselves.
void MarkDead(Core& c, bool notify, bool detachStarted) {
    // A second call does nothing, so OnKill goes out at most once per life.
    if (!c.alive) return;
    c.alive = false;
    // Bumped before any user code runs, so that OnKill already finds its own handles stale.
    ++c.generation;
    if (c.kind == Kind::Sequence) {
        for (Item& item : c.items) {
            if (!ChildValid(item)) continue;
            Core& child = *item.tween;
            // Children that have not started, are complete or have lost their target have nothing
            // left to play, so they die with the sequence.
            if (detachStarted && child.started && !child.complete && TargetAlive(child)) Detach(child, c);
            else MarkDead(child, notify, detachStarted);
        }
    }
    // OnKill runs before the record can be recycled, so its callable is still there.
    if (notify && c.onKill) c.onKill();
    // Outside a Busy guard this may reset the record at once, so it has to be the last use of c.
    if (c.system != nullptr) c.system->Bury(&c);
}

void KillCore(Core& c, bool complete) {
    if (!c.alive) return;
    if (complete) {
        // Completing can already kill the tween through auto-kill or a callback, and the record
        // could then have a new user. The generation check keeps that one from being killed.
        const std::uint32_t gen = c.generation;
        Complete(c);
        if (!c.alive || c.generation != gen) return;
    }
    MarkDead(c, true, true);
}

TweenSystem& CurrentSystem() { return World::Get().GetSystem<TweenSystem>(); }

// Null when there is no world or it has no tween system; the static queries then answer zero or
// false instead of creating one.
TweenSystem* ExistingSystem() {
    World* w = World::Current();
    return w != nullptr ? w->FindSystem<TweenSystem>() : nullptr;
}

// Runs fn under a Busy guard, so the record it works on is not recycled even if fn kills the
// tween. A null record, as from a dead handle, is ignored.
template <class Fn>
void WithSystem(Core* c, Fn&& fn) {
    if (c == nullptr) return;
    TweenSystem::Busy busy(*c->system);
    fn(*c);
}

} // namespace

// --- System -----------------------------------------------------------------------

TweenSystem::TweenSystem() {
    const Pool& pool = ThePool();
    // Room for both kinds together, because they share the running list and the graveyard.
    Reserve(std::max<std::size_t>(64, pool.tweenerCapacity + pool.sequenceCapacity));
}

TweenSystem::~TweenSystem() {
    // The world is going away: its tweens end silently, like the objects they animate.
    Pool& pool = ThePool();
    // The pool outlives the system, so the records are given back instead of destroyed.
    for (auto& owned : pool.all) {
        Core& c = *owned;
        if (c.system != this) continue;
        // A free record is on a free list already; adding it again would hand it to two tweens.
        const bool wasFree = !c.alive && !c.inGraveyard;
        if (wasFree) continue;
        // Records in the graveyard had their generation bumped when they died; live ones need it
        // here, or old handles would still match.
        if (c.alive) ++c.generation;
        const Kind kind = c.kind;
        ResetCore(c);
        (kind == Kind::Sequence ? pool.freeSequences : pool.freeTweeners).push_back(&c);
    }
}

void TweenSystem::Reserve(std::size_t count) {
    running_.reserve(count);
    graveyard_.reserve(count);
}

TweenSystem::Busy::~Busy() {
    // Guards nest, for instance when a callback kills another tween during Run; only the outermost
    // one recycles.
    if (--system.depth_ == 0) system.Recycle();
}

Core* TweenSystem::Create(Kind kind) {
    Pool& pool = ThePool();
    std::vector<Core*>& free = kind == Kind::Sequence ? pool.freeSequences : pool.freeTweeners;
    Core* c = nullptr;
    if (!free.empty()) {
        c = free.back();
        free.pop_back();
    } else {
        const std::size_t made = kind == Kind::Sequence ? pool.sequences : pool.tweeners;
        const std::size_t capacity = kind == Kind::Sequence ? pool.sequenceCapacity : pool.tweenerCapacity;
        // Getting here means no record of this kind is free. With a capacity of 100 and 100 made,
        // the next request warns and the pool still grows.
        if (capacity > 0 && made >= capacity && !pool.warned) {
            pool.warned = true;
            Log::Warning(std::string("Tween capacity exceeded: more than ") + std::to_string(capacity) +
                         (kind == Kind::Sequence ? " sequences" : " tweens") + " at once; the pool grows");
        }
        c = Allocate(kind);
    }
    c->system = this;
    c->alive = true;
    c->kind = kind;
    Track(c);
    return c;
}

// listed mirrors membership of the running list, and Recycle relies on it to leave such records
// alone.
void TweenSystem::Track(Core* c) {
    c->listed = true;
    running_.push_back(c);
}

void TweenSystem::Bury(Core* c) {
    // Keeps a record from being queued twice, which would put it on a free list twice.
    if (c->inGraveyard) return;
    c->inGraveyard = true;
    graveyard_.push_back(c);
    if (depth_ == 0) Recycle();
}

// Drops dead and nested records while keeping the order of the others. Clearing listed is what
// allows Recycle to take the dead ones.
void TweenSystem::Compact() {
    std::size_t out = 0;
    for (Core* c : running_) {
        if (c->alive && c->parent == nullptr && c->system == this) running_[out++] = c;
        else c->listed = false;
    }
    running_.resize(out);
}

void TweenSystem::Recycle() {
    Pool& pool = ThePool();
    std::size_t out = 0;
    for (Core* c : graveyard_) {
        if (c->listed) {
            // Reusing it now would leave an old entry in the running list beside the new one.
            graveyard_[out++] = c; // still in the running list until the next compaction
            continue;
        }
        const Kind kind = c->kind;
        ResetCore(*c);
        (kind == Kind::Sequence ? pool.freeSequences : pool.freeTweeners).push_back(c);
    }
    graveyard_.resize(out);
}

void TweenSystem::Run(UpdateType type) {
    {
        Busy busy(*this);
        // Tweens added by callbacks wait for the next pass. Access goes by index, since adding can
        // move the vector's storage.
        const std::size_t n = running_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Core* c = running_[i];
            // Nested tweens are skipped because their sequence moves them.
            if (!c->alive || c->parent != nullptr || !c->playing || c->updateType != type) continue;
            double dt;
            // Fixed updates use the fixed step whatever ignoreTimeScale says.
            if (type == UpdateType::Fixed) dt = Time::FixedDeltaTime();
            else dt = c->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            // With 1 second elapsed, a step of 0.02 and a time scale of 2, the tween goes to 1.04.
            Goto(*c, c->elapsed + dt * c->timeScale);
        }
        // Must come before the guard above is released: records that died in this pass are then
        // unlisted when its destructor recycles.
        Compact();
    }
}

void TweenSystem::FixedStep() { Run(UpdateType::Fixed); }
void TweenSystem::Update() { Run(UpdateType::Normal); }
void TweenSystem::LateUpdate() { Run(UpdateType::Late); }

// --- Settings -----------------------------------------------------------------------

namespace tween_detail {

void SetEase(Core* c, Ease ease, float overshoot, float period) {
    if (c == nullptr) return;
    c->ease = ease;
    c->useCurve = false;
    c->overshoot = overshoot;
    c->period = period;
}

// The named ease stays stored but has no effect while the curve is on.
void SetEaseCurve(Core* c, const AnimationCurve& curve) {
    if (c == nullptr) return;
    c->curve = curve;
    c->useCurve = true;
}

void SetLoops(Core* c, int loops, LoopType type) {
    // Fixed from the start on, because Goto derives its loop index and end from this count.
    if (c == nullptr || c->started) return;
    // Any negative count becomes -1 for endless, and 0 becomes 1.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    if (c->parent != nullptr && c->loops < 0) c->loops = 1; // a nested tween cannot play forever
    c->loopType = type;
}

void SetDelay(Core* c, float delay) {
    if (c == nullptr || c->started) return;
    c->delay = std::max(0.0f, delay);
}

void SetUpdate(Core* c, UpdateType type, bool ignoreTimeScale) {
    if (c == nullptr) return;
    c->updateType = type;
    c->ignoreTimeScale = ignoreTimeScale;
}

void SetTarget(Core* c, Identity* target) {
    if (c == nullptr) return;
    c->target = target;
    // The handle is kept beside the pointer so that TargetAlive can tell when the object is gone.
    c->targetHandle = target != nullptr ? target->GetHandle() : Handle{};
}

Core* NewTweener(const Ops* ops, Identity* target, float duration) {
    Core* c = CurrentSystem().Create(Kind::Tweener);
    c->ops = ops;
    c->duration = std::max(0.0f, duration);
    SetTarget(c, target);
    return c;
}

Core* NewSequenceCore() { return CurrentSystem().Create(Kind::Sequence); }

// Shows the start value at once instead of at the first step. valuesReady makes Goto skip startup,
// so the start values must be filled in before this call.
void StartFromNow(Core* c) {
    c->valuesReady = true;
    TweenSystem::Busy busy(*c->system);
    if (TargetAlive(*c)) c->ops->apply(*c, Eased(*c, 0.0), 0);
}

bool IsStarted(const Core* c) { return c->started; }

} // namespace tween_detail

// --- Handle -------------------------------------------------------------------------

bool TweenHandle::IsPlaying() const {
    const Core* c = Live();
    // A tween still waiting out its delay counts as playing.
    return c != nullptr && c->playing && !c->complete;
}
bool TweenHandle::IsComplete() const {
    const Core* c = Live();
    return c != nullptr && c->complete;
}
bool TweenHandle::IsSequence() const {
    const Core* c = Live();
    return c != nullptr && c->kind == Kind::Sequence;
}

void TweenHandle::Kill(bool complete) const {
    WithSystem(Live(), [&](Core& c) { KillCore(c, complete); });
}
void TweenHandle::Complete() const {
    WithSystem(Live(), [](Core& c) { engine::Complete(c); });
}
void TweenHandle::Pause() const {
    if (Core* c = Live()) c->playing = false;
}
void TweenHandle::Play() const {
    if (Core* c = Live()) c->playing = true;
}
void TweenHandle::TogglePause() const {
    if (Core* c = Live()) c->playing = !c->playing;
}
void TweenHandle::Restart(bool includeDelay) const {
    WithSystem(Live(), [&](Core& c) {
        if (!TargetAlive(c)) {
            MarkDead(c, false, false);
            return;
        }
        // Flags and values go back to the start, so step and completion callbacks can run again in
        // the new play.
        Rewind(c);
        // Puts the playhead right after the delay, so the next step already animates.
        if (!includeDelay) c.elapsed = c.delay;
        c.playing = true;
    });
}
void TweenHandle::Goto(float seconds, bool andPlay) const {
    WithSystem(Live(), [&](Core& c) {
        // Set before the move, since reaching the end turns playing off again.
        if (andPlay) c.playing = true;
        // Callers count from the end of the delay, while the record counts from before it.
        engine::Goto(c, c.delay + std::max(0.0f, seconds));
    });
}

float TweenHandle::Duration(bool includeLoops) const {
    const Core* c = Live();
    if (c == nullptr) return 0;
    if (!includeLoops) return static_cast<float>(c->duration);
    // An endless tween reports -1; the delay is not part of either result.
    return c->loops < 0 ? -1.0f : static_cast<float>(c->duration * c->loops);
}
float TweenHandle::Elapsed(bool includeLoops) const {
    const Core* c = Live();
    if (c == nullptr) return 0;
    const double t = std::max(0.0, c->elapsed - c->delay);
    if (includeLoops || c->duration <= 0) return static_cast<float>(t);
    // At the end fmod would give 0: duration 2 after 3 loops is 6, and 6 modulo 2 is 0. A complete
    // tween therefore reports its full duration.
    return static_cast<float>(c->complete ? c->duration : std::fmod(t, c->duration));
}
float TweenHandle::Delay() const {
    const Core* c = Live();
    return c != nullptr ? static_cast<float>(c->delay) : 0.0f;
}
int TweenHandle::Loops() const {
    const Core* c = Live();
    return c != nullptr ? c->loops : 0;
}
int TweenHandle::CompletedLoops() const {
    const Core* c = Live();
    return c != nullptr ? c->completedLoops : 0;
}

// --- Sequence -----------------------------------------------------------------------

namespace {

// Nothing may be added once the sequence has begun: its callbacks would be moved
// while it runs them.
Core* OpenSequence(const TweenHandle& h, const char* what) {
    Core* c = h.Live();
    if (c == nullptr) return nullptr;
    // A sequence that has been rewound stays closed, because started remains set.
    if (c->started || c->elapsed > 0) {
        Log::Error(std::string("Sequence.") + what + ": the sequence has already started; nothing was added");
        return nullptr;
    }
    return c;
}

void InsertItem(Core& seq, Item&& item) {
    auto it = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                               [](double at, const Item& i) { return at < i.at; });
    // Remembered for Join, which places its tween at the same time. The item is moved from below,
    // so its times are read first.
    seq.lastAt = item.at;
    const double end = item.at + item.length;
    seq.items.insert(it, std::move(item));
    // An item that ends inside the sequence leaves the duration as it is; one that sticks out
    // extends it.
    seq.duration = std::max(seq.duration, end);
}

Core* Adopt(Core& seq, const TweenHandle& tween, const char* what) {
    Core* child = tween.Live();
    if (child == nullptr) return nullptr;
    // Each tween has one parent at most, and both must belong to the same system, since the parent
    // drives the child directly.
    if (child == &seq || child->parent != nullptr || child->started || child->system != seq.system) {
        Log::Error(std::string("Sequence.") + what +
                   ": the tween is running, nested already or the sequence itself; nothing was added");
        return nullptr;
    }
    child->parent = &seq;
    child->playing = true;
    // An endless child would give the sequence no end to place later items at.
    if (child->loops < 0) child->loops = 1;
    return child;
}

void AddTween(Core& seq, Core& child, double at) {
    Item item;
    item.at = at;
    // Delay and loops count towards the length, which stays fixed in the item from here on.
    item.length = ItemLength(child);
    item.tween = &child;
    // Lets ChildValid notice when the child is killed and its record goes to another tween.
    item.generation = child.generation;
    InsertItem(seq, std::move(item));
}

} // namespace

// Placed at the current end: appending 2 seconds to a sequence of 3 starts the tween at 3 and
// makes the duration 5.
Sequence& Sequence::Append(const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Append"))
        if (Core* child = Adopt(*seq, tween, "Append")) AddTween(*seq, *child, seq->duration);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Prepend"))
        if (Core* child = Adopt(*seq, tween, "Prepend")) {
            const double shift = ItemLength(*child);
            for (Item& i : seq->items) i.at += shift;
            seq->duration += shift;
            // The duration has already grown by the shift, so the insertion does not extend it
            // again.
            AddTween(*seq, *child, 0.0);
        }
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Join"))
        if (Core* child = Adopt(*seq, tween, "Join")) AddTween(*seq, *child, seq->lastAt);
    return *this;
}

// May overlap other items; a negative time is treated as 0.
Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
    if (Core* seq = OpenSequence(*this, "Insert"))
        if (Core* child = Adopt(*seq, tween, "Insert")) AddTween(*seq, *child, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastAt does not change, so a Join after the interval still goes with the last item.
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
    item.at = at == -1.0 ? seq->duration : at == -2.0 ? seq->lastAt : at;
    // Zero length means a callback does not extend the sequence unless it lies beyond the end.
    item.length = 0;
    const double when = item.at;
    InsertItem(*seq, std::move(item));
    // The new item is the last one at its time.
    auto it = std::upper_bound(seq->items.begin(), seq->items.end(), when,
                               [](double t, const Item& i) { return t < i.at; });
    return &*(it - 1);
}

// --- Tweens: sequences, control, capacity ------------------------------------------------

Sequence Tweens::NewSequence() { return Sequence(tween_detail::NewSequenceCore()); }

namespace {

// Calls fn for each live top-level tween of the target and returns how many there were. Nested
// tweens are left to their sequence, even if they animate this target.
template <class Fn>
int ForTarget(const Identity* target, Fn&& fn) {
    TweenSystem* sys = ExistingSystem();
    if (sys == nullptr || target == nullptr) return 0;
    TweenSystem::Busy busy(*sys);
    int count = 0;
    // By index: the list may grow while callbacks run; new entries are not visited.
    const std::size_t n = sys->Running().size();
    for (std::size_t i = 0; i < n; ++i) {
        Core* c = sys->Running()[i];
        if (!c->alive || c->parent != nullptr || c->target != target) continue;
        ++count;
        fn(*c);
    }
    return count;
}

} // namespace

int Tweens::Kill(const Identity* target, bool complete) {
    return ForTarget(target, [&](Core& c) { KillCore(c, complete); });
}
int Tweens::Complete(const Identity* target) {
    return ForTarget(target, [](Core& c) { engine::Complete(c); });
}
int Tweens::Pause(const Identity* target) {
    return ForTarget(target, [](Core& c) { c.playing = false; });
}
int Tweens::Play(const Identity* target) {
    return ForTarget(target, [](Core& c) { c.playing = true; });
}
int Tweens::Restart(const Identity* target) {
    // Goes through the handle to get its target check and rewind; the guard it takes nests inside
    // this one.
    return ForTarget(target, [](Core& c) { TweenHandle(&c).Restart(); });
}
bool Tweens::IsTweening(const Identity* target) {
    TweenSystem* sys = ExistingSystem();
    if (sys == nullptr || target == nullptr) return false;
    // No callback can run in this loop, so it needs no guard.
    for (const Core* c : sys->Running())
        if (c->alive && c->parent == nullptr && c->target == target && c->playing && !c->complete) return true;
    return false;
}
int Tweens::KillAll(bool complete) {
    TweenSystem* sys = ExistingSystem();
    if (sys == nullptr) return 0;
    TweenSystem::Busy busy(*sys);
    int count = 0;
    const std::size_t n = sys->Running().size();
    for (std::size_t i = 0; i < n; ++i) {
        Core* c = sys->Running()[i];
        if (!c->alive || c->parent != nullptr) continue;
        ++count;
        KillCore(*c, complete);
    }
    return count;
}

// Creates records ahead of time so that later tweens need no allocation for them. A lower capacity
// frees nothing; it only changes when the warning comes.
void Tweens::SetCapacity(int tweens, int sequences) {
    Pool& pool = ThePool();
    pool.tweenerCapacity = static_cast<std::size_t>(std::max(0, tweens));
    pool.sequenceCapacity = static_cast<std::size_t>(std::max(0, sequences));
    while (pool.tweeners < pool.tweenerCapacity) pool.freeTweeners.push_back(Allocate(Kind::Tweener));
    while (pool.sequences < pool.sequenceCapacity) pool.freeSequences.push_back(Allocate(Kind::Sequence));
    // With room for every record made, handing them back later does not allocate.
    pool.freeTweeners.reserve(pool.tweeners);
    pool.freeSequences.reserve(pool.sequences);
    if (TweenSystem* sys = ExistingSystem()) sys->Reserve(pool.tweenerCapacity + pool.sequenceCapacity);
}

// Counts top-level tweens, with a sequence as one; paused ones are included.
int Tweens::ActiveCount() {
    TweenSystem* sys = ExistingSystem();
    if (sys == nullptr) return 0;
    int n = 0;
    for (const Core* c : sys->Running())
        if (c->alive && c->parent == nullptr) ++n;
    return n;
}

int Tweens::PlayingCount() {
    TweenSystem* sys = ExistingSystem();
    if (sys == nullptr) return 0;
    int n = 0;
    for (const Core* c : sys->Running())
        if (c->alive && c->parent == nullptr && c->playing && !c->complete) ++n;
    return n;
}

// --- Shakes and punches ------------------------------------------------------------------

namespace {

void PathStartup(Core& c) {
    glm::vec3 current{0.0f};
    c.getter(&current);
    // The path holds offsets, so the value found at the start is kept as their base.
    c.start.As<glm::vec3>() = current;
}

void PathApply(Core& c, float eased, int /*incrementalLoops*/) {
    const std::vector<glm::vec3>& path = c.path;
    glm::vec3 offset{0.0f};
    // Interpolation needs two points; with fewer, the start value is written unchanged.
    if (path.size() >= 2) {
        const float segments = static_cast<float>(path.size() - 1);
        // An ease that overshoots would otherwise leave the path.
        const float f = std::clamp(eased, 0.0f, 1.0f) * segments;
        // With 5 points, 0.6 gives f = 2.4: segment 2, 40 percent along. At 1.0, f is 4 and the
        // limit picks segment 3 with a fraction of 1, so path[i + 1] stays in range.
        const std::size_t i = std::min(static_cast<std::size_t>(f), path.size() - 2);
        offset = glm::mix(path[i], path[i + 1], f - static_cast<float>(i));
    }
    const glm::vec3 v = c.start.As<glm::vec3>() + offset;
    c.setter(&v);
}

constexpr tween_detail::Ops kPathOps{&PathStartup, &PathApply};

int PathPoints(float duration, int vibrato) {
    // Vibrato is swings per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves at least
    // one swing between the two zero ends.
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
}

// A unit vector turned from `dir` by up to `degrees` about a random perpendicular axis.
glm::vec3 Deviate(const glm::vec3& dir, float degrees) {
    // The cross product is perpendicular to dir but nearly zero when the random vector is parallel
    // to it; the next two lines then try the y axis and, for a dir along y, use x.
    glm::vec3 axis = glm::cross(dir, Random::OnUnitSphere());
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(dir, glm::vec3(0, 1, 0));
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::vec3(1, 0, 0);
    const float angle = glm::radians(Random::Range(-degrees, degrees));
    // Normalized again so that rounding does not build up when each kick is derived from the last.
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * dir);
}

} // namespace

Core* Tweens::NewPathTween(Identity* target, float duration) {
    Core* c = tween_detail::NewTweener(&kPathOps, target, duration);
    c->ease = Ease::Linear; // the waypoints already carry the motion
    return c;
}

void Tweens::BuildShake(Core* c, float duration, const glm::vec3& strength, int vibrato, float randomness,
                        bool fadeOut) {
    const int points = PathPoints(duration, vibrato);
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    c->path.clear();
    // The path holds points + 1 entries: zero at both ends and points - 1 kicks between them.
    c->path.reserve(static_cast<std::size_t>(points) + 1);
    c->path.emplace_back(0.0f);
    // Each kick swings roughly opposite the previous one, turned by up to `randomness`.
    glm::vec3 dir = Random::OnUnitSphere();
    for (int i = 1; i < points; ++i) {
        // With 5 points the kicks fade through 0.8, 0.6, 0.4 and 0.2.
        const float decay = fadeOut ? static_cast<float>(points - i) / static_cast<float>(points) : 1.0f;
        if (i > 1) dir = Deviate(-dir, spread);
        // Strength scales each axis by itself, so an axis with strength 0 does not shake.
        c->path.push_back(dir * strength * decay);
    }
    // Ends on a zero offset, which returns the value to where it started.
    c->path.emplace_back(0.0f);
}

// Swings back and forth along one direction with fading strength. Nothing here is random, so equal
// arguments give equal paths.
void Tweens::BuildPunch(Core* c, float duration, const glm::vec3& direction, int vibrato, float elasticity) {
    const int points = PathPoints(duration, vibrato);
    const float bounce = std::clamp(elasticity, 0.0f, 1.0f);
    c->path.clear();
    c->path.reserve(static_cast<std::size_t>(points) + 1);
    c->path.emplace_back(0.0f);
    for (int i = 1; i < points; ++i) {
        const float decay = static_cast<float>(points - i) / static_cast<float>(points);
        // Odd points go along the direction, even ones against it, scaled by elasticity. With 5
        // points and elasticity 0.5 the factors are 0.8, -0.3, 0.4 and -0.1; with 0 the value
        // returns to its start but does not swing past it.
        const float sign = (i % 2 == 1) ? 1.0f : -bounce;
        c->path.push_back(direction * (decay * sign));
    }
    c->path.emplace_back(0.0f);
}

} // namespace engine
