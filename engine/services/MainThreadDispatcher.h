#pragma once
#include <functional>

#include "engine/core/World.h"

namespace engine {

// Runs callbacks on the main thread on a later frame. Any thread may post; the
// callbacks run, in posting order, in the Update phase of the first frame after
// the one they were posted in (or once their delay has passed), so a service never
// calls the game back from inside the call that started it.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> fn);
    // Runs once `seconds` of unscaled game time have passed. Posted on the main
    // thread, the delay counts from the call; posted on any other thread, it counts
    // from the first drain that sees the post, so no worker ever reads the game clock.
    static void PostDelayed(double seconds, std::function<void()> fn);

    // Runs everything that is due. The dispatch system calls it every frame; the
    // thread that calls it is the main thread from then on.
    static void RunPending();
    // Makes the calling thread the main thread before the first drain.
    static void AdoptCallingThread();
    static std::size_t PendingCount();
    // Drops everything queued (tests, shutdown).
    static void Clear();
};

// The world system that drains the dispatcher every frame. Boot creates it; posting
// services make sure it exists when they are started on the main thread.
class MainThreadDispatchSystem : public WorldSystem {
public:
    MainThreadDispatchSystem() { MainThreadDispatcher::AdoptCallingThread(); }
    int Order() const override { return -50; }
    void Update() override { MainThreadDispatcher::RunPending(); }
};

} // namespace engine
