/*
 * Hands out tween records and takes them back, with one free list for tweeners and one for
 * sequences. TakeRecord prefers a free record and allocates when there is none; ReturnRecord wipes
 * a record and puts it back on the list of its kind. FillPool makes records ahead of time, so that
 * play can run without allocating them. All of them work on the one Pool behind ThePool, which
 * owns the records while the free lists only point to them.
 */
#include "engine/tween/TweenPool.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::tween_detail {

namespace {

// Sequences in the game hold a handful of steps; reserving them up front keeps
// building one from allocating.
constexpr std::size_t kSequenceItemReserve = 8;

// The new record is on no free list: the caller either hands it out or pushes it. Each record is
// its own heap object, so its address holds while `all` grows.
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

// Leaves `generation` alone on purpose: MarkDead has raised it, and setting it back to 1 could
// make an old handle match the next tween in this record. `kind` stays too, as it decides the free
// list. The old curve may remain because it is read only while useCurve is set.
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
    c.onStart.Reset();
    c.onUpdate.Reset();
    c.onStepComplete.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();
    c.ops = nullptr;
    c.getter.Reset();
    c.setter.Reset();
    c.path.clear();
    // clear() keeps the storage, so a reused sequence can add steps without allocating.
    c.items.clear();
    c.seqPos = -1;
    c.lastAt = 0;
}

} // namespace

Pool& ThePool() {
    static Pool pool;
    return pool;
}

Core* TakeRecord(Kind kind) {
    Pool& pool = ThePool();
    std::vector<Core*>& free = pool.FreeList(kind);
    if (!free.empty()) {
        Core* c = free.back();
        free.pop_back();
        return c;
    }
    const std::size_t made = kind == Kind::Sequence ? pool.sequences : pool.tweeners;
    const std::size_t capacity = kind == Kind::Sequence ? pool.sequenceCapacity : pool.tweenerCapacity;
    // A capacity of 0 means none was asked for and never warns. With 200 asked for, 200 made and
    // none free, the next request warns. The flag is shared by both kinds.
    if (capacity > 0 && made >= capacity && !pool.warned) {
        pool.warned = true;
        Log::Warning(std::string("Tween capacity exceeded: more than ") + std::to_string(capacity) +
                     (kind == Kind::Sequence ? " sequences" : " tweens") + " at once; the pool grows");
    }
    return Allocate(kind);
}

void ReturnRecord(Core& c) {
    const Kind kind = c.kind;
    ResetCore(c);
    ThePool().FreeList(kind).push_back(&c);
}

void FillPool(std::size_t tweeners, std::size_t sequences) {
    Pool& pool = ThePool();
    // With 50 tweeners made, asking for 200 adds 150. Asking for fewer than exist frees nothing
    // and only moves the point where the warning starts.
    pool.tweenerCapacity = tweeners;
    pool.sequenceCapacity = sequences;
    while (pool.tweeners < pool.tweenerCapacity) pool.freeTweeners.push_back(Allocate(Kind::Tweener));
    while (pool.sequences < pool.sequenceCapacity) pool.freeSequences.push_back(Allocate(Kind::Sequence));
    // Returning every record at once must not grow the free lists.
    pool.freeTweeners.reserve(pool.tweeners);
    pool.freeSequences.reserve(pool.sequences);
}

} // namespace engine::tween_detail
