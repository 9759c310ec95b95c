#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Runs the tweens of one world: normal ones in Update (Order 200, after the
// components and routines), late ones in LateUpdate, physics-step ones in every
// FixedStep. Created on first use through World::GetSystem. The tween records
// themselves live in one process-wide pool, so a handle that outlives its world
// still reads as inactive instead of dangling.
class TweenSystem final : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The current world's system, created on first use; or nullptr when there is none yet.
    static TweenSystem& Current();
    static TweenSystem* Existing();

    int Order() const override { return 200; }
    void FixedStep() override;
    void Update() override;
    void LateUpdate() override;

    tween_detail::Core* Create(tween_detail::Kind kind);
    // Joins the running list as a top-level tween (new, or let go by its sequence).
    void Track(tween_detail::Core* c);
    void Bury(tween_detail::Core* c);    // killed: recycled once nothing can be using it
    void Reserve(std::size_t count);

    // While > 0 a callback may be on the stack: records are not recycled.
    struct Busy {
        explicit Busy(TweenSystem& s) : system(s) { ++system.depth_; }
        ~Busy();
        TweenSystem& system;
    };

    // Calls fn(Core&) for every live top-level tween that was in the running list when
    // the walk began, in order. fn may create, kill, complete or restart any tween
    // (the list rule of engine/core/SlotList.h): killed ones are skipped for the rest
    // of the walk, ones that join during it are first visited by the next walk, and
    // the list is compacted only once the outermost walk has ended.
    template <class Fn>
    void ForEachRunning(Fn&& fn) {
        Busy busy(*this);
        Walk walk(*this);
        const std::uint64_t joinedBefore = joins_;
        const std::size_t count = running_.size(); // by index: the list may grow meanwhile
        for (std::size_t i = 0; i < count; ++i) {
            tween_detail::Core* c = running_[i];
            if (c->alive && c->parent == nullptr && c->joined <= joinedBefore) fn(*c);
        }
    }

    // Read-only: nothing called from here may change the list.
    const std::vector<tween_detail::Core*>& Running() const { return running_; }

private:
    struct Walk {
        explicit Walk(TweenSystem& s) : system(s) { ++system.walking_; }
        ~Walk() {
            if (--system.walking_ == 0) system.Compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        TweenSystem& system;
    };

    void Run(UpdateType type);
    void Compact();
    void Recycle();

    std::vector<tween_detail::Core*> running_;
    std::vector<tween_detail::Core*> graveyard_;
    std::uint64_t joins_ = 0;
    int depth_ = 0;   // Busy scopes
    int walking_ = 0; // walks of running_
};

} // namespace engine
