#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Identity.h"

namespace engine {

// An ordered multicast callback. A handler is identified by its owner and its
// member function (or by a free function), so removing then adding it leaves it
// subscribed exactly once. Raising is safe while handlers add or remove handlers:
// a handler added during a raise first runs on the next raise; one removed during
// a raise is not called after its removal. A handler whose owner has been destroyed
// is skipped and dropped, never called on a dead object.
template <class... Args>
class Hook {
public:
    Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Key key = MakeKey(owner, method);
        if (Find(key) != npos) return;
        Entry e{key, OwnerHandle(owner), [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); }};
        entries_.push_back(std::move(e));
    }

    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        RemoveAt(Find(MakeKey(owner, method)));
    }

    template <class T>
    bool Contains(T* owner, void (T::*method)(Args...)) const {
        return Find(MakeKey(owner, method)) != npos;
    }

    void Add(void (*function)(Args...)) {
        Key key = MakeKey(function);
        if (Find(key) != npos) return;
        entries_.push_back(Entry{key, Handle{}, [function](Args... args) { function(std::forward<Args>(args)...); }});
    }
    void Remove(void (*function)(Args...)) { RemoveAt(Find(MakeKey(function))); }

    // A callable with an explicit owner and a tag that stands for its identity: the
    // same (owner, tag) pair subscribes once. When owner is an Identity the handler
    // dies with it.
    template <class Owner, class F>
    void AddFn(Owner* owner, int tag, F&& fn) {
        Key key = MakeTagKey(owner, tag);
        if (Find(key) != npos) return;
        entries_.push_back(Entry{key, OwnerHandle(owner), std::function<void(Args...)>(std::forward<F>(fn))});
    }
    template <class Owner>
    void RemoveFn(Owner* owner, int tag) {
        RemoveAt(Find(MakeTagKey(owner, tag)));
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        // A handler that throws must not leave the hook believing it is still raising.
        struct RaiseScope {
            Hook* hook;
            explicit RaiseScope(Hook* h) : hook(h) { ++hook->raising_; }
            ~RaiseScope() {
                if (--hook->raising_ == 0) hook->Compact();
            }
        } scope(this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            if (entries_[i].hasOwner && !IsAlive(entries_[i].owner)) {
                entries_[i].removed = true;
                continue;
            }
            // A deque never moves its elements on push_back, so the handler may subscribe others.
            entries_[i].fn(args...);
        }
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : entries_)
            if (!e.removed && (!e.hasOwner || IsAlive(e.owner))) ++n;
        return n;
    }
    void Clear() {
        for (Entry& e : entries_) e.removed = true;
        if (raising_ == 0) entries_.clear();
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    struct Key {
        const void* owner = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> fn{};
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Handle owner;
        std::function<void(Args...)> fn;
        bool hasOwner = false;
        bool removed = false;
        Entry(Key k, Handle h, std::function<void(Args...)> f)
            : key(k), owner(h), fn(std::move(f)), hasOwner(h.index != 0) {}
    };

    template <class T, class M>
    static Key MakeKey(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::fn), "member function pointer too large");
        Key k;
        k.owner = static_cast<const void*>(owner);
        std::memcpy(k.fn.data(), &method, sizeof(M));
        return k;
    }
    static Key MakeKey(void (*function)(Args...)) {
        Key k;
        std::memcpy(k.fn.data(), &function, sizeof(function));
        return k;
    }
    template <class Owner>
    static Key MakeTagKey(Owner* owner, int tag) {
        Key k;
        k.owner = static_cast<const void*>(owner);
        k.fn[0] = 0xA5; // never the bytes of a real function pointer's first word on its own
        std::memcpy(k.fn.data() + sizeof(void*), &tag, sizeof(tag));
        return k;
    }
    template <class T>
    static Handle OwnerHandle(T* owner) {
        if constexpr (std::is_base_of_v<Identity, T>) {
            return owner != nullptr ? static_cast<const Identity*>(owner)->GetHandle() : Handle{};
        } else {
            return Handle{};
        }
    }

    std::size_t Find(const Key& key) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].removed && entries_[i].key == key) return i;
        return npos;
    }
    void RemoveAt(std::size_t i) {
        if (i == npos) return;
        if (raising_ > 0) entries_[i].removed = true;
        else entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    std::deque<Entry> entries_;
    int raising_ = 0;
};

} // namespace engine
