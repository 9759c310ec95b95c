/*
 * Steps one world's top-level tweens and gives killed records back to the shared pool. Each phase
 * goes through Run, which walks the running list and moves matching tweens on with Goto. A killed
 * record leaves in two stages: Compact drops it from the running list and clears listed, then
 * Recycle returns it. ForEachRunning therefore ends its Walk before its Busy scope.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenPlayback.h"
#include "engine/tween/TweenPool.h"

namespace engine {

using tween_detail::Core;
using tween_detail::Kind;

TweenSystem::TweenSystem() {
    const tween_detail::Pool& pool = tween_detail::ThePool();
    Reserve(std::max<std::size_t>(64, pool.tweenerCapacity + pool.sequenceCapacity));
}

TweenSystem::~TweenSystem() {
    // The world is going away: its tweens end silently, like the objects they animate.
    for (auto& owned : tween_detail::ThePool().all) {
        Core& c = *owned;
        if (c.system != this) continue;
        // Such a record is already back in the pool and must not be returned twice.
        const bool wasFree = !c.alive && !c.inGraveyard;
        if (wasFree) continue;
        if (c.alive) ++c.generation;
        tween_detail::ReturnRecord(c);
    }
}

TweenSystem& TweenSystem::Current() { return World::Get().GetSystem<TweenSystem>(); }

TweenSystem* TweenSystem::Existing() {
    World* w = World::Current();
    return w != nullptr ? w->FindSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Reserve(std::size_t count) {
    running_.reserve(count);
    graveyard_.reserve(count);
}

TweenSystem::Busy::~Busy() {
    if (--system.depth_ == 0) system.Recycle();
}

Core* TweenSystem::Create(Kind kind) {
    Core* c = tween_detail::TakeRecord(kind);
    c->system = this;
    c->alive = true;
    c->kind = kind;
    Track(c);
    return c;
}

void TweenSystem::Track(Core* c) {
    // Stamped even when already listed, so a tween let go by its sequence during a walk waits for
    // the next one.
    c->joined = ++joins_;
    // A second entry would step the tween twice per frame.
    if (c->listed) return;
    c->listed = true;
    running_.push_back(c);
}

void TweenSystem::Bury(Core* c) {
    if (c->inGraveyard) return;
    c->inGraveyard = true;
    graveyard_.push_back(c);
    if (depth_ == 0) Recycle();
}

void TweenSystem::Compact() {
    std::size_t out = 0;
    for (Core* c : running_) {
        if (c->alive && c->parent == nullptr && c->system == this) running_[out++] = c;
        else c->listed = false;
    }
    running_.resize(out);
}

void TweenSystem::Recycle() {
    std::size_t out = 0;
    for (Core* c : graveyard_) {
        if (c->listed) {
            graveyard_[out++] = c; // still in the running list until the next compaction
            continue;
        }
        tween_detail::ReturnRecord(*c);
    }
    graveyard_.resize(out);
}

void TweenSystem::Run(UpdateType type) {
    ForEachRunning([type](Core& c) {
        if (!c.playing || c.updateType != type) return;
        double dt;
        if (type == UpdateType::Fixed) dt = Time::FixedDeltaTime();
        else dt = c.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // With elapsed 1.0, dt 0.02 and timeScale 2, the tween goes to 1.04.
        tween_detail::Goto(c, c.elapsed + dt * c.timeScale);
    });
}

void TweenSystem::FixedStep() { Run(UpdateType::Fixed); }
void TweenSystem::Update() { Run(UpdateType::Normal); }
void TweenSystem::LateUpdate() { Run(UpdateType::Late); }

} // namespace engine
