#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace game {

class AB34Finish;

// One numbered cube of the cube finish's row: landing on it multiplies the level's
// gems by its number.
class NewFinishCube : public engine::Behaviour<NewFinishCube> {
public:
    float Multiplier = 1.0f;
    // The cube's own "x2.2" label, kept hidden: the number a player reads is the one
    // painted on the faces.
    engine::Ref<engine::ui::Text> multiplierText;
    // The painted numbers on the cube's faces; they always say what Multiplier says.
    std::vector<engine::Ref<engine::ui::Text>> faceLabels;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<AB34Finish> ab34Finish;

    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

    void Initialize(float multiplier);
    // "x" and the multiplier to one decimal: x1.0, x2.2, x10.6.
    static std::string Label(float multiplier);
};

} // namespace game
