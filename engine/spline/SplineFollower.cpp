/*
 * Places its object on a spline from a stored distance. The setters and LateUpdate all end in
 * Apply, which writes the wrapped or clamped distance back before using it, so overshoot does not
 * build up.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineFollower::SetAbsolutePosition(float distance) {
    absolutePosition = distance;
    Apply();
}

float SplineFollower::RelativePosition() const {
    const Spline* s = spline.Get();
    return s != nullptr ? s->DistanceToRelative(absolutePosition) : 0.0f;
}

void SplineFollower::SetRelativePosition(float relative) {
    if (const Spline* s = spline.Get()) SetAbsolutePosition(s->RelativeToDistance(relative));
}

void SplineFollower::Apply() {
    const Spline* s = spline.Get();
    // Without a spline the object stays put and the distance is left unwrapped.
    if (s == nullptr) return;
    // On a closed curve of length 10, 12 becomes 2; on an open one it becomes 10.
    absolutePosition = s->WrapDistance(absolutePosition);
    if (faceAlongCurve)
        transform()->SetPositionAndRotation(s->PositionAtDistance(absolutePosition), s->RotationAtDistance(absolutePosition));
    else
        transform()->SetPosition(s->PositionAtDistance(absolutePosition));
}

void SplineFollower::LateUpdate() {
    if (speed != 0.0f) absolutePosition += speed * Time::DeltaTime();
    Apply();
}

} // namespace engine
