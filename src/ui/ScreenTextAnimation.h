#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The one on-screen message line ("Not enough gems!"): it pops up, drifts upwards
// and fades. A new message replaces the one on screen at once.
class ScreenTextAnimation : public engine::Behaviour<ScreenTextAnimation, SceneSingleton<ScreenTextAnimation>> {
public:
    engine::Ref<engine::ui::Text> messageText;

    // percentScreenPosition: fractions of the screen's width and height, (0.5, 0.5)
    // the centre. Does nothing in a scene without the message line.
    static void Animate(const std::string& message, glm::vec2 percentScreenPosition);
    // start: screen pixels from the bottom-left corner.
    void Initialize(const std::string& message, glm::vec2 startPosition);
    void Deactivate();

    void Awake() override;
    bool WantsTicks() const override { return false; }

    static constexpr float kPopTime = 0.2f;
    static constexpr float kRiseTime = 1.5f;
    static constexpr float kRise = 100.0f; // pixels
    static constexpr float kFadeAt = 2.4f;
    static constexpr float kFadeTime = 0.5f;

private:
    engine::Sequence sequence;
};

} // namespace game
