#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace game {

// A pile of balloons on the track; its renderers take the lane's balloon colour.
class BalloonPile : public engine::Behaviour<BalloonPile> {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> mrs;
    bool WantsTicks() const override { return false; }

    // Every renderer gets Const.Materials.balloons[index mod count].
    void SetColor(int index);
    // Every renderer's slot 0 becomes material.
    void SetMaterial(engine::Material* material);
};

} // namespace game
