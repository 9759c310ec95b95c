/*
 * Keeps a list of coroutines and resumes each one at the point of the frame it waits for. Start
 * runs a routine to its first wait, where Suspend writes the wait into the shared state; the
 * fixed-step, update and end-of-frame passes read it to choose whom to resume. Stopping sets a
 * flag, and Collect destroys the frame once depth_ is back at zero, so a routine can start and
 * stop others while the list is being walked.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

RoutineState* StateOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().state; }

// Records the innermost coroutine as leaf, so Resume continues the nested routine that waited and
// not the outer one. The stored frame number keeps RunUpdate from resuming it in the frame in
// which the wait began.
void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until,
             std::function<bool()> predicate) {
    RoutineState* s = h.promise().state;
    if (s == nullptr) return;
    s->leaf = h;
    s->wait = kind;
    s->until = until;
    s->frame = Time::FrameCount();
    s->predicate = std::move(predicate);
}

double NowGame() { return Time::GameTimeExact(); }
double NowReal() { return Time::UnscaledTimeExact(); }

} // namespace detail

// Called while the escaped exception is being handled, so the bare throw can raise it again to
// read its text. It goes no further than the log, and the flag on the shared state ends the whole
// routine, outer coroutines included.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("A timed routine stopped on an exception: " + what);
    if (state != nullptr) state->stopped = true;
    continuation = {};
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

// A coroutine may be destroyed only while suspended, so this must not be called from inside a
// running routine.
void RoutineScheduler::Clear() {
    for (auto& s : states_)
        if (s->top) s->top.destroy();
    states_.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner != nullptr ? owner->GetHandle() : Handle{};
    auto h = routine.Release();
    h.promise().state = state.get();
    state->top = h;
    state->leaf = h;
    // The state sits behind a unique_ptr, so this reference stays good when the list grows during
    // Resume.
    RoutineState& s = *state;
    states_.push_back(std::move(state));
    Resume(s);
    // Built before Collect, which frees the state if the routine finished in its first run.
    RoutineHandle handle{s.id};
    if (depth_ == 0) Collect();
    return handle;
}

// A routine may stop itself: it runs on to its next suspension and is collected after that.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : states_)
        if (s->id == handle.id) s->stopped = true;
    if (depth_ == 0) Collect();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (owner == nullptr) return;
    const Handle h = owner->GetHandle();
    if (h.index == 0) return; // already gone: its routines were stopped with it
    for (auto& s : states_)
        if (s->owner == h) s->stopped = true;
    if (depth_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : states_)
        if (s->id == handle.id) return !s->done && !s->stopped;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(),
                                                  [](const auto& s) { return !s->done && !s->stopped; }));
}

bool RoutineScheduler::OwnerGone(const RoutineState& s) const {
    // Index 0 means the routine has no owner, so it is never ended from here.
    if (s.owner.index == 0) return false;
    auto* c = static_cast<Component*>(Resolve(s.owner));
    if (c == nullptr) return true;
    // A routine belongs to an active object; deactivating the object ends it.
    return c->GetObject() != nullptr && !c->GetObject()->ActiveInHierarchy();
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.done || s.stopped || !s.leaf) return;
    ++depth_;
    s.running = true;
    // Cleared before resuming, because the coroutine writes its next wait while resume() runs.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.leaf.resume();
    s.running = false;
    --depth_;
}

void RoutineScheduler::Collect() {
    // stable_partition, not remove_if: remove_if leaves the removed slots moved-from
    // (null), and their coroutine frames must still be destroyed below.
    auto it = std::stable_partition(states_.begin(), states_.end(), [](const std::unique_ptr<RoutineState>& s) {
        return !((s->done || s->stopped) && !s->running);
    });
    for (auto j = it; j != states_.end(); ++j)
        if ((*j)->top) (*j)->top.destroy();
    states_.erase(it, states_.end());
}

// A pass follows the list rule of engine/core/SlotList.h: routines started during it
// (appended) first run in the next pass; stopped ones are skipped where they stand;
// the list is compacted only when the outermost pass is over. Each routine is
// visited at most once per pass, so one that waits for the same point again runs
// once per pass.
void RoutineScheduler::ResumeWaiting(WaitKind kind) {
    Pass pass(*this);
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched by index, since a routine started during the pass can make the vector
        // reallocate.
        RoutineState& s = *states_[i];
        if (s.done || s.stopped) continue;
        // Tested before the wait kind, so whichever pass comes first ends the routine.
        if (OwnerGone(s)) {
            s.stopped = true;
            continue;
        }
        if (s.wait == kind) Resume(s);
    }
}

RoutineScheduler::Pass::~Pass() {
    if (--scheduler.depth_ == 0) scheduler.Collect();
}

void RoutineScheduler::RunFixedStep() {
    ++fixedSteps_;
    ResumeWaiting(WaitKind::FixedStep);
}

void RoutineScheduler::RunUpdate() {
    const int frame = Time::FrameCount();
    const double game = Time::GameTimeExact();
    const double real = Time::UnscaledTimeExact();
    Pass pass(*this);
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        if (s.done || s.stopped) continue;
        if (OwnerGone(s)) {
            s.stopped = true;
            continue;
        }
        // A NextFrame wait made in frame 10 is skipped at 10 and resumed at 11. Until and While
        // make the same frame test in their own cases.
        if (s.frame >= frame && s.wait != WaitKind::Until && s.wait != WaitKind::While) continue;
        bool go = false;
        switch (s.wait) {
        case WaitKind::NextFrame: go = true; break;
        // The tolerance absorbs floating-point rounding: with until at 2.0, a clock of
        // 1.9999999999 is enough.
        case WaitKind::GameSeconds: go = game >= s.until - 1e-9; break;
        case WaitKind::RealSeconds: go = real >= s.until - 1e-9; break;
        // The frame test comes first, so the predicate is not called in the frame the wait began.
        // An empty predicate keeps Until waiting but lets While go on.
        case WaitKind::Until: go = s.frame < frame && s.predicate && s.predicate(); break;
        case WaitKind::While: go = s.frame < frame && (!s.predicate || !s.predicate()); break;
        default: break;
        }
        if (go) Resume(s);
    }
}

void RoutineScheduler::RunEndOfFrame() { ResumeWaiting(WaitKind::EndOfFrame); }

} // namespace engine
