#include "game/TrackAccess.h"


// The spline module is being connected; until then the racers keep their placement.
namespace game::track {

void Attach(const FollowerRef&, const SplineRef&) {}
void SetEnabled(const FollowerRef&, bool) {}
void SetDistance(const FollowerRef&, float) {}
float Distance(const FollowerRef&) { return 0.0f; }
float Length(const SplineRef&) { return 0.0f; }

} // namespace game::track
