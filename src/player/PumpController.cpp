/*
 * Each frame turns one fill value into a target size, a gradient colour and a label. During either
 * finish the size is measured from the fill recorded by CalculateFinishScaleValues or
 * CalculateFlyingFinishScaleValues, so the matching one has to run before its finish flag takes
 * effect. Without it the finish scales stay at zero and the balloon shrinks toward nothing.
 */
#include "player/PumpController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/GMgr.h"
#include "player/PlayerController.h"
#include "util/MathUtils.h"

namespace game {
namespace {

// The label counts up or down at most this many units of fill a second on the run-up.
constexpr float kVisualRate = 5.0f;
constexpr float kScaleFollowRate = 10.0f;

} // namespace

// A fill of 0.57 maps to 5.7 and shows "5": a part of a balloon is not counted.
std::string PumpController::LabelFor(float amount) {
    return std::to_string(static_cast<long long>(std::trunc(MathUtils::Map(amount, 0, 10, 0, 100))));
}

void PumpController::ShowFill(engine::Object* balloon, engine::Material* material, const ColorGradient& gradient,
                              const glm::vec3& target, float colorAt, float dt) {
    if (material != nullptr) material->SetColor("_Color", gradient.Evaluate(colorAt));
    if (balloon != nullptr) {
        engine::Transform* t = balloon->transform();
        // Closes dt * 10 of the remaining gap: at dt 0.02 a scale of 0.5 heading for 1.5 becomes
        // 0.7. The clamp keeps frames longer than 0.1 s from overshooting.
        t->SetLocalScale(glm::mix(t->LocalScale(), target, std::clamp(dt * kScaleFollowRate, 0.0f, 1.0f)));
    }
}

float PumpController::StepVisualAmount(float visual, float amount, float dt) {
    const float step = kVisualRate * dt;
    // Moves at most one step and lands exactly on the fill: from 2 toward 2.7 with dt 0.1 it goes
    // to 2.5, then 2.7.
    return visual + std::clamp(amount - visual, -step, step);
}

void PumpController::Awake() {
    SceneSingleton<PumpController>::Awake();
    // A duplicate leaves before it subscribes or touches the balloon's scale.
    if (IsDuplicate()) return;
    GMgr::OnLevelLoaded.Remove(this, &PumpController::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &PumpController::OnLevelLoaded);
    if (balloon) balloon->transform()->SetLocalScale(balloonMinScale);
}

void PumpController::Update() {
    const PlayerController* player = PlayerController::Instance();
    const bool finish = player != nullptr && player->IsRunningOnFinish;
    const bool flyingFinish = !finish && player != nullptr && player->IsFlyingOnFinish;

    float f = MathUtils::Map(amount_, 0, 10, 0, 1);
    float c = f;
    glm::vec3 minScale = balloonMinScale;
    glm::vec3 maxScale = balloonMaxScale;
    if (finish) {
        // Size counts only what was gained since the finish began, while colour adds the starting
        // fill back so it does not jump. Starting at 4 and now at 6, f is 0.2 and c is 0.6.
        f = MathUtils::Map(amount_ - amountOnFinish, 0, 10, 0, 1);
        c = f + amountOnFinish / 10.0f;
        minScale = balloonMinScaleFinish;
        maxScale = balloonMaxScaleFinish;
    } else if (flyingFinish) {
        f = MathUtils::Map(amount_ - amountOnFlyingFinish, 0, 10, 0, 1);
        c = f + amountOnFlyingFinish / 10.0f;
        minScale = balloonMinScaleFlyingFinish;
        maxScale = balloonMaxScaleFlyingFinish;
    }
    const glm::vec3 target = minScale + (maxScale - minScale) * std::clamp(f, 0.0f, 1.0f);
    const float dt = engine::Time::DeltaTime();
    ShowFill(balloon.Get(), balloonMaterial.Get(), balloonGradient, target, c, dt);
    visualAmount_ = StepVisualAmount(visualAmount_, amount_, dt);
    if (balloonHpText) balloonHpText->text = LabelFor(finish ? visualAmount_ : amount_);
}

void PumpController::CalculateFinishScaleValues() {
    amountOnFinish = amount_;
    const glm::vec3 s = balloon ? balloon->transform()->LocalScale() : glm::vec3(0.0f);
    balloonMinScaleFinish = s;
    balloonMaxScaleFinish = s * 2.0f;
}

void PumpController::CalculateFlyingFinishScaleValues() {
    amountOnFlyingFinish = amount_;
    balloonMinScaleFlyingFinish = glm::vec3(0.4f);
    balloonMaxScaleFlyingFinish = balloon ? balloon->transform()->LocalScale() : glm::vec3(0.0f);
}

} // namespace game
