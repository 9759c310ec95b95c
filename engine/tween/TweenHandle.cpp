// What a handle reads and does; a stale handle reads as inactive and does nothing.
#include <algorithm>
#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlayback.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using tween_detail::Core;

namespace {

// Runs `fn` on a live record and does nothing for null. Busy is held until `fn` returns, because a
// callback may kill the tween and its record must not be reused while this call still touches it.
template <class Fn>
void WithSystem(Core* c, Fn&& fn) {
    if (c == nullptr) return;
    TweenSystem::Busy busy(*c->system);
    fn(*c);
}

} // namespace

bool TweenHandle::IsPlaying() const {
    const Core* c = Live();
    return c != nullptr && c->playing && !c->complete;
}
bool TweenHandle::IsComplete() const {
    const Core* c = Live();
    return c != nullptr && c->complete;
}
bool TweenHandle::IsSequence() const {
    const Core* c = Live();
    return c != nullptr && c->kind == tween_detail::Kind::Sequence;
}

void TweenHandle::Kill(bool complete) const {
    WithSystem(Live(), [&](Core& c) { tween_detail::KillCore(c, complete); });
}
void TweenHandle::Complete() const {
    WithSystem(Live(), [](Core& c) { tween_detail::Complete(c); });
}
void TweenHandle::Pause() const {
    // Flipping the flag runs no callbacks, so no Busy is needed.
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
        // With the target gone the tween ends silently, without OnKill, and must not go on to be
        // rewound and set playing.
        if (!tween_detail::TargetAlive(c)) {
            tween_detail::MarkDead(c, false, false);
            return;
        }
        tween_detail::Rewind(c);
        // Rewind put elapsed at 0, which would wait out the delay again. `started` stays set
        // through a rewind, so a tween that has already started does not send OnStart twice.
        if (!includeDelay) c.elapsed = c.delay;
        c.playing = true;
    });
}
void TweenHandle::Goto(float seconds, bool andPlay) const {
    WithSystem(Live(), [&](Core& c) {
        // Set before the jump, because reaching the end clears the flag on a top-level tween. Set
        // afterwards, it would mark a finished or dead record as playing.
        if (andPlay) c.playing = true;
        // The caller's seconds leave out the delay: with a delay of 0.5, Goto(2) moves elapsed to
        // 2.5.
        tween_detail::Goto(c, c.delay + std::max(0.0f, seconds));
    });
}

float TweenHandle::Duration(bool includeLoops) const {
    const Core* c = Live();
    if (c == nullptr) return 0;
    if (!includeLoops) return static_cast<float>(c->duration);
    // An endless tween gives -1; 2 seconds with 3 loops gives 6. The delay is not included.
    return c->loops < 0 ? -1.0f : static_cast<float>(c->duration * c->loops);
}
float TweenHandle::Elapsed(bool includeLoops) const {
    const Core* c = Live();
    if (c == nullptr) return 0;
    const double t = std::max(0.0, c->elapsed - c->delay);
    if (includeLoops || c->duration <= 0) return static_cast<float>(t);
    // At the end of 3 loops of 2 seconds, fmod(6, 2) would read 0, so a complete tween reports the
    // full 2 instead. At 5 seconds it reads 1. Zero durations have returned above, before fmod
    // could divide by them.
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

} // namespace engine
