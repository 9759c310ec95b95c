#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// An animated frame around a video button: the circle spins in, the button pops and
// the backdrop fades up.
class VideoAnimationPanel : public engine::Behaviour<VideoAnimationPanel> {
public:
    engine::Ref<engine::Object> circle;
    engine::Ref<engine::Object> button;
    engine::Ref<engine::ui::Image> bg;

    void Animate();
    // Developer key W replays it.
    void Update() override;
};

} // namespace game
