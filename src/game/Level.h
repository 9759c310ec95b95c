#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "finish/AB52Finish.h"

#include "engine/spline/Spline.h"

namespace game {

// The root of every level template: its track, its finish and its racer count.
class Level : public engine::Behaviour<Level> {
public:
    engine::Ref<AB52Finish> finish;
    engine::Ref<engine::Spline> spline;
    // Its world height is the racers' starting height.
    engine::Ref<engine::Transform> playerStartingYTransform;
    // Racers, the player included: 1, 2 or 3.
    int NumOfPlayers = 1;
    // The level file it was read from, for the dump and error messages.
    std::string sourceFile;
    // Set on a listed level's template, which holds nothing else: the file is read,
    // checked and built only when the level is placed (LevelFile::BuildFromFile), so
    // levels that are never played cost nothing at start-up.
    std::string levelFile;
    // The track's control points, in the level's space, and the object carrying the spline.
    std::vector<glm::vec3> trackPoints;
    engine::Ref<engine::Object> trackObject;

    bool WantsTicks() const override { return false; }
};

} // namespace game
