#pragma once
#include "engine/core/Component.h"

namespace game {

// On a secret level's template: the level brings its own scenery, so the ordinary
// backdrop is hidden for as long as the level exists.
class SecretLevel : public engine::Behaviour<SecretLevel> {
public:
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
