#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Identity.h"
#include "engine/core/SlotList.h"

namespace engine {

// An ordered multicast callback. A handler is identified by its owner and its
// member function (or by a free function), so removing then adding it leaves it
// subscribed exactly once. Raising is safe while handlers add or remove handlers,
// by the list rule of engine/core/SlotList.h: a handler added during a raise first
// runs on the next raise; one removed during a raise is not called after its
// removal. A handler whose owner has been destroyed is skipped and dropped, never
// called on a dead object.
template <class... Args>
class Hook {
public:
    Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Key key = MakeKey(owner, method);
        if (Find(key)) return;
        entries_.Add(Entry{key, OwnerHandle(owner),
                           [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); }});
    }

    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        RemoveKey(MakeKey(owner, method));
    }

    template <class T>
    bool Contains(T* owner, void (T::*method)(Args...)) const {
        return Find(MakeKey(owner, method));
    }

    void Add(void (*function)(Args...)) {
        Key key = MakeKey(function);
        if (Find(key)) return;
        entries_.Add(Entry{key, Handle{}, [function](Args... args) { function(std::forward<Args>(args)...); }});
    }
    void Remove(void (*function)(Args...)) { RemoveKey(MakeKey(function)); }

    // A callable with an explicit owner and a tag that stands for its identity: the
    // same (owner, tag) pair subscribes once. When owner is an Identity the handler
    // dies with it.
    template <class Owner, class F>
    void AddFn(Owner* owner, int tag, F&& fn) {
        Key key = MakeTagKey(owner, tag);
        if (Find(key)) return;
        entries_.Add(Entry{key, OwnerHandle(owner), std::function<void(Args...)>(std::forward<F>(fn))});
    }
    template <class Owner>
    void RemoveFn(Owner* owner, int tag) {
        RemoveKey(MakeTagKey(owner, tag));
    }

    void Raise(Args... args) {
        if (entries_.Empty()) return;
        bool ownerGone = false;
        entries_.ForEach([&](Entry& e) {
            if (e.hasOwner && !IsAlive(e.owner)) {
                ownerGone = true;
                return;
            }
            e.fn(args...);
        });
        if (ownerGone) DropDeadOwners();
    }

    std::size_t Count() const {
        return entries_.CountIf([](const Entry& e) { return !e.hasOwner || IsAlive(e.owner); });
    }
    void Clear() { entries_.Clear(); }

private:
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

    bool Find(const Key& key) const {
        return entries_.ContainsIf([&](const Entry& e) { return e.key == key; });
    }
    void RemoveKey(const Key& key) {
        entries_.RemoveIf([&](const Entry& e) { return e.key == key; });
    }
    void DropDeadOwners() {
        entries_.RemoveIf([](const Entry& e) { return e.hasOwner && !IsAlive(e.owner); });
    }

    SlotList<Entry> entries_;
};

} // namespace engine
