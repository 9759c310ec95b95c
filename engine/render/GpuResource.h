#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The key a backend files a mesh's or a texture's GPU copy under. Addresses get
// reused: a new mesh built where a freed one lived would find the old buffers and
// draw the old shape. An id is never handed out twice in a process, and it tells
// every GPU cache when its owner goes so the GPU copy goes with it.
//
// Copying data gives the copy its own id; assigning or moving data into an owner
// gives the owner a fresh id (its old GPU copy is released), because its old upload
// no longer matches what it holds.
class GpuResourceId {
public:
    GpuResourceId() : value_(Next()) {}
    GpuResourceId(const GpuResourceId&) : value_(Next()) {}
    GpuResourceId(GpuResourceId&& other) noexcept : value_(Next()) { other.Renew(); }
    GpuResourceId& operator=(const GpuResourceId&) {
        Renew();
        return *this;
    }
    GpuResourceId& operator=(GpuResourceId&& other) noexcept {
        Renew();
        other.Renew();
        return *this;
    }
    ~GpuResourceId() { Release(value_); }

    std::uint64_t Value() const { return value_; }

private:
    void Renew() {
        Release(value_);
        value_ = Next();
    }
    static std::uint64_t Next();
    static void Release(std::uint64_t value);

    std::uint64_t value_;
};

// What a backend keeps for each mesh or texture it has uploaded, keyed by
// GpuResourceId. Owners may die on any thread at any time; their entries are freed
// by Collect, which the backend calls where its context is current.
template <class Entry>
class GpuCache;

namespace detail {
// Every live cache hears of every released id.
class GpuReleaseListener {
public:
    virtual void Released(std::uint64_t id) = 0;

protected:
    ~GpuReleaseListener() = default;
    void Listen();
    void StopListening();
    static std::mutex& Lock();
};
} // namespace detail

template <class Entry>
class GpuCache : detail::GpuReleaseListener {
public:
    GpuCache() { Listen(); }
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    // Entries still held are forgotten, not freed: Clear them while the context lives.
    ~GpuCache() { StopListening(); }

    // The entry for id, created empty on first use.
    Entry& operator[](const GpuResourceId& id) { return entries_[id.Value()]; }
    std::size_t Size() const { return entries_.size(); }

    // Frees the entries whose owners have gone since the last call.
    template <class Free>
    void Collect(Free&& free) {
        {
            std::lock_guard<std::mutex> lock(Lock());
            if (released_.empty()) return;
            std::swap(released_, collecting_);
        }
        for (const std::uint64_t id : collecting_) {
            auto it = entries_.find(id);
            if (it == entries_.end()) continue;
            free(it->second);
            entries_.erase(it);
        }
        collecting_.clear();
    }
    // Frees every entry (the backend is going away).
    template <class Free>
    void Clear(Free&& free) {
        for (auto& [id, entry] : entries_) free(entry);
        entries_.clear();
    }

private:
    void Released(std::uint64_t id) override { released_.push_back(id); } // under Lock()

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint64_t> released_;
    std::vector<std::uint64_t> collecting_;
};

} // namespace engine
