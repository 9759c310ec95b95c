#pragma once
#include "engine/core/Ref.h"

namespace engine {
class Spline;
class SplineFollower;
} // namespace engine

namespace game::track {

// The few spline operations the level cycle needs, in one place.
using FollowerRef = engine::Ref<engine::SplineFollower>;
using SplineRef = engine::Ref<engine::Spline>;
void Attach(const FollowerRef& follower, const SplineRef& spline);
void SetEnabled(const FollowerRef& follower, bool enabled);
void SetDistance(const FollowerRef& follower, float distance);
float Distance(const FollowerRef& follower);
float Length(const SplineRef& spline);

} // namespace game::track
