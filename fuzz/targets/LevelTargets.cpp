#include <string>

#include <nlohmann/json.hpp>

#include "engine/spline/Spline.h"
#include "fuzz/FuzzTargets.h"
#include "game/LevelFile.h"

namespace fuzz {
namespace {

// Through the same text-to-document step the game takes when it reads the file.
bool ParseJson(const std::uint8_t* data, std::size_t size, nlohmann::json* doc) {
    std::string error;
    return game::LevelFile::ParseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", doc,
                                      &error);
}

} // namespace

int LevelFile(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    if (!ParseJson(data, size, &doc)) return 0;
    game::LevelData level;
    std::string error;
    if (!game::LevelFile::Parse(doc, "fuzz.json", &level, &error)) return 0;
    // A level the loader accepts must be one the game can lay out: walk the same
    // geometry the builder walks (the track, its length, the piece placements).
    float length = game::LevelFile::TrackLength(level.track);
    glm::vec3 forward{};
    for (const game::LevelPiece& piece : level.pieces) game::LevelFile::PointAt(level.track, piece.distance, &forward);
    game::LevelFile::PointAt(level.track, level.finishDistance < 0 ? length : level.finishDistance, &forward);
    (void)game::LevelFile::GroundTileCount(length);
    return 0;
}

int LevelIndex(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    if (!ParseJson(data, size, &doc)) return 0;
    game::LevelIndex index;
    std::string error;
    game::LevelFile::ParseIndex(doc, "index.json", &index, &error);
    return 0;
}

} // namespace fuzz
