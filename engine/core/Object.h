/*
 * Holds a scene object's identity, components and active state, and answers typed queries over
 * them. New components pass through Attach into components_, which owns them, while the queries
 * hand out raw pointers that the caller must not delete. Searches up and down the hierarchy follow
 * the Transform links and repeat the single-object query at each step. The Component query
 * templates at the end simply forward to the owning object.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// Scene index of objects that persist across scene loads, and of templates.
inline constexpr int kPersistentScene = -1;
inline constexpr int kTemplateScene = -2;

// A scene object: a name, a tag, a layer, an active flag and its components, the
// first of which is always its Transform. Objects are owned by the World.
class Object final : public Identity {
public:
    Object(World* world, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    World* GetWorld() const { return world_; }
    int Scene() const { return scene_; }
    bool IsTemplate() const { return scene_ == kTemplateScene; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destruction requested; it takes effect at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // The raw pointer is taken before ownership moves into the list, and it stays valid while
        // the component is in components_, because growing the vector moves only the unique_ptrs.
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentCopy(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    // The first component, in the object's order, that is a T (destroyed ones skipped).
    template <class T>
    T* GetComponent() const {
        detail::CheckQueryable<T>();
        // Component classes are matched by the kind stamped in Adopt, which spares a dynamic_cast
        // per component. Other types, such as an interface that a component also implements, have
        // no kind to compare and need the cast.
        if constexpr (detail::kIsComponentClass<T>) {
            const KindId kind = T::StaticKind();
            for (const auto& c : components_)
                if (!c->destroyed_ && KindIsA(c->kind_, kind)) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (!c->destroyed_)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // Matches are appended in component order and out is not cleared first, which lets
    // GetComponentsInChildren gather a whole subtree into one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        detail::CheckQueryable<T>();
        if constexpr (detail::kIsComponentClass<T>) {
            const KindId kind = T::StaticKind();
            for (const auto& c : components_)
                if (!c->destroyed_ && KindIsA(c->kind_, kind)) out.push_back(static_cast<T*>(c.get()));
        } else {
            for (const auto& c : components_)
                if (!c->destroyed_)
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, since its descendants are
        // inactive in the hierarchy too. Templates are exempt, so a template can be searched
        // whatever its active flag says.
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
        // The object itself is tried before its children, so a match here wins over one further
        // down.
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->Children())
            if (T* t = child->GetObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Depth first, in sibling order: the hierarchy order of an editor's outline.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->Children())
            child->GetObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // The search starts at this object, not at its parent, and takes no notice of active
        // flags.
        for (const Object* o = this; o != nullptr;
             o = o->transform_->Parent() ? o->transform_->Parent()->GetObject() : nullptr)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // "Root/Child/Leaf" of this object.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> c);
    // Takes c into the component list, stamping its kind.
    Component* Adopt(std::unique_ptr<Component> c);
    // Recomputes the cached flag for this object and its descendants; the caller passes the
    // parent's state, or true for a root.
    void UpdateActiveInHierarchy(bool parentActive);

    World* world_;
    // A shortcut to the first entry of components_, which owns the transform.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int scene_ = 0;
    bool activeSelf_ = true;
    // Cached AND of activeSelf_ over this object and its ancestors, so reading it needs no walk up
    // the tree. With the parent off and activeSelf_ true it is false.
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
};

// These bodies sit below Object because they call its member templates, which needs the complete
// class.
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

} // namespace engine
