#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/spline/Spline.h"
#include "finish/SkyFinishLayout.h"
#include "game/Clonable.h"

namespace game {

// A level as written in data/levels/<name>.json (see data/levels/README.md).
struct LevelPiece {
    std::string templateName; // "Pieces/<templateName>"
    float distance = 0;       // along the track
    float offset = 0;         // sideways, + is right
    float height = 0;         // above the track
    bool clonable = false;    // a lane element, copied per extra racer
    CloneDirection cloneDirection = CloneDirection::RIGHT;
    // A balloon gate's number and operation ("Multiply", "Add", "Subtract").
    bool hasValue = false;
    int value = 0;
    std::string kind = "";
};

// A stretch of the track with no road: a pit with a death zone under it.
struct LevelGap {
    float from = 0; // along the track
    float to = 0;
};

struct LevelData {
    std::string name;
    std::string source;
    int players = 1;
    float startHeight = 0;
    std::vector<glm::vec3> track;
    float finishDistance = -1; // -1: as late as the finish's layout fits
    std::string finishType = "sky";
    SkyFinishOptions sky;
    int finishCubes = 27; // the cube finish's row
    std::vector<LevelPiece> pieces;
    std::vector<LevelGap> gaps; // in track order, not overlapping
};

// What a level file may hold; data/levels/README.md states the same figures. The
// loader refuses anything outside them, so the rest of the game never meets an
// infinite position, a track it cannot face along or a road of millions of tiles.
struct LevelLimits {
    static constexpr std::size_t kMaxTrackPoints = 1000;
    static constexpr double kMaxCoordinate = 50000;  // |x|, |y|, |z| of a track point
    static constexpr double kMinSegment = 0.1;       // between neighbouring track points
    static constexpr double kMaxSlopeDegrees = 60;   // of a segment, from the horizontal
    static constexpr double kMaxTrackLength = 20000; // 2000 stretches of road
    // Measured with bench/game's level_limits_bench (release, one desktop core, three
    // racers, the longest track): a running frame with 300 pieces takes 0.7 to 2 ms,
    // with 5000 16.5 to 24 ms. A phone's core is taken as four times slower, so 5000
    // cannot hold 60 frames a second and 300 keeps the game's share of a frame under half.
    static constexpr std::size_t kMaxPieces = 300;
    static constexpr double kMaxOffset = 50;         // sideways, either way
    static constexpr double kMinHeight = -100;       // piece heights
    static constexpr double kMaxHeight = 1000;
    // The racers start this high above the track at most: from there they still
    // reach the road within a second or two of the start.
    static constexpr double kMinStartHeight = 0;
    static constexpr double kMaxStartHeight = 10;
    static constexpr float kRoomBeforeFinish = 20.0f; // from the start line to the finish
    static constexpr float kRunOutAfterFinish = 5.0f; // room to run on after the finish line
    static constexpr float kFinishClearOfGaps = 5.0f; // no gap this close to the finish
    static constexpr int kMaxGateValue = 1000; // either way
    // A cube finish's row: the fan's lowest target is cube 12 and its highest cube 96.
    static constexpr int kMinFinishCubes = 27;
    static constexpr int kMaxFinishCubes = 97;
};

// One rule a level breaks: the field and what was expected there.
struct LevelBreach {
    std::string field;
    std::string expected;
};

struct LevelIndex {
    std::vector<std::string> levels; // introductory, at least two
    std::vector<std::string> looped; // at least one
};

class LevelFile {
public:
    // Parses one level document. On a bad file: false, and error says
    // "<file>: field '<field>': expected <what>". A field it does not know is bad too.
    static bool Parse(const nlohmann::json& doc, const std::string& source, LevelData* out, std::string* error);
    static bool ParseIndex(const nlohmann::json& doc, const std::string& source, LevelIndex* out, std::string* error);
    static bool ReadFile(const std::string& path, nlohmann::json* doc, std::string* error);
    // The JSON of a level or index file's text; path names the file in errors.
    static bool ParseText(const std::string& text, const std::string& path, nlohmann::json* doc, std::string* error);

    // Reads dir/index.json and registers each listed level file as the template
    // "Levels/<file name>": a Level naming its file and nothing more, since a level at
    // the limits takes seconds and tens of megabytes to build. Returns false (with the
    // first error) when the index is bad, a listed file is missing, or a listed name
    // would reach outside dir. The files themselves are read when a level is placed.
    static bool LoadFolder(const std::string& dir, LevelIndex* index, std::string* error);
    // Reads, checks (ParsePlayable) and builds a level file under root. On a bad file
    // false, with the error as Parse words it, and root left empty.
    static bool BuildFromFile(const std::string& path, engine::Object& root, std::string* error);

    // The rules without which a run of the level could never end: a finish past the
    // start line with road beyond it, and no gap at the finish. Every breach, in order.
    // The game refuses a level that breaks any (naming the first, as Parse names a bad
    // field); tools/levelcheck lists them all. One function, so the two never disagree.
    static std::vector<LevelBreach> EndRules(const LevelData& level);
    // Where the level's finish begins along its track.
    static float FinishDistance(const LevelData& level);
    // Parse, then EndRules: what the game plays.
    static bool ParsePlayable(const nlohmann::json& doc, const std::string& source, LevelData* out, std::string* error);

    // Builds a level template's hierarchy under root.
    static void Build(const LevelData& data, engine::Object& root);
    // Lays the road ("Pieces/Ground" stretches, their top at the track) along the
    // whole track, wide enough for the level's lanes. Nothing without the template.
    // The spline must be no longer than LevelLimits::kMaxTrackLength. The gaps stay
    // open, each with "Pieces/DeathZone" under it.
    static void LayGround(const engine::Spline& spline, int players, engine::Object& root,
                          const std::vector<LevelGap>& gaps = {});
    // How many stretches of road cover a track of this length (with no gaps).
    static std::size_t GroundTileCount(float length);
    static float RoadWidth(int players);
    static constexpr float kGroundTileLength = 10.0f;

    // Position and facing along a polyline track at a distance (clamped to its ends).
    static glm::vec3 PointAt(const std::vector<glm::vec3>& track, float distance, glm::vec3* forward = nullptr);
    static float TrackLength(const std::vector<glm::vec3>& track);
};

} // namespace game
