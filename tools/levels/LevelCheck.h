#pragma once
#include <string>
#include <vector>

#include "game/LevelFile.h"

namespace engine {
class World;
}

namespace tools {

// One thing wrong with a level folder, said the way the game's loader says it:
// "<file>: field '<field>': expected <what>".
struct LevelFinding {
    std::string file;
    std::string field; // empty when the finding is about the whole file
    std::string text;  // the whole line, file and field included
    bool warning = false;
};

struct LevelCheckResult {
    std::vector<LevelFinding> findings;
    int levelsChecked = 0;
    int Errors() const;
    int Warnings() const;
};

// Loads the configuration asset (materials the pieces are built with) into world
// and registers the piece templates, as the game does at start-up.
bool LoadPieceTemplates(const std::string& configPath, engine::World& world, std::string* error);

// Checks dir/index.json and every level file in dir: first with the game's own
// loader (schema, limits, known piece templates), then with the rules a level needs
// to be playable: a slab under every lane, solid parts tagged "Ground", a finish
// with room before and after it, lane elements that line up with the racers, and a
// balloon pile wherever a key is due. The templates must be registered and world
// must be the current world; the checker builds each level into it and removes it.
LevelCheckResult CheckLevelFolder(const std::string& dir, engine::World& world);

// The playability rules for one level that the loader has accepted. keyLevel: the
// level comes up where the level manager places a key.
void CheckLevel(const game::LevelData& level, bool keyLevel, engine::World& world, std::vector<LevelFinding>& out);

} // namespace tools
