#pragma once
// Moving tweens and sequences along their timelines, and ending them. Every public
// entry point holds a TweenSystem::Busy around these, so a record killed on the way
// is not reused while a callback may still be on the stack.
#include <algorithm>

#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

inline bool TargetAlive(const Core& c) { return c.target == nullptr || Resolve(c.targetHandle) == c.target; }

inline bool ChildValid(const Item& item) {
    return item.tween != nullptr && item.tween->alive && item.tween->generation == item.generation;
}

inline double ItemLength(const Core& child) { return child.delay + child.duration * std::max(1, child.loops); }

float Eased(const Core& c, double progress);

// To `e` seconds after the tween began (its delay included), running the callbacks
// it passes. False when the tween died or was moved elsewhere by one of them.
bool Goto(Core& c, double e);
// Back to the start of the first loop, values included.
void Rewind(Core& c);
// To the end of the last loop (of this loop for an endless one), callbacks on the way.
void Complete(Core& c);
// complete: jump to the end first. Then dead, with OnKill.
void KillCore(Core& c, bool complete);
// Dead at once. notify: send OnKill. detachStarted: a killed sequence lets its
// running tweens go on by themselves.
void MarkDead(Core& c, bool notify, bool detachStarted);

} // namespace engine::tween_detail
