/*
 * Puts an empty-reference check in front of spline and follower calls: setters then do nothing and
 * getters answer 0, which a caller cannot tell from a real zero distance or length.
 */
#include "game/TrackAccess.h"

#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

namespace game::track {

void Attach(const FollowerRef& follower, const SplineRef& spline) {
    if (follower) follower->SetSpline(spline.Get());
}
void SetEnabled(const FollowerRef& follower, bool enabled) {
    if (follower) follower->SetEnabled(enabled);
}
void SetDistance(const FollowerRef& follower, float distance) {
    if (follower) follower->SetAbsolutePosition(distance);
}
float Distance(const FollowerRef& follower) { return follower ? follower->absolutePosition : 0.0f; }
float Length(const SplineRef& spline) { return spline ? spline->Length() : 0.0f; }

} // namespace game::track
