/*
 * Hands out ids for GPU resources and tells the registered listeners when one is released, with
 * one mutex guarding the list and the calls made from it.
 */
#include "engine/render/GpuResource.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

struct Listeners {
    std::mutex lock;
    std::vector<detail::GpuReleaseListener*> all;
};

// Never destroyed: the shared primitive meshes die at exit after any static here would.
Listeners& L() {
    static Listeners* listeners = new Listeners;
    return *listeners;
}

} // namespace

std::uint64_t GpuResourceId::Next() {
    // Relaxed order is enough, since only uniqueness matters. Counting starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void GpuResourceId::Release(std::uint64_t value) {
    Listeners& l = L();
    std::lock_guard<std::mutex> guard(l.lock);
    // Runs under the lock, so Released must not take it again.
    for (detail::GpuReleaseListener* c : l.all) c->Released(value);
}

namespace detail {

std::mutex& GpuReleaseListener::Lock() { return L().lock; }

void GpuReleaseListener::Listen() {
    std::lock_guard<std::mutex> guard(L().lock);
    L().all.push_back(this);
}

void GpuReleaseListener::StopListening() {
    std::lock_guard<std::mutex> guard(L().lock);
    auto& all = L().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

} // namespace detail
} // namespace engine
