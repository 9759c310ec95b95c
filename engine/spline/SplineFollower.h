#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/spline/Spline.h"

namespace engine {

// Keeps its object on a spline at `absolutePosition` (distance along the curve in
// world units), facing along it. Children come along as ordinary transform
// children, so a racer's body can sit at a local height and lane offset.
//
// The placement happens in LateUpdate (after every Update has advanced the
// distance), or at once through SetAbsolutePosition / Apply. `speed` (units per
// second, default 0) advances the distance by itself. On an open spline the
// distance is held within [0, Length()], on a closed one it wraps.
class SplineFollower : public Behaviour<SplineFollower> {
public:
    Ref<Spline> spline;
    float absolutePosition = 0.0f;
    float speed = 0.0f;
    bool faceAlongCurve = true;

    void SetSpline(Spline* s) { spline = Ref<Spline>(s); }
    void SetAbsolutePosition(float distance);
    // 0..1 along the spline (0 without one).
    float RelativePosition() const;
    void SetRelativePosition(float relative);
    // Puts the object on the curve now.
    void Apply();

    void LateUpdate() override;
};

} // namespace engine
