// Control by target and over the whole system, and the pool capacity.
#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlayback.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using tween_detail::Core;

namespace {

// Runs `fn` on the running tweens whose target is this very pointer and returns how many matched.
// A null target matches nothing, so tweens made without a target can't be swept up through here.
template <class Fn>
int ForTarget(const Identity* target, Fn&& fn) {
    TweenSystem* sys = TweenSystem::Existing();
    if (sys == nullptr || target == nullptr) return 0;
    int count = 0;
    sys->ForEachRunning([&](Core& c) {
        if (c.target != target) return;
        // Counted before `fn` runs, so the result tells how many tweens matched, not how many
        // changed: a tween already complete still counts in Complete.
        ++count;
        fn(c);
    });
    return count;
}

} // namespace

int Tweens::Kill(const Identity* target, bool complete) {
    return ForTarget(target, [&](Core& c) { tween_detail::KillCore(c, complete); });
}
int Tweens::Complete(const Identity* target) {
    return ForTarget(target, [](Core& c) { tween_detail::Complete(c); });
}
int Tweens::Pause(const Identity* target) {
    return ForTarget(target, [](Core& c) { c.playing = false; });
}
int Tweens::Play(const Identity* target) {
    return ForTarget(target, [](Core& c) { c.playing = true; });
}
int Tweens::Restart(const Identity* target) {
    return ForTarget(target, [](Core& c) { TweenHandle(&c).Restart(); });
}
bool Tweens::IsTweening(const Identity* target) {
    TweenSystem* sys = TweenSystem::Existing();
    if (sys == nullptr || target == nullptr) return false;
    // A finished tween with auto-kill off stays alive, and Play can set its playing flag again, so
    // `complete` has to be checked as well.
    for (const Core* c : sys->Running())
        if (c->alive && c->parent == nullptr && c->target == target && c->playing && !c->complete) return true;
    return false;
}
int Tweens::KillAll(bool complete) {
    TweenSystem* sys = TweenSystem::Existing();
    if (sys == nullptr) return 0;
    int count = 0;
    sys->ForEachRunning([&](Core& c) {
        ++count;
        tween_detail::KillCore(c, complete);
    });
    return count;
}

void Tweens::SetCapacity(int tweens, int sequences) {
    // Clamped before the cast, since -1 as a size_t would ask for an enormous pool.
    const auto tweeners = static_cast<std::size_t>(std::max(0, tweens));
    const auto sequenceCount = static_cast<std::size_t>(std::max(0, sequences));
    tween_detail::FillPool(tweeners, sequenceCount);
    // Tweens and sequences share one running list, so capacities of 200 and 50 reserve 250
    // entries. The pool is filled even when no system exists yet.
    if (TweenSystem* sys = TweenSystem::Existing()) sys->Reserve(tweeners + sequenceCount);
}

int Tweens::ActiveCount() {
    TweenSystem* sys = TweenSystem::Existing();
    if (sys == nullptr) return 0;
    int n = 0;
    // Nested tweens are left out: a sequence of three tweens counts as one. Paused tweens count
    // here, unlike in PlayingCount.
    for (const Core* c : sys->Running())
        if (c->alive && c->parent == nullptr) ++n;
    return n;
}

int Tweens::PlayingCount() {
    TweenSystem* sys = TweenSystem::Existing();
    if (sys == nullptr) return 0;
    int n = 0;
    for (const Core* c : sys->Running())
        if (c->alive && c->parent == nullptr && c->playing && !c->complete) ++n;
    return n;
}

} // namespace engine
