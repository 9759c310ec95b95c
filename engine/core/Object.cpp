/*
 * Builds and tears down scene objects and keeps their component lists and active flags in step
 * with the World. A component enters through Adopt, which sets its owner and kind; Attach then
 * registers and wakes it, unless the object is a template. SetActive refreshes the cached flags of
 * the whole subtree before it calls the world, which therefore acts on finished flags.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

Object::Object(World* world, std::string n) : name(std::move(n)), world_(world) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // The transform goes through Adopt rather than Attach, so nothing here registers or wakes it;
    // it starts out marked as awoken.
    t->awoken_ = true;
    Adopt(std::move(t));
}

Object::~Object() {
    // Components go before the transform that they may still read while dying.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

Component* Object::Adopt(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->kind_ = raw->ClassKind();
    components_.push_back(std::move(c));
    return raw;
}

Component* Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = Adopt(std::move(c));
    if (IsTemplate()) return raw;
    world_->Register(raw);
    world_->Wake(this);
    return raw;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->Parent();
    const bool parentActive = parent == nullptr || parent->GetObject()->ActiveInHierarchy();
    const bool was = activeInHierarchy_;
    UpdateActiveInHierarchy(parentActive);
    // Under an inactive parent only activeSelf_ changes: the hierarchy flag stays false, so there
    // is nothing to wake or disable.
    if (IsTemplate() || was == activeInHierarchy_) return;
    if (activeInHierarchy_) world_->Wake(this);
    else world_->DisableTree(this);
}

void Object::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* child : transform_->Children()) child->GetObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

std::string Object::Path() const {
    std::string path = name;
    for (const Transform* p = transform_->Parent(); p != nullptr; p = p->Parent()) path = p->GetObject()->name + "/" + path;
    return path;
}

} // namespace engine
