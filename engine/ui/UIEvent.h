#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListenerList.h"

namespace engine::ui {

// A widget's event (a button's click, a slider's new value). Unlike engine::Hook it
// is copyable, because widgets live in templates: a listener added as (component,
// member function) follows the copy, its target remapped into the instantiated
// hierarchy like every other Ref. Closures are copied as they are.
template <class... Args>
class UIEvent {
public:
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Component, T>, "member listeners must be components");
        if (Has(target, method)) return;
        listeners_.Add(Listener{Ref<Component>(target), KeyOf(method), true,
                                [method](Component* c, Args... a) { (static_cast<T*>(c)->*method)(a...); }});
    }
    // A handler without arguments on an event that has some (a click entry that
    // ignores the pointer data).
    template <class T>
        requires(sizeof...(Args) > 0)
    void AddListener(T* target, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "member listeners must be components");
        if (Has(target, method)) return;
        listeners_.Add(Listener{Ref<Component>(target), KeyOf(method), true,
                                [method](Component* c, Args...) { (static_cast<T*>(c)->*method)(); }});
    }
    void AddListener(std::function<void(Args...)> fn) {
        listeners_.Add(Listener{Ref<Component>(), {}, false, [f = std::move(fn)](Component*, Args... a) { f(a...); }});
    }

    template <class T, class M>
    void RemoveListener(T* target, M method) {
        bool first = true;
        listeners_.RemoveIf([&](const Listener& l) {
            if (!first || !Matches(l, target, method)) return false;
            first = false;
            return true;
        });
    }
    void RemoveAllListeners() { listeners_.Clear(); }

    // Listeners whose component has been destroyed are skipped. The list follows the
    // engine's one rule (see ListenerList): a listener removed while invoking is
    // skipped from then on, one added runs from the next invocation. A listener may
    // destroy the event itself (DestroyImmediate on the widget that owns it): the
    // remaining listeners are then dropped and false is returned, so the owner knows
    // not to touch itself either. True otherwise.
    bool Invoke(Args... args) {
        return listeners_.ForEach([&](Listener& l) {
            Component* target = nullptr;
            if (l.member) {
                target = l.target.Get();
                if (target == nullptr) return;
            }
            // A copy: the listener's own closure goes with the event if the call
            // destroys it, and must not be freed while it runs.
            const auto call = l.call;
            call(target, args...);
        });
    }

    std::size_t ListenerCount() const {
        return listeners_.CountLive([](const Listener& l) { return !l.member || static_cast<bool>(l.target); });
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        Ref<Component> target;
        Key key{};
        bool member = false;
        std::function<void(Component*, Args...)> call;
    };
    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    template <class T, class M>
    static bool Matches(const Listener& l, T* target, M method) {
        return l.member && l.key == KeyOf(method) && l.target.Stored() == static_cast<Identity*>(static_cast<Component*>(target));
    }
    template <class T, class M>
    bool Has(T* target, M method) const {
        return listeners_.AnyLive([&](const Listener& l) { return Matches(l, target, method); });
    }

    ListenerList<Listener> listeners_;
};

} // namespace engine::ui
