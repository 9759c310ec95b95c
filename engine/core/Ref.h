#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Identity.h"

namespace engine {

class RefBase;

// While an object hierarchy is being copied, every Ref that gets copied reports
// itself here, so the copier can point references into the copied hierarchy at
// the copies once they all exist. Component copy constructors must therefore be
// member-wise (the default), so that no temporary Ref is reported.
struct RefCopyLog {
    std::vector<RefBase*> copied;
};
RefCopyLog*& ActiveRefCopyLog();

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Identity* target) { Assign(target); }
    RefBase(const RefBase& other) : target_(other.target_), handle_(other.handle_) { NoteCopy(); }
    RefBase& operator=(const RefBase& other) {
        target_ = other.target_;
        handle_ = other.handle_;
        NoteCopy();
        return *this;
    }

    // The target, or nullptr once it has been destroyed.
    Identity* Raw() const { return target_ != nullptr && Resolve(handle_) == target_ ? target_ : nullptr; }
    // The target as last assigned, alive or not (for remapping only).
    Identity* Stored() const { return target_; }
    void Assign(Identity* target) {
        target_ = target;
        handle_ = target != nullptr ? target->GetHandle() : Handle{};
    }

private:
    void NoteCopy() {
        if (RefCopyLog* log = ActiveRefCopyLog(); log != nullptr && target_ != nullptr) log->copied.push_back(this);
    }

    Identity* target_ = nullptr;
    Handle handle_{};
};

// A non-owning reference to a scene object, component or asset. It reads as empty
// once the target has been destroyed, however the target went away.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(ToIdentity(target)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const { return FromIdentity(Raw()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Raw() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    void Reset() { Assign(nullptr); }

private:
    static Identity* ToIdentity(T* p) {
        if (p == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Identity, T>) return static_cast<Identity*>(p);
        else return dynamic_cast<Identity*>(p);
    }
    static T* FromIdentity(Identity* p) {
        if (p == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Identity, T>) return static_cast<T*>(p);
        else return dynamic_cast<T*>(p);
    }
};

} // namespace engine
