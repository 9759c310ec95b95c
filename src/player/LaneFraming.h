#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// The point the gameplay camera follows: the character's height, but only part of
// its way out to its lane, so the rivals in the lanes beside it stay in the picture.
// Lives on a child of the track follower, beside the character.
class LaneFraming : public engine::Behaviour<LaneFraming> {
public:
    engine::Ref<engine::Transform> character;
    // 1: straight behind the character; 0: over the middle of the road.
    float laneFollow = 0.4f;

    void LateUpdate() override;
};

} // namespace game
