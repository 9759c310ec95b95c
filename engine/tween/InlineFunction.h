#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

// A callable kept inside the object when it fits (the usual [this] or [this, i]
// lambdas do), so that pooled tweens can be handed new callbacks without touching
// the heap. Larger callables fall back to one allocation when they are assigned,
// never when they are called. Movable (sequences keep theirs in a vector), not
// copyable: tweens own their callbacks.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    ~InlineFunction() { Reset(); }

    template <class F>
    void Assign(F&& f) {
        using Fn = std::decay_t<F>;
        Reset();
        // An empty std::function or a null function pointer stays empty.
        if constexpr (requires { static_cast<bool>(f); }) {
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            invoke_ = [](void* p, Args... args) -> R {
                return (*static_cast<Fn*>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
            relocate_ = [](void* dst, void* src) {
                ::new (dst) Fn(std::move(*static_cast<Fn*>(src)));
                static_cast<Fn*>(src)->~Fn();
            };
        } else {
            Fn* heap = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(buffer_)) Fn*(heap);
            invoke_ = [](void* p, Args... args) -> R {
                return (**static_cast<Fn**>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { delete *static_cast<Fn**>(p); };
            relocate_ = [](void* dst, void* src) { ::new (dst) Fn*(*static_cast<Fn**>(src)); };
        }
    }

    void Reset() {
        if (destroy_ != nullptr) destroy_(buffer_);
        invoke_ = nullptr;
        destroy_ = nullptr;
        relocate_ = nullptr;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) { return invoke_(buffer_, std::forward<Args>(args)...); }

private:
    void TakeFrom(InlineFunction& other) {
        if (other.invoke_ == nullptr) return;
        other.relocate_(buffer_, other.buffer_);
        invoke_ = other.invoke_;
        destroy_ = other.destroy_;
        relocate_ = other.relocate_;
        other.invoke_ = nullptr;
        other.destroy_ = nullptr;
        other.relocate_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*destroy_)(void*) = nullptr;
    void (*relocate_)(void* dst, void* src) = nullptr;
};

} // namespace engine
