#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace game {

// One balloon of the world page's cluster: pulled towards its target point and tilted
// by where it floats beside the line.
class ProgressionBalloon : public engine::Behaviour<ProgressionBalloon> {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<engine::Transform> targetRotationPoint;

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace game
