#pragma once
#include <functional>

#include "engine/core/World.h"

namespace engine {

// Runs callbacks on the main thread on a later frame. Any thread may post; the
// callbacks run, in posting order, in the Update phase of the first frame after
// the one they were posted in (or once their real-time delay has passed), so a
// service never calls the game back from inside the call that started it.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> fn);
    // Runs once `seconds` of unscaled (real) game time have passed.
    static void PostDelayed(double seconds, std::function<void()> fn);

    // Runs everything that is due. The dispatch system calls it every frame.
    static void RunPending();
    static std::size_t PendingCount();
    // Drops everything queued (tests, shutdown).
    static void Clear();
};

// The world system that drains the dispatcher every frame. Boot creates it; posting
// services make sure it exists when they are started on the main thread.
class MainThreadDispatchSystem : public WorldSystem {
public:
    int Order() const override { return -50; }
    void Update() override { MainThreadDispatcher::RunPending(); }
};

} // namespace engine
