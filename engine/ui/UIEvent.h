#pragma once
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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
        if (Find(target, method) >= 0) return;
        listeners_.push_back(Listener{Ref<Component>(target), KeyOf(method), true,
                                      [method](Component* c, Args... a) { (static_cast<T*>(c)->*method)(a...); }});
    }
    // A handler without arguments on an event that has some (a click entry that
    // ignores the pointer data).
    template <class T>
        requires(sizeof...(Args) > 0)
    void AddListener(T* target, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "member listeners must be components");
        if (Find(target, method) >= 0) return;
        listeners_.push_back(Listener{Ref<Component>(target), KeyOf(method), true,
                                      [method](Component* c, Args...) { (static_cast<T*>(c)->*method)(); }});
    }
    void AddListener(std::function<void(Args...)> fn) {
        listeners_.push_back(Listener{Ref<Component>(), {}, false,
                                      [f = std::move(fn)](Component*, Args... a) { f(a...); }});
    }

    template <class T, class M>
    void RemoveListener(T* target, M method) {
        const int i = Find(target, method);
        if (i < 0) return;
        if (raising_.depth > 0) listeners_[static_cast<std::size_t>(i)].removed = true;
        else listeners_.erase(listeners_.begin() + i);
    }
    void RemoveAllListeners() {
        if (raising_.depth > 0)
            for (Listener& l : listeners_) l.removed = true;
        else listeners_.clear();
    }

    // Listeners whose component has been destroyed are skipped. Listeners added
    // while invoking run from the next invocation on. A listener may destroy the
    // event itself (DestroyImmediate on the widget that owns it): the remaining
    // listeners are then dropped and false is returned, so the owner knows not to
    // touch itself either. True otherwise.
    bool Invoke(Args... args) {
        bool gone = false;
        bool* const outer = raising_.gone;
        raising_.gone = &gone;
        ++raising_.depth;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            Listener& l = listeners_[i];
            if (l.removed) continue;
            Component* target = nullptr;
            if (l.member) {
                target = l.target.Get();
                if (target == nullptr) continue;
            }
            // A copy: the listener's own closure goes with the event if the call
            // destroys it, and must not be freed while it runs.
            const auto call = l.call;
            call(target, args...);
            if (gone) {
                if (outer != nullptr) *outer = true; // an enclosing Invoke of this event is dead too
                return false;
            }
        }
        raising_.gone = outer;
        if (--raising_.depth == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        return true;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Listener& l : listeners_)
            if (!l.removed && (!l.member || l.target)) ++n;
        return n;
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        Ref<Component> target;
        Key key{};
        bool member = false;
        std::function<void(Component*, Args...)> call;
        bool removed = false;
    };
    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    template <class T, class M>
    int Find(T* target, M method) const {
        const Key k = KeyOf(method);
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            const Listener& l = listeners_[i];
            if (!l.removed && l.member && l.key == k && l.target.Stored() == static_cast<Identity*>(static_cast<Component*>(target)))
                return static_cast<int>(i);
        }
        return -1;
    }

    // The running invocations, if any. Belongs to this object: a copy of the
    // event is not being invoked, so copying or assigning leaves it alone.
    struct Raising {
        int depth = 0;
        bool* gone = nullptr; // the innermost running Invoke's flag
        Raising() = default;
        Raising(const Raising&) {}
        Raising& operator=(const Raising&) { return *this; }
        ~Raising() {
            if (gone != nullptr) *gone = true;
        }
    };

    std::deque<Listener> listeners_;
    Raising raising_;
};

} // namespace engine::ui
