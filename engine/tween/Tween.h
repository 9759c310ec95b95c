#pragma once
// Tweens, sequences and delayed calls.
//
// Everything that moves over time in the game goes through here: a tween drives one
// value from its current state to an end value through a getter/setter pair, with an
// easing, loops, a delay and callbacks; a sequence places tweens and callbacks at
// fixed times on its own timeline; a delayed call runs a callback after a wait.
//
//     using namespace engine;
//     Tweens::LocalMoveY(transform(), 3.0f, 2.0f)          // to local y = 3 in 2 s
//         .SetEase(Ease::InOutSine)
//         .SetLoops(-1, LoopType::Yoyo);                    // back and forth forever
//
//     Tween fade = Tweens::To(image, [img = image] { return img->color.a; },
//                             [img = image](float a) { img->color.a = a; }, 0.0f, 0.3f);
//     Tweens::To(this, &stunSpeed, 5.0f, 1.0f);             // a plain field of a component
//
//     Sequence s = Tweens::NewSequence();
//     s.Append(Tweens::Scale(t, 1.2f, 0.2f))                // 0.0 .. 0.2
//      .Insert(0.1f, RenderTweens::Fade(material, "_Color", 0, 0.5f))
//      .AppendInterval(0.5f)
//      .AppendCallback([this] { Done(); });                 // at 0.7 s
//
//     Tweens::DelayedCall(5.0f, [this] { ShowPanel(); });   // real time by default
//     Tweens::Kill(transform(), /*complete=*/true);          // every tween on it, jumped to the end
//
// Shortcuts for a module's own types live in that module: transforms here,
// materials in RenderTweens (engine/render), cameras and fog in CameraTweens
// (engine/camera), widgets in UITweens (engine/ui).
//
// Rules the game relies on:
// - The default easing is OutQuad. Shakes and punches default to Linear.
// - A tween starts reading its start value at its first update after the delay
//   (From tweens set their start value at once).
// - A tween with a target (an Identity: usually the component or asset it animates)
//   is killed silently, without callbacks, as soon as the target is destroyed; the
//   dead object is never touched. Shortcuts set the target themselves.
// - Normal tweens advance by the scaled frame time in the Update phase, after the
//   components' Update and the routines; SetUpdate(true) makes them follow real time
//   (they run at time scale 0); UpdateType::Fixed advances them by the fixed step
//   in every physics step.
// - Callbacks (of tweens, sequences and their steps) may create, kill, complete or
//   restart any tween or sequence, the running one included, and may destroy any
//   target. The system's walk follows the engine's list rule (engine/core/SlotList.h):
//   what is killed is skipped for the rest of the walk, what is created (or let go
//   by a killed sequence) is first moved by the next walk, every other tween moves
//   once. A callback that destroys its own tween's target ends that tween there,
//   silently: no later callback of it runs and nothing touches the dead object.
// - Killing a sequence drops its steps not yet reached; tweens that its earlier
//   steps started keep running on their own to their end. Complete() runs every
//   remaining step in order (callbacks included) before it returns. Kill(true)
//   completes first, then kills.
// - Sequence loops: Restart puts the nested tweens back to their start values (last
//   first) and runs every step again; Yoyo plays the timeline backwards every other
//   loop, running a callback each time the playhead crosses it; Incremental acts as
//   Restart for sequences. A nested tween cannot loop forever (it counts as once).
// - A finished tween is killed (auto-kill) unless SetAutoKill(false); handles of
//   killed tweens read as inactive and ignore every call.
// - Capacity: Tweens::SetCapacity(tweens, sequences) preallocates the pools; while
//   they suffice a frame's update does not allocate.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Identity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;

