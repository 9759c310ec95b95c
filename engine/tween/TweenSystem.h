#pragma once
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
    void Track(tween_detail::Core* c);   // back into the running list (a detached tween)
    void Bury(tween_detail::Core* c);    // killed: recycled once nothing can be using it
    void Reserve(std::size_t count);

    // While > 0 a callback may be on the stack: records are not recycled.
    struct Busy {
        explicit Busy(TweenSystem& s) : system(s) { ++system.depth_; }
        ~Busy();
        TweenSystem& system;
    };

    const std::vector<tween_detail::Core*>& Running() const { return running_; }

private:
    void Run(UpdateType type);
    void Compact();
    void Recycle();

    std::vector<tween_detail::Core*> running_;
    std::vector<tween_detail::Core*> graveyard_;
    int depth_ = 0;
};

} // namespace engine
