#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// Sits on the main camera and films through the live virtual camera: the enabled
// one with the highest priority. When another one becomes live the brain blends
// position, rotation and field of view from what it showed to the new camera,
// eased in and out, over defaultBlend seconds (or the new camera's blendInTime).
// It runs after every LateUpdate, so it sees followers and tweens where they ended.
class CameraBrain : public Behaviour<CameraBrain> {
public:
    float defaultBlend = 0.5f;
    bool ignoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
    // The camera the current blend started from, while it still exists.
    VirtualCamera* BlendingFrom() const { return IsBlending() ? from_.Get() : nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // Used by the camera system.
    void Tick(float dt);

private:
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    CameraState fromSnapshot_;
    CameraState output_;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    bool hasOutput_ = false;
};

// Updates the virtual cameras and the brains once a frame, after LateUpdate.
class CameraSystem final : public WorldSystem {
public:
    int Order() const override { return 800; } // after tweens and followers, before rendering
    void LateUpdate() override;

    static CameraSystem* Of(World* world);
    void Add(VirtualCamera* c);
    void Remove(VirtualCamera* c);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);
    const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }
    // The enabled camera with the highest priority, latest activation breaking ties.
    VirtualCamera* Best() const;
    int NextStamp() { return ++stamp_; }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    int stamp_ = 0;
};

} // namespace engine
