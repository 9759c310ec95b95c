#include "engine/services/MainThreadDispatcher.h"

#include <mutex>
#include <vector>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct Pending {
    std::function<void()> fn;
    int postedFrame = 0;
    double dueTime = 0; // unscaled time
};

struct Queue {
    std::mutex mutex;
    std::vector<Pending> items;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

} // namespace

void MainThreadDispatcher::Post(std::function<void()> fn) { PostDelayed(0, std::move(fn)); }

void MainThreadDispatcher::PostDelayed(double seconds, std::function<void()> fn) {
    if (!fn) return;
    Queue& q = TheQueue();
    // Time is read under the lock only as plain values; a worker thread may post while
    // the main thread advances the frame, and a frame early or late makes no difference.
    const int frame = Time::FrameCount();
    const double due = Time::UnscaledTimeExact() + (seconds > 0 ? seconds : 0);
    std::lock_guard lock(q.mutex);
    q.items.push_back(Pending{std::move(fn), frame, due});
}

void MainThreadDispatcher::RunPending() {
    Queue& q = TheQueue();
    const int frame = Time::FrameCount();
    const double now = Time::UnscaledTimeExact();
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(q.mutex);
        for (auto it = q.items.begin(); it != q.items.end();) {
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
