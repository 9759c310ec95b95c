#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "util/PlatformUtils.h"

namespace game {

// One uniform scale per screen shape, so a UI element fits phones and tablets alike.
class AspectRatioScaler : public engine::Behaviour<AspectRatioScaler> {
public:
    float RATIO_9_16 = 1, RATIO_5_8 = 1, RATIO_3_5 = 1, RATIO_3_4 = 1, RATIO_2_3 = 1, RATIO_2_2 = 1,
          RATIO_19x5_9 = 1, RATIO_IPADPRO11 = 1;

    void Start() override { Initialize(); }
    void Update() override;
    void Initialize();

    // The scale of this shape (19.5:9, 20:9 and every other shape use RATIO_19x5_9).
    float ScaleFor(AspectRatio ratio) const;

private:
    glm::ivec2 appliedScreen_{0, 0};
};

} // namespace game
