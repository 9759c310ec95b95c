#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Floats a crown over whichever racer is furthest along the track.
class CrownAnimation : public engine::Behaviour<CrownAnimation> {
public:
    engine::Ref<engine::Object> gameProgressPanel;
    glm::vec3 targetPos{0.0f};
    engine::Ref<engine::Object> model;

    // Height of the crown over the leader's feet, and how fast it closes in.
    static constexpr float kHeightOverLeader = 2.7f;
    static constexpr float kFollowRate = 50.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
};

} // namespace game
