#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

enum class AddType { Multiply = 0, Add = 1, Subtract = 2 };

// A one-shot gate on the track showing an operation and a number. Passing an adding
// gate counts its balloons for the sky flight; every gate gives a heavy pulse.
class BalloonMultiplier : public engine::Behaviour<BalloonMultiplier> {
public:
    static constexpr float kRippleSpan = 0.3f;
    static constexpr float kPitchStep = 0.05f;
    static constexpr float kMaxPitch = 2.0f;

    int Value = 2;
    bool usedUp = false;
    game::AddType AddType = game::AddType::Multiply;
    std::vector<engine::Ref<engine::ui::Text>> texts;
    engine::Ref<engine::Object> wrapperBlue;
    engine::Ref<engine::Object> wrapperRed;

    void Awake() override;
    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

    // Collects the labels below the gate (inactive ones too), writes them and shows
    // the frame of the operation.
    void Initialize();

    // "X 2", "+ 5", "- 3"; empty for a value outside the operations.
    static std::string Prefix(game::AddType type);
};

} // namespace game
