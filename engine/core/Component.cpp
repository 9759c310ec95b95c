/*
 * Forwards a component's requests to its owning object and that object's world. Without an owner,
 * lookups give null or an empty name and routine calls do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return object_ != nullptr ? object_->transform() : nullptr; }
World* Component::GetWorld() const { return object_ != nullptr ? object_->GetWorld() : nullptr; }

const std::string& Component::Name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return object_ != nullptr ? object_->name : none;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ != nullptr && object_->ActiveInHierarchy() && !object_->IsTemplate();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored at this point; only the callback is skipped for a component that
    // is detached, in a template, not yet awake or destroyed.
    if (object_ == nullptr || object_->IsTemplate() || !awoken_ || destroyed_) return;
    if (!object_->ActiveInHierarchy()) return;
    // Checking enableCalled_ keeps OnEnable and OnDisable paired, so neither runs twice in a row.
    if (enabled && !enableCalled_) object_->GetWorld()->CallOnEnable(this);
    else if (!enabled && enableCalled_) object_->GetWorld()->CallOnDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* w = GetWorld();
    if (w == nullptr) return {};
    return w->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* w = GetWorld()) w->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (World* w = GetWorld()) w->Routines().StopAll(this);
}

} // namespace engine
