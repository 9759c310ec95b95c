#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

enum class CloneDirection { FORWARD = 0, BACK = 1, LEFT = 2, RIGHT = 3, UP = 4, DOWN = 5 };

// Marks a lane element: a level for several racers gets one copy per extra racer,
// shifted along cloneDirection.
class Clonable : public engine::Behaviour<Clonable> {
public:
    CloneDirection cloneDirection = CloneDirection::UP;
    bool WantsTicks() const override { return false; }

    // Unit vector of cloneDirection; any value outside the list means up.
    glm::vec3 GetCloneDirectionVector() const;
};

} // namespace game
