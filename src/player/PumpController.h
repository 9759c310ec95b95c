#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "persistence/SceneSingleton.h"
#include "player/ColorGradient.h"

namespace game {

// The player's balloon fill, 0 (empty) to 10 (full); one balloon is 0.1. Several
// parts of the game add to it or spend it; this component only holds and shows it:
// the balloon's size and colour follow the fill and the label counts balloons.
class PumpController : public engine::Behaviour<PumpController, SceneSingleton<PumpController>> {
public:
    engine::Ref<engine::Object> balloon;
    engine::Ref<engine::Material> balloonMaterial;
    ColorGradient balloonGradient;
    glm::vec3 balloonMinScale{0.5f};
    glm::vec3 balloonMaxScale{1.5f};
    // The run-up and flying finishes grow the balloon from the size it had when they began.
    glm::vec3 balloonMinScaleFinish{0.0f};
    glm::vec3 balloonMaxScaleFinish{0.0f};
    glm::vec3 balloonMinScaleFlyingFinish{0.0f};
    glm::vec3 balloonMaxScaleFlyingFinish{0.0f};
    engine::Ref<engine::ui::Text> balloonHpText;
    float amountOnFinish = 0;
    float amountOnFlyingFinish = 0;

    float Amount() const { return amount_; }
    void SetAmount(float value) { amount_ = value; }
    float VisualAmount() const { return visualAmount_; }
    void SetVisualAmount(float value) { visualAmount_ = value; }

    void Awake() override;
    void Update() override;

    void CalculateFinishScaleValues();
    void CalculateFlyingFinishScaleValues();

    // The count the label shows for a fill: ten balloons per unit, cut towards zero.
    static std::string LabelFor(float amount);
    // One frame of a balloon following its fill: the size eases toward `target`, the
    // colour is the gradient at `colorAt`. The rivals' balloons show their fill so too.
    static void ShowFill(engine::Object* balloon, engine::Material* material, const ColorGradient& gradient,
                         const glm::vec3& target, float colorAt, float dt);
    // The counted-up label value after one frame of catching up with the fill.
    static float StepVisualAmount(float visual, float amount, float dt);

private:
    void OnLevelLoaded() {}
    float amount_ = 0;
    float visualAmount_ = 0;
};

} // namespace game
