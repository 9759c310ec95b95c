#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"

namespace game {

class NewFinishCube;

// The cube finish's row of numbered cubes, worth x1.0, x1.1, x1.2 ... along the
// track. The fan carries the character to the cube GetTargetCube picks; the first
// cube landed on fires the confetti, makes the character dance on a rainbow cube and
// wins the level with the cube's multiplier.
//
// Positions here are in the row's own space (its +Z runs along the cubes, x = 0 is
// their centre line), so a row stands the same way wherever the track turns.
class AB34Finish : public engine::Behaviour<AB34Finish> {
public:
    std::vector<engine::Ref<NewFinishCube>> finishCubes;
    engine::Ref<engine::ParticleSystem> confetti1;
    engine::Ref<engine::ParticleSystem> confetti2;
    bool Activated = false;
    // The cube landed on, once Activated.
    engine::Ref<NewFinishCube> LandedCube;

    // How the row is laid: cube i's centre at firstCube + i * cubeStep (row space),
    // each a copy of cubeTemplate. Set by the finish's template.
    std::string cubeTemplate = "Finishes/FinishCube";
    glm::vec3 firstCube{0.0f};
    glm::vec3 cubeStep{0.0f, 0.0f, 3.0f};

    // Counts below this all land on the same cube.
    static constexpr int kLowestCount = 12;
    static constexpr int kHighestIndex = 96;
    // Where the confetti fires, either side of the landing cube.
    static constexpr float kConfettiSide = 2.75f;
    static constexpr float kLandingMoveTime = 0.3f;

    void Awake() override;
    bool WantsTicks() const override { return false; }

    // Builds the row's cubes (once, when the level's template is made).
    void LayRow(int count);

    // The cube index a balloon count selects on a row of rowSize cubes.
    static int TargetIndexFor(int balloons, int rowSize);
    // The player's choice of cube, logged as "CubeToSelect: <index>".
    NewFinishCube* GetTargetCube() const;
    int TargetCubeIndex() const;
    int IndexOf(const NewFinishCube* cube) const;

    void OnPlayerTriggered(NewFinishCube* cube);

    // Row space to world and back.
    glm::vec3 ToWorld(const glm::vec3& rowPoint) const;
    glm::vec3 ToRow(const glm::vec3& worldPoint) const;
};

} // namespace game
