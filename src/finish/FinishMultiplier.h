#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace game {

enum class FinishMultiplierType { ADD = 0, SUBTRACT = 1 };

// A block on the finish run-up carrying a signed number of balloons. Running
// through it hands them to (or takes them from) the player's balloon and counts them
// for the sky flight. One use per level instance.
class FinishMultiplier : public engine::Behaviour<FinishMultiplier> {
public:
    // Most collect sounds one block may play; a bigger block squeezes them closer.
    static constexpr int kMaxCollectSounds = 30;
    static constexpr float kRippleSpan = 0.4f;
    static constexpr float kPitchStep = 0.03f;
    static constexpr float kMaxPitch = 2.3f;
    static constexpr float kSubtractPitch = 0.7f;
    static constexpr int kHapticPulses = 10;
    static constexpr float kHapticInterval = 0.03f;

    engine::Ref<engine::Object> innerModel;
    engine::Ref<engine::ParticleSystem> auraPS;
    FinishMultiplierType type = FinishMultiplierType::ADD;
    engine::Ref<engine::Material> red;
    engine::Ref<engine::Material> blue;
    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::ui::Text> text;
    int multiplier = 0;

    bool Activated() const { return activated_; }
    void SetActivated(bool value) { activated_ = value; }

    void Awake() override;
    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

    // Shows the sign, the number and the material of the current type; the sky
    // finish calls it again after it has renumbered the block.
    void Initialize();

    // The label for a block: "+12", "-5".
    static std::string Label(FinishMultiplierType type, int multiplier);

private:
    bool activated_ = false;
};

} // namespace game
