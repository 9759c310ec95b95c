// Settings made through the chainable setup calls, and the making of new records.
#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlayback.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween_detail {

void SetEase(Core* c, Ease ease, float overshoot, float period) {
    if (c == nullptr) return;
    c->ease = ease;
    // Eased prefers the curve while this flag is set, so the latest of the two ease calls wins.
    c->useCurve = false;
    c->overshoot = overshoot;
    c->period = period;
}

void SetEaseCurve(Core* c, const AnimationCurve& curve) {
    if (c == nullptr) return;
    c->curve = curve;
    c->useCurve = true;
}

void SetLoops(Core* c, int loops, LoopType type) {
    if (c == nullptr || c->started) return;
    // Any negative count becomes -1, for endless, and 0 becomes 1.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    if (c->parent != nullptr && c->loops < 0) c->loops = 1; // a nested tween cannot play forever
    c->loopType = type;
}

void SetDelay(Core* c, float delay) {
    // Elapsed includes the delay, so changing it after the start would shift the playhead: at 3
    // seconds elapsed, going from a delay of 1 to 2 would jump from 2 seconds in back to 1.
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
    // The handle is kept beside the pointer so that TargetAlive can notice a destroyed target
    // without touching it.
    c->targetHandle = target != nullptr ? target->GetHandle() : Handle{};
}

Core* NewTweener(const Ops* ops, Identity* target, float duration) {
    Core* c = TweenSystem::Current().Create(Kind::Tweener);
    c->ops = ops;
    c->duration = std::max(0.0f, duration);
    SetTarget(c, target);
    return c;
}

Core* NewSequenceCore() { return TweenSystem::Current().Create(Kind::Sequence); }

void StartFromNow(Core* c) {
    // Makes Goto skip startup, so start and end must already be filled in. The start value is then
    // shown at once, even during a delay.
    c->valuesReady = true;
    TweenSystem::Busy busy(*c->system);
    if (TargetAlive(*c)) c->ops->apply(*c, Eased(*c, 0.0), 0);
}

bool IsStarted(const Core* c) { return c->started; }

} // namespace engine::tween_detail
