#pragma once
#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace game {

// Moves a transform along a quadratic Bezier path (start, control point, target)
// with a timing curve. Run with component->StartRoutine(TransformCurve::Curve(...)).
class TransformCurve {
public:
    // Ends early, untouched, if the transform goes away during the move.
    static engine::Routine Curve(engine::Ref<engine::Transform> transform, glm::vec3 cPoint, glm::vec3 targetPos,
                                 float duration, engine::AnimationCurve curve);
};

} // namespace game
