#include "engine/services/MainThreadDispatcher.h"

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct Pending {
    std::function<void()> fn;
    double delay = 0;
    // Set when the post is stamped with the main thread's clock: at once for a post
    // made on the main thread, at the first drain that sees it for any other.
    bool stamped = false;
    int postedFrame = 0;
    double dueTime = 0; // unscaled time
};

struct Queue {
    std::mutex mutex;
    std::vector<Pending> items;
    // The thread that drains; only it may read the game clock.
    std::optional<std::thread::id> mainThread;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

double NonNegative(double seconds) { return seconds > 0 ? seconds : 0; } // NaN too

} // namespace

void MainThreadDispatcher::Post(std::function<void()> fn) { PostDelayed(0, std::move(fn)); }

void MainThreadDispatcher::PostDelayed(double seconds, std::function<void()> fn) {
    if (!fn) return;
    Queue& q = TheQueue();
    Pending p{std::move(fn), NonNegative(seconds)};
    std::lock_guard lock(q.mutex);
    // The game clock is plain data that the main thread writes while it steps, so a
    // worker never reads it: its post is stamped by the drain that first sees it, and
    // its delay counts from there.
    if (q.mainThread == std::this_thread::get_id()) {
        p.stamped = true;
        p.postedFrame = Time::FrameCount();
        p.dueTime = Time::UnscaledTimeExact() + p.delay;
    }
    q.items.push_back(std::move(p));
}

void MainThreadDispatcher::AdoptCallingThread() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.mainThread = std::this_thread::get_id();
}

void MainThreadDispatcher::RunPending() {
    Queue& q = TheQueue();
    const int frame = Time::FrameCount();
    const double now = Time::UnscaledTimeExact();
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(q.mutex);
        q.mainThread = std::this_thread::get_id();
        for (auto it = q.items.begin(); it != q.items.end();) {
            if (!it->stamped) {
                // A worker's post: nothing of this frame started it, so it may run now.
                it->stamped = true;
                it->postedFrame = frame - 1;
                it->dueTime = now + it->delay;
            }
            if (it->postedFrame < frame && it->dueTime <= now + 1e-9) {
                due.push_back(std::move(it->fn));
                it = q.items.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Run outside the lock: a callback may post again.
    for (auto& fn : due) fn();
}

std::size_t MainThreadDispatcher::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThreadDispatcher::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.clear();
}

} // namespace engine
