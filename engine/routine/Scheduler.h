#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Runs the world's timed routines at the points of the frame they wait for.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    void RunFixedStep();
    void RunUpdate();
    void RunEndOfFrame();
    void Clear();

private:
    void Resume(RoutineState& s);
    void ResumeWaiting(WaitKind kind);
    bool OwnerGone(const RoutineState& s) const;
    void Collect();
    // A walk over states_: compaction waits for the outermost one to end.
    struct Pass {
        RoutineScheduler& scheduler;
        explicit Pass(RoutineScheduler& s) : scheduler(s) { ++scheduler.depth_; }
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    std::vector<std::unique_ptr<RoutineState>> states_;
    std::uint64_t nextId_ = 1;
    int fixedSteps_ = 0;
    int depth_ = 0;
};

} // namespace engine