// A handle to a tween or a sequence. Cheap to copy; empty or stale handles are safe
// to use and do nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not killed (a finished tween with auto-kill off stays alive).
    bool IsActive() const { return Live() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;

    // complete: jump to the end first (running the remaining callbacks), then kill.
    void Kill(bool complete = false) const;
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // From the beginning; includeDelay: wait the delay again.
    void Restart(bool includeDelay = true) const;
    // To `seconds` after the start (delay excluded, loops included), callbacks on the way.
    void Goto(float seconds, bool andPlay = false) const;

    // One loop, or all of them (-1 for endless loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    void Reset() { core_ = nullptr; }
    bool operator==(const TweenHandle& other) const { return Live() == other.Live(); }

    // For the library and its extensions.
    tween_detail::Core* Live() const {
        return core_ != nullptr && core_->alive && core_->generation == generation_ ? core_ : nullptr;
    }
    explicit TweenHandle(tween_detail::Core* core) : core_(core), generation_(core ? core->generation : 0) {}

private:
    tween_detail::Core* core_ = nullptr;
    std::uint32_t generation_ = 0;
};

namespace tween_detail {
void SetEase(Core* c, Ease ease, float overshoot, float period);
void SetEaseCurve(Core* c, const AnimationCurve& curve);
void SetLoops(Core* c, int loops, LoopType type);
void SetDelay(Core* c, float delay);
void SetUpdate(Core* c, UpdateType type, bool ignoreTimeScale);
void SetTarget(Core* c, Identity* target);
// Used by the handle templates: a callback assigned to a live core.
template <class F>
void Assign(TweenCallback Core::*slot, Core* c, F&& f) {
    if (c != nullptr) (c->*slot).Assign(std::forward<F>(f));
}
} // namespace tween_detail

