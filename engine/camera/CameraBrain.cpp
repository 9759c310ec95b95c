/*
 * Chooses the live virtual camera and moves the real camera to it, blending when the choice
 * changes. Cameras and brains are listed in the world's CameraSystem, whose LateUpdate refreshes
 * priorities, then camera states, then ticks the brains. That order lets a brain read this frame's
 * states. A brain keeps its last output so that a new blend can start from the picture on screen.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

void CameraBrain::OnEnable() {
    if (CameraSystem* s = CameraSystem::Of(GetWorld())) s->Add(this);
}

void CameraBrain::OnDisable() {
    if (CameraSystem* s = CameraSystem::Of(GetWorld())) s->Remove(this);
}

void CameraBrain::Tick(float dt) {
    CameraSystem* system = CameraSystem::Of(GetWorld());
    VirtualCamera* best = system != nullptr ? system->Best() : nullptr;
    if (best == nullptr) {
        // Only the live camera is forgotten; the last output stays, so a camera that appears later
        // is blended to from there.
        live_.Reset();
        return; // nothing to film through: the camera stays where it is
    }
    Transform* self = transform();
    if (best != live_.Get()) {
        // The very first camera is cut to, not blended.
        const bool first = !live_ && !hasOutput_;
        // Read before the blend timers are reset below, since IsBlending depends on them.
        const bool midBlend = IsBlending();
        fromSnapshot_ = hasOutput_ ? output_ : CameraState{self->Position(), self->Rotation(), best->fieldOfView};
        // Blend from the outgoing camera as it keeps moving, unless we were already
        // between two cameras: then from the picture on screen.
        if (!midBlend && live_) from_ = live_;
        else from_.Reset();
        live_ = Ref<VirtualCamera>(best);
        blendElapsed_ = 0;
        // A negative blendInTime means the brain's default, and zero cuts at once because
        // IsBlending then stays false.
        blendDuration_ = first ? 0.0f : (best->blendInTime >= 0 ? best->blendInTime : defaultBlend);
    } else if (IsBlending()) {
        blendElapsed_ += dt;
    }

    CameraState out = best->State();
    if (IsBlending()) {
        const float t = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
        // A quarter of the way through, t = 0.25 gives e of about 0.16; the speed is zero at both
        // ends.
        const float e = t * t * (3.0f - 2.0f * t); // ease in and out
        // If the outgoing camera is destroyed during the blend, from_ becomes empty and the
        // snapshot taken at the switch is used instead.
        const CameraState& from = from_ ? from_->State() : fromSnapshot_;
        out.position = glm::mix(from.position, out.position, e);
        out.rotation = glm::normalize(glm::slerp(from.rotation, out.rotation, e));
        out.fieldOfView = from.fieldOfView + (out.fieldOfView - from.fieldOfView) * e;
    }
    output_ = out;
    hasOutput_ = true;
    self->SetPositionAndRotation(out.position, out.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = out.fieldOfView;
}

CameraSystem* CameraSystem::Of(World* world) { return world != nullptr ? &world->GetSystem<CameraSystem>() : nullptr; }

void CameraSystem::Add(VirtualCamera* c) {
    // Adding a camera twice keeps its first stamp and its single place in the list.
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    c->activationStamp = NextStamp();
    c->seenPriority = c->Priority;
    cameras_.push_back(c);
}
void CameraSystem::Remove(VirtualCamera* c) { std::erase(cameras_, c); }
void CameraSystem::Add(CameraBrain* b) {
    if (std::find(brains_.begin(), brains_.end(), b) == brains_.end()) brains_.push_back(b);
}
void CameraSystem::Remove(CameraBrain* b) { std::erase(brains_, b); }

VirtualCamera* CameraSystem::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        if (!c->IsActiveAndEnabled()) continue;
        if (best == nullptr || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->activationStamp > best->activationStamp))
            best = c;
    }
    return best;
}

void CameraSystem::LateUpdate() {
    // A camera given a new priority counts as activated now, so it wins ties.
    for (VirtualCamera* c : cameras_)
        if (c->Priority != c->seenPriority) {
            // Remembering the new value makes one change give one new stamp, not one per frame.
            c->seenPriority = c->Priority;
            c->activationStamp = NextStamp();
        }
    const float dt = Time::DeltaTime();
    // Looping by index stays valid if an update adds a camera and the vector reallocates.
    for (std::size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->UpdateState(dt);
    for (std::size_t i = 0; i < brains_.size(); ++i)
        brains_[i]->Tick(brains_[i]->ignoreTimeScale ? Time::UnscaledDeltaTime() : dt);
}

} // namespace engine
