#pragma once
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "ui/ButtonBase.h"

namespace game {

// A tappable bubble with a key inside: tapped, it flies into the key panel and the
// key is saved.
class KeyBubble : public engine::Behaviour<KeyBubble> {
public:
    engine::Ref<engine::ui::Image> bubble;
    engine::Ref<engine::ui::Image> key;
    engine::Ref<ButtonBase> button;

    void OnButtonClicked();

    void Start() override;
    void OnDestroy() override;

    static constexpr float kShakeTime = 0.7f;
    static constexpr float kPanelScaleTime = 0.3f;
    static constexpr float kFlyTime = 0.7f;
    static constexpr float kShrinkAt = 0.6f;
    static constexpr float kShrinkTime = 1.0f;
    static constexpr float kBankAt = 0.65f;

private:
    engine::Sequence idle;
    engine::Sequence fly;
};

} // namespace game
