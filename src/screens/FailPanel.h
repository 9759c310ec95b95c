#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "persistence/SceneSingleton.h"

namespace game {

// A full-screen fade over the play view. M on a desktop keyboard fades it in and
// fails the level at once, for trying the failure path by hand.
class FailPanel : public engine::Behaviour<FailPanel, SceneSingleton<FailPanel>> {
public:
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Animate();
    // Back to see-through, as each level loads.
    void Clear();
};

} // namespace game
