#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Identity.h"

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Until, While };

// What a suspended routine is waiting for, and on whose behalf it runs.
struct RoutineState {
    std::uint64_t id = 0;
    Handle owner{};
    std::coroutine_handle<> top{};
    std::coroutine_handle<> leaf{};
    WaitKind wait = WaitKind::None;
    double until = 0;  // target game or real time
    int frame = 0;     // frame at which the wait began
    std::function<bool()> predicate;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// A timed routine: a C++20 coroutine started on a component with
// Component::StartRoutine and ended when it returns, when it is stopped or when
// its component is destroyed or its object deactivated. A routine may co_await
// another routine, which then runs to its end inside the caller.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation{};

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    if (p.state != nullptr) p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state != nullptr) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    handle_type Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the caller's routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        promise_type& child = handle_.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        if (child.state != nullptr) child.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    handle_type handle_{};
};

// Identifies a started routine so it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
RoutineState* StateOf(std::coroutine_handle<Routine::promise_type> h);
void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until, std::function<bool()> predicate);
double NowGame();
double NowReal();
} // namespace detail

// co_await NextFrame(): resume on the next frame's update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// co_await Seconds(s): wait s seconds of game time (stalls while the time scale is 0).
struct Seconds {
    float seconds = 0;
    constexpr explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::GameSeconds, detail::NowGame() + seconds, {});
    }
    void await_resume() const noexcept {}
};

// co_await RealSeconds(s): wait s seconds of real time, whatever the time scale.
struct RealSeconds {
    float seconds = 0;
    constexpr explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::RealSeconds, detail::NowReal() + seconds, {});
    }
    void await_resume() const noexcept {}
};

// co_await EndOfFrame(): resume after this frame has been rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::EndOfFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// co_await NextFixedStep(): resume in the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::FixedStep, 0, {});
    }
    void await_resume() const noexcept {}
};

// co_await Until(pred): resume on the first frame update at which pred() is true.
// Checked at once: a condition that already holds does not cost a frame.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

// co_await While(pred): resume on the first frame update at which pred() is false.
struct While {
    std::function<bool()> predicate;
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Suspend(h, WaitKind::While, 0, predicate);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
