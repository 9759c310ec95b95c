#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PoolableObject.h"

namespace game {

// The "+1" that rises from the score label on each helium pickup.
class ScoreTextPlusOne : public engine::Behaviour<ScoreTextPlusOne, PoolableObject> {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Sequence seq;

    // Starts the flight at a world position (the HUD score label's). Calling it again
    // while a flight runs starts over: the old sequence is killed first.
    void Animate(const glm::vec3& startPos);
    void OnDestroy() override;
};

// A floating pickup text on the HUD; gives itself back after LifeTime.
class CollectTextPool : public engine::Behaviour<CollectTextPool, PoolableObject> {
public:
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::ui::RectTransform> _transform;
    float LifeTime = 1.0f;
    float timer = 0;
    engine::Sequence s;

    void OnSpawned() override;
    void Update() override;
    void OnDestroy() override;
};

// A gem icon flying into the HUD's gem counter; gives itself back when it arrives.
class GemCollectPool : public engine::Behaviour<GemCollectPool, PoolableObject> {
public:
    engine::Ref<engine::ui::RectTransform> _transform;
    float timer = 0;

    void OnSpawned() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Tween flight_;
};

// The HUD canvas the screen effects fly on, and the gem counter image the gem icons
// fly into (found by name under the canvas); nullptr without a HUD.
engine::Transform* HudCanvas();
engine::Transform* HudGemCounter();

} // namespace game