// Chainable settings shared by every handle type. They apply to a tween that has not
// started yet; SetEase and the callbacks may also change a running one.
template <class Self>
class TweenSetup : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultElasticPeriod) {
        tween_detail::SetEase(Live(), ease, overshootOrAmplitude, period);
        return Me();
    }
    Self& SetEase(const AnimationCurve& curve) {
        tween_detail::SetEaseCurve(Live(), curve);
        return Me();
    }
    // loops: how many times it plays (-1: forever; 0 counts as 1).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        tween_detail::SetLoops(Live(), loops, type);
        return Me();
    }
    Self& SetDelay(float seconds) {
        tween_detail::SetDelay(Live(), seconds);
        return Me();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        if (auto* c = Live()) c->relative = relative;
        return Me();
    }
    Self& SetUpdate(UpdateType type, bool ignoreTimeScale = false) {
        tween_detail::SetUpdate(Live(), type, ignoreTimeScale);
        return Me();
    }
    // true: real time, unaffected by the time scale (runs during a paused game).
    Self& SetUpdate(bool ignoreTimeScale) {
        if (auto* c = Live()) tween_detail::SetUpdate(c, c->updateType, ignoreTimeScale);
        return Me();
    }
    Self& SetTimeScale(float scale) {
        if (auto* c = Live()) c->timeScale = scale;
        return Me();
    }
    Self& SetAutoKill(bool autoKill) {
        if (auto* c = Live()) c->autoKill = autoKill;
        return Me();
    }
    // Kill-by-target key and liveness guard; nullptr: none.
    Self& SetTarget(Identity* target) {
        tween_detail::SetTarget(Live(), target);
        return Me();
    }
    // Once, at the first update after the delay.
    template <class F>
    Self& OnStart(F&& f) {
        tween_detail::Assign(&tween_detail::Core::onStart, Live(), std::forward<F>(f));
        return Me();
    }
    // After every update that moved it.
    template <class F>
    Self& OnUpdate(F&& f) {
        tween_detail::Assign(&tween_detail::Core::onUpdate, Live(), std::forward<F>(f));
        return Me();
    }
    // At the end of every loop.
    template <class F>
    Self& OnStepComplete(F&& f) {
        tween_detail::Assign(&tween_detail::Core::onStepComplete, Live(), std::forward<F>(f));
        return Me();
    }
    template <class F>
    Self& OnComplete(F&& f) {
        tween_detail::Assign(&tween_detail::Core::onComplete, Live(), std::forward<F>(f));
        return Me();
    }
    // When it is killed by any means except the death of its target.
    template <class F>
    Self& OnKill(F&& f) {
        tween_detail::Assign(&tween_detail::Core::onKill, Live(), std::forward<F>(f));
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// Any tween or sequence: what the game keeps in its "tween handle" fields.
class Tween : public TweenSetup<Tween> {
public:
    Tween() = default;
    Tween(const TweenHandle& h) : TweenSetup<Tween>(h.Live()) {}
};

namespace tween_detail {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, int> ||
                     std::same_as<T, std::int64_t> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

template <class T>
T ValueAt(const Core& c, float eased, int incrementalLoops) {
    const T& s = c.start.As<T>();
    if constexpr (std::same_as<T, glm::quat>) {
        return glm::slerp(s, c.end.As<T>(), eased);
    } else if constexpr (std::same_as<T, int>) {
        const double k = static_cast<double>(incrementalLoops) + eased;
        return s + static_cast<int>(std::lround(static_cast<double>(c.change.As<T>()) * k));
    } else if constexpr (std::same_as<T, std::int64_t>) {
        const double k = static_cast<double>(incrementalLoops) + eased;
        return s + static_cast<std::int64_t>(std::llround(static_cast<double>(c.change.As<T>()) * k));
    } else if constexpr (std::same_as<T, double>) {
        return s + c.change.As<T>() * (static_cast<double>(incrementalLoops) + eased);
    } else {
        return s + c.change.As<T>() * (static_cast<float>(incrementalLoops) + eased);
    }
}

template <class T>
void Resolve(Core& c, const T& current, const T& startValue, const T& endValue) {
    (void)current;
    c.start.As<T>() = startValue;
    c.end.As<T>() = endValue;
    if constexpr (!std::same_as<T, glm::quat>) c.change.As<T>() = endValue - startValue;
}

template <class T>
struct ValueOps {
    static void Startup(Core& c) {
        T current{};
        c.getter(&current);
        T endValue = c.input.As<T>();
        if (c.relative) {
            if constexpr (std::same_as<T, glm::quat>) endValue = current * endValue;
            else endValue = current + endValue;
        }
        Resolve<T>(c, current, current, endValue);
    }
    static void Apply(Core& c, float eased, int incrementalLoops) {
        const T v = ValueAt<T>(c, eased, incrementalLoops);
        c.setter(&v);
    }
    static constexpr Ops kOps{&Startup, &Apply};
};

// A new tweener in the current world's tween system, with its getter and setter.
Core* NewTweener(const Ops* ops, Identity* target, float duration);
Core* NewSequenceCore();
// Sets the start value now (From): the tween then goes to the end value read now.
void StartFromNow(Core* c);
bool IsStarted(const Core* c);

} // namespace tween_detail

// A tween of one value of type T.
template <class T>
class Tweener : public TweenSetup<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(tween_detail::Core* c) : TweenSetup<Tweener<T>>(c) {}

    // Starts at `from` (or current + from when relative) at once and goes to the
    // value the target has now.
    Tweener& From(const T& from, bool relative = false) {
        auto* c = this->Live();
        if (c == nullptr || tween_detail::IsStarted(c)) return *this;
        T current{};
        c->getter(&current);
        T startValue = from;
        if (relative) {
            if constexpr (std::same_as<T, glm::quat>) startValue = current * from;
            else startValue = current + from;
        }
        tween_detail::Resolve<T>(*c, current, startValue, current);
        tween_detail::StartFromNow(c);
        return *this;
    }
    // Starts at the end value given at creation and goes to the current value.
    Tweener& From() {
        auto* c = this->Live();
        if (c == nullptr || tween_detail::IsStarted(c)) return *this;
        T current{};
        c->getter(&current);
        T startValue = c->input.template As<T>();
        if (c->relative) {
            if constexpr (std::same_as<T, glm::quat>) startValue = current * startValue;
            else startValue = current + startValue;
        }
        tween_detail::Resolve<T>(*c, current, startValue, current);
        tween_detail::StartFromNow(c);
        return *this;
    }
    // Changes the end value of a tween that has not started.
    Tweener& ChangeEndValue(const T& endValue) {
        if (auto* c = this->Live(); c != nullptr && !tween_detail::IsStarted(c)) c->input.template As<T>() = endValue;
        return *this;
    }
};

