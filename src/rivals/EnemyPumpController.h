#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "player/ColorGradient.h"

namespace game {

// A rival's balloon fill and how its balloon shows it: the player's pump without
// the finish's growth from where the run-up began.
class EnemyPumpController : public engine::Behaviour<EnemyPumpController> {
public:
    engine::Ref<engine::Object> balloon;
    engine::Ref<engine::Material> balloonMaterial;
    ColorGradient balloonGradient;
    glm::vec3 balloonMinScale{0.5f};
    glm::vec3 balloonMaxScale{1.5f};
    // Used while the player runs the finish, so a rival's balloon swells with the
    // player's rather than staying small beside it.
    glm::vec3 balloonMaxScaleFinish{2.0f};
    engine::Ref<engine::ui::Text> balloonHpText;

    float Amount() const { return amount_; }
    void SetAmount(float value) { amount_ = value; }
    float VisualAmount() const { return visualAmount_; }
    void SetVisualAmount(float value) { visualAmount_ = value; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded() {}
    float amount_ = 0;
    float visualAmount_ = 0;
};

} // namespace game