// A timeline of tweens and callbacks. Items at the same time run in the order they
// were added. Items may only be added before the sequence first updates.
class Sequence : public TweenSetup<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(tween_detail::Core* c) : TweenSetup<Sequence>(c) {}

    // At the current end of the sequence.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the sequence, moving everything else later.
    Sequence& Prepend(const TweenHandle& tween);
    // At the same time as the last item added.
    Sequence& Join(const TweenHandle& tween);
    // At `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

    template <class F>
    Sequence& AppendCallback(F&& f) {
        if (auto* item = AddCallbackItem(-1.0)) item->callback.Assign(std::forward<F>(f));
        return *this;
    }
    template <class F>
    Sequence& InsertCallback(float seconds, F&& f) {
        if (auto* item = AddCallbackItem(std::max(0.0, static_cast<double>(seconds)))) item->callback.Assign(std::forward<F>(f));
        return *this;
    }
    template <class F>
    Sequence& JoinCallback(F&& f) {
        if (auto* item = AddCallbackItem(-2.0)) item->callback.Assign(std::forward<F>(f));
        return *this;
    }

private:
    // at: >= 0 a time; -1 the end; -2 the last item's time.
    tween_detail::Item* AddCallbackItem(double at);
};

// The tween system of the current world (created on first use) and the shortcuts.
class Tweens {
public:
    // --- Generic tweens -----------------------------------------------------------
    // getter: () -> T; setter: (T) -> void. T is the getter's value type.
    template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
        requires tween_detail::TweenValue<T> && std::invocable<S&, const T&>
    static Tweener<T> To(Identity* target, G&& getter, S&& setter, const std::type_identity_t<T>& endValue,
                         float duration) {
        tween_detail::Core* c = tween_detail::NewTweener(&tween_detail::ValueOps<T>::kOps, target, duration);
        c->getter.Assign([g = std::forward<G>(getter)](void* out) mutable { *static_cast<T*>(out) = g(); });
        c->setter.Assign([s = std::forward<S>(setter)](const void* in) mutable { s(*static_cast<const T*>(in)); });
        c->input.As<T>() = endValue;
        return Tweener<T>(c);
    }
    template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
        requires tween_detail::TweenValue<T> && std::invocable<S&, const T&>
    static Tweener<T> To(G&& getter, S&& setter, const std::type_identity_t<T>& endValue, float duration) {
        return To(nullptr, std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
    }
    // A plain field that lives as long as `owner` (usually the component holding it).
    template <tween_detail::TweenValue T>
    static Tweener<T> To(Identity* owner, T* field, const std::type_identity_t<T>& endValue, float duration) {
        return To(owner, [field] { return *field; }, [field](const T& v) { *field = v; }, endValue, duration);
    }

    // Waypoint offsets from the start value: a shake around it (random directions,
    // strength per axis, vibrato = oscillations per second, randomness in degrees
    // 0..180, fadeOut: shrinking to nothing) or a punch towards `direction` and back
    // (elasticity 0..1: how far it swings past the start). Both end at the start.
    template <class G, class S>
    static Tween Shake(Identity* target, G&& getter, S&& setter, float duration, const glm::vec3& strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
        tween_detail::Core* c = NewPathTween(target, duration);
        AssignVec3(c, std::forward<G>(getter), std::forward<S>(setter));
        BuildShake(c, duration, strength, vibrato, randomness, fadeOut);
        return Tween(TweenHandle(c));
    }
    template <class G, class S>
    static Tween Punch(Identity* target, G&& getter, S&& setter, float duration, const glm::vec3& direction,
                       int vibrato = 10, float elasticity = 1.0f) {
        tween_detail::Core* c = NewPathTween(target, duration);
        AssignVec3(c, std::forward<G>(getter), std::forward<S>(setter));
        BuildPunch(c, duration, direction, vibrato, elasticity);
        return Tween(TweenHandle(c));
    }

    // --- Sequences and delayed calls ---------------------------------------------------
    static Sequence NewSequence();
    // A callback after `delay` seconds; by default in real time, so a paused game
    // (time scale 0) does not hold it back.
    template <class F>
    static Tween DelayedCall(float delay, F&& callback, bool ignoreTimeScale = true) {
        Sequence s = NewSequence();
        s.AppendInterval(delay).SetUpdate(ignoreTimeScale).OnComplete(std::forward<F>(callback));
        return Tween(s);
    }

    // --- Transform shortcuts --------------------------------------------------------------
    static Tweener<glm::vec3> Move(Transform* t, const glm::vec3& to, float duration);
    static Tweener<float> MoveX(Transform* t, float to, float duration);
    static Tweener<float> MoveY(Transform* t, float to, float duration);
    static Tweener<float> MoveZ(Transform* t, float to, float duration);
    static Tweener<glm::vec3> LocalMove(Transform* t, const glm::vec3& to, float duration);
    static Tweener<float> LocalMoveX(Transform* t, float to, float duration);
    static Tweener<float> LocalMoveY(Transform* t, float to, float duration);
    static Tweener<float> LocalMoveZ(Transform* t, float to, float duration);
    // Euler degrees (Z, X, Y order, as the transform's own Euler helpers).
    static Tween Rotate(Transform* t, const glm::vec3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, const glm::vec3& eulerTo, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tweener<glm::quat> RotateQuaternion(Transform* t, const glm::quat& to, float duration);
    static Tweener<glm::quat> LocalRotateQuaternion(Transform* t, const glm::quat& to, float duration);
    static Tweener<glm::vec3> Scale(Transform* t, const glm::vec3& to, float duration);
    static Tweener<glm::vec3> Scale(Transform* t, float uniformTo, float duration);
    static Tweener<float> ScaleX(Transform* t, float to, float duration);
    static Tweener<float> ScaleY(Transform* t, float to, float duration);
    static Tweener<float> ScaleZ(Transform* t, float to, float duration);
    // Local position / local Euler angles / local scale offsets that end where they began.
    static Tween ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // --- Control by target and globally -------------------------------------------------------
    // Every tween and sequence whose target is `target` (nested ones are left to their
    // sequence). Return how many were affected.
    static int Kill(const Identity* target, bool complete = false);
    static int Complete(const Identity* target);
    static int Pause(const Identity* target);
    static int Play(const Identity* target);
    static int Restart(const Identity* target);
    static bool IsTweening(const Identity* target);
    static int KillAll(bool complete = false);

    // Preallocates the pools (the game asks for 500 tweens and 300 sequences).
    static void SetCapacity(int tweens, int sequences);
    // Running (not killed, not nested) tweens and sequences in the current world.
    static int ActiveCount();
    static int PlayingCount();

private:
    static tween_detail::Core* NewPathTween(Identity* target, float duration);
    static void BuildShake(tween_detail::Core* c, float duration, const glm::vec3& strength, int vibrato,
                           float randomness, bool fadeOut);
    static void BuildPunch(tween_detail::Core* c, float duration, const glm::vec3& direction, int vibrato,
                           float elasticity);
    template <class G, class S>
    static void AssignVec3(tween_detail::Core* c, G&& getter, S&& setter) {
        c->getter.Assign([g = std::forward<G>(getter)](void* out) mutable { *static_cast<glm::vec3*>(out) = g(); });
        c->setter.Assign(
            [s = std::forward<S>(setter)](const void* in) mutable { s(*static_cast<const glm::vec3*>(in)); });
    }
};

} // namespace engine
