/*
 * Checks a folder of level files and gathers what it finds as text lines in one shared list.
 * CheckLevelFolder reads the index, works out which levels come up as key levels, then parses each
 * file and hands those that parse to CheckLevel. There the finish, standing and tag rules run on
 * the parsed data and the piece templates, while the lane and road rules need the level built in
 * the world, because they measure along its spline and cast rays at its colliders.
 * LoadPieceTemplates has to succeed first, since the tag rules look templates up by name. Whatever
 * is instantiated or built for a check is destroyed again before the next one.
 */
#include "levels/LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/assets/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Clonable.h"
#include "game/Level.h"
#include "game/LevelMgr.h"
#include "persistence/Const.h"

namespace tools {
namespace {

using game::LevelData;
using game::LevelPiece;

// Pieces that stand on the road: over a gap they would hang in the air.
const std::set<std::string>& StandingPieces() {
    // CheckFinish uses this set too, to pick the pieces it reports past the finish.
    static const std::set<std::string> s{"Wall", "Doors", "MovingWall", "MovingBlock", "Saw",
                                         "Lava", "FanGround", "JumpPad", "SpikedPole"};
    return s;
}
// Pieces that block a lane: without a solid part tagged "Ground" a racer would run
// through them unhindered.
const std::set<std::string>& BlockingPieces() {
    static const std::set<std::string> s{"Wall", "Doors", "MovingWall", "MovingBlock"};
    return s;
}
// Scenery beside the road: the only pieces that may stand off it.
const std::set<std::string>& Decorations() {
    // These are excused from the road's edge and from standing in the racers' lanes, but their
    // sideways lane copies must still keep an even place beside each racer.
    static const std::set<std::string> s{"BalloonPile", "Block"};
    return s;
}

// Compared with the spread of the copies' shifts from their lanes, not with each shift by itself.
constexpr float kLaneTolerance = 0.6f;         // a lane copy's slack beside its racer
constexpr float kRoadProbeStep = 1.0f;         // along the track
// Handed to GapAt as a negative slack, so a gap from 10 to 15 excuses missing road between 9.7 and
// 15.3.
constexpr float kGapEdgeSlack = 0.3f;          // the road's end may overlap a gap's edge this much
constexpr float kRoadTopTolerance = 0.1f;

std::string Figure(double v) {
    std::ostringstream out;
    out << std::round(v * 100.0) / 100.0;
    return out.str();
}

std::string List(const std::vector<float>& xs) {
    std::string s;
    for (float x : xs) s += (s.empty() ? "" : ", ") + Figure(x);
    return s;
}

// The text always runs "expected " straight into what, so callers must phrase what as the thing
// that should be there, not as the fault. An empty field leaves out the field part, for findings
// about a whole file or folder.
void Add(std::vector<LevelFinding>& out, const std::string& file, const std::string& field, const std::string& what,
         bool warning = false) {
    LevelFinding f;
    f.file = file;
    f.field = field;
    f.warning = warning;
    f.text = file + ": " + (field.empty() ? "" : "field '" + field + "': ") + (warning ? "warning: " : "") + "expected " + what;
    out.push_back(std::move(f));
}

std::string PieceField(std::size_t i, const char* member) { return "pieces[" + std::to_string(i) + "]." + member; }

// Up crossed with the flattened heading gives a level unit vector: heading +z yields +x. The
// negated comparison also catches a NaN length, so a vertical or broken tangent falls back to +x
// instead of being normalized.
glm::vec3 RightOf(const glm::vec3& fwd) {
    const glm::vec3 flat(fwd.x, 0.0f, fwd.z);
    if (!(glm::length(flat) > 1e-6f)) return {1, 0, 0};
    return glm::normalize(glm::cross(glm::vec3(0, 1, 0), flat));
}

// Asks a throwaway Clonable for the vector, so the checker uses the game's own mapping from
// direction to axis.
glm::vec3 CloneVector(game::CloneDirection d) {
    game::Clonable c;
    c.cloneDirection = d;
    return c.GetCloneDirectionVector();
}

// Both ends are exclusive, so distance 20 is not inside a gap from 20 to 25. A positive slack
// shrinks the gap at each end and a negative one widens it. The result points into level.gaps, or
// is null when no gap matches.
const game::LevelGap* GapAt(const LevelData& level, float distance, float slack = 0.0f) {
    for (const game::LevelGap& g : level.gaps)
        if (distance > g.from + slack && distance < g.to - slack) return &g;
    return nullptr;
}

// Works by pointer distance, so gap must be a non-null result of GapAt for this same level.
std::size_t GapIndex(const LevelData& level, const game::LevelGap* gap) {
    return static_cast<std::size_t>(gap - level.gaps.data());
}

// Solid parts of a template that are not tagged "Ground" (named by object), and
// whether it has a solid part that is.
struct TemplateSolids {
    std::vector<std::string> untagged;
    bool hasGround = false;
};

// Looks at a live copy of the template, since its colliders are found through the instantiated
// object. Triggers are skipped because they block nothing. An unknown template gives an empty
// result, which callers see as having no ground. The part names are copied out as strings, so they
// outlive the destroyed copy.
TemplateSolids SolidsOf(const std::string& templateName, engine::World& world) {
    TemplateSolids out;
    engine::Object* t = engine::Assets::Find("Pieces/" + templateName);
    if (t == nullptr) return out;
    engine::Object* copy = world.Instantiate(*t);
    for (engine::Collider* c : copy->GetComponentsInChildren<engine::Collider>(true)) {
        if (c->isTrigger) continue;
        if (c->GetObject()->CompareTag("Ground")) out.hasGround = true;
        else out.untagged.push_back(c->GetObject()->name);
    }
    world.DestroyImmediate(copy);
    return out;
}

void CheckTags(const LevelData& level, engine::World& world, std::vector<LevelFinding>& out) {
    const TemplateSolids road = SolidsOf("Ground", world);
    if (!road.hasGround)
        Add(out, level.source, "track", "a road the racers can stand on: the piece template 'Ground' has no solid slab tagged \"Ground\"");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const std::string& name = level.pieces[i].templateName;
        // Each template is examined once, and its findings carry the index of the first piece that
        // uses it.
        if (!seen.insert(name).second) continue;
        const TemplateSolids s = SolidsOf(name, world);
        for (const std::string& part : s.untagged)
            Add(out, level.source, PieceField(i, "template"),
                "solid parts tagged \"Ground\", but '" + name + "' has the solid part '" + part +
                    "' without it: the racers' ground and wall sensors would not see it");
        // A blocking piece whose solid parts all lack the tag gets this finding on top of one for
        // each such part.
        if (BlockingPieces().count(name) != 0 && !s.hasGround)
            Add(out, level.source, PieceField(i, "template"),
                "'" + name + "' to block its lane with a solid part tagged \"Ground\"; it has none, so racers run through it");
    }
}

// The game's own rules for a level that can end, then what only makes a level poor:
// road and pieces past the finish that nobody ever meets.
void CheckFinish(const LevelData& level, std::vector<LevelFinding>& out) {
    for (const game::LevelBreach& b : game::LevelFile::EndRules(level)) Add(out, level.source, b.field, b.expected);
    const float finish = game::LevelFile::FinishDistance(level);
    for (std::size_t i = 0; i < level.gaps.size(); ++i) {
        const game::LevelGap& g = level.gaps[i];
        // True when the gap reaches into the clear band around the finish; such a gap is left out
        // of the finding below. If the band were 5 and the finish at 100, a gap from 103 to 110
        // would be skipped here, while one from 106 to 110 would be reported.
        const bool atFinish = g.to > finish - game::LevelLimits::kFinishClearOfGaps &&
                              g.from < finish + game::LevelLimits::kFinishClearOfGaps;
        if (!atFinish && g.from > finish)
            Add(out, level.source, "gaps[" + std::to_string(i) + "]",
                "gaps before the finish at " + Figure(finish) + ": nothing after it is ever met");
    }
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& p = level.pieces[i];
        // DeathObstacle is named separately because it is not one of the standing pieces. A piece
        // exactly at the finish passes.
        if (p.distance > finish && (StandingPieces().count(p.templateName) != 0 || p.templateName == "DeathObstacle"))
            Add(out, level.source, PieceField(i, "distance"),
                "obstacles before the finish at " + Figure(finish) + ": '" + p.templateName + "' at " +
                    Figure(p.distance) + " is never met");
    }
}

void CheckStanding(const LevelData& level, std::vector<LevelFinding>& out) {
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& p = level.pieces[i];
        // Pieces raised more than 0.01 do not rest on the road, so they may hang over a gap.
        if (StandingPieces().count(p.templateName) == 0 || p.height > 0.01f) continue;
        if (const game::LevelGap* g = GapAt(level, p.distance)) {
            Add(out, level.source, PieceField(i, "distance"),
                "a place on the road for '" + p.templateName + "', not " + Figure(p.distance) + " inside gaps[" +
                    std::to_string(GapIndex(level, g)) + "] [" + Figure(g->from) + ", " + Figure(g->to) + "]");
        }
    }
}

// Lane elements are copied 3.5 apart for each extra racer; the copies must line up
// with the racers, one beside each, and gameplay pieces must stay on the road.
void CheckLanes(const LevelData& level, const engine::Spline& spline, std::vector<LevelFinding>& out) {
    // Sorted so that lane c can be paired with the c-th copy from the left further down.
    std::vector<float> lanes = game::LevelMgr::LanePositions(level.players);
    std::sort(lanes.begin(), lanes.end());
    const float halfRoad = game::LevelFile::RoadWidth(level.players) * 0.5f;
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& p = level.pieces[i];
        const bool decoration = Decorations().count(p.templateName) != 0;
        const glm::vec3 at = spline.PositionAtDistance(p.distance);
        const glm::vec3 right = RightOf(spline.TangentAtDistance(p.distance));
        const glm::vec3 placed = at + right * p.offset + glm::vec3(0, p.height, 0);
        const int copies = p.clonable ? level.players : 1;
        // The step is a fixed world direction, while right turns with the track.
        const glm::vec3 step = p.clonable ? CloneVector(p.cloneDirection) * game::LevelMgr::kLaneSpacing : glm::vec3(0.0f);
        std::vector<float> xs;
        for (int c = 0; c < copies; ++c) {
            const glm::vec3 pos = placed + step * static_cast<float>(c);
            // Measures each copy sideways from the track; height drops out because right is level.
            // On a straight along +z, a step of 3.5 along x stays 3.5, but where the track has
            // turned by 60 degrees it shrinks to 1.75 and the copies no longer match the lanes.
            xs.push_back(glm::dot(pos - at, right));
        }
        bool offRoad = false;
        if (!decoration) {
            for (std::size_t c = 0; c < xs.size() && !offRoad; ++c) {
                // The small margin absorbs rounding for a piece placed exactly at the edge. The
                // first copy beyond it ends the loop, so a piece gets at most one such finding.
                if (std::fabs(xs[c]) <= halfRoad + 1e-3f) continue;
                Add(out, level.source, PieceField(i, "offset"),
                    "'" + p.templateName + "' on the road (at most " + Figure(halfRoad) + " either side for " +
                        std::to_string(level.players) + (level.players == 1 ? " racer" : " racers") + "), but " +
                        (c == 0 ? std::string("it stands") : "its lane copy " + std::to_string(c)) + " at " + Figure(xs[c]));
                offRoad = true;
            }
        }
        const bool sideways = p.cloneDirection == game::CloneDirection::LEFT || p.cloneDirection == game::CloneDirection::RIGHT;
        // A piece already reported off the road is not reported again for its lanes. Copies that
        // do not go left or right are not meant to pair up with racers.
        if (offRoad || !p.clonable || level.players < 2 || !sideways) continue;
        std::vector<float> sorted = xs;
        std::sort(sorted.begin(), sorted.end());
        // Finds the smallest and largest shift of a copy from its lane. With lanes at -1.75 and
        // 1.75, copies at -1.25 and 2.25 are both shifted by 0.5, so the spread is 0 and they line
        // up. Copies at -1.75 and 0 are shifted by 0 and -1.75, and that spread of 1.75 exceeds
        // the tolerance. LanePositions must give at least as many lanes as there are copies.
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t c = 0; c < sorted.size(); ++c) {
            lo = std::min(lo, sorted[c] - lanes[c]);
            hi = std::max(hi, sorted[c] - lanes[c]);
        }
        if (hi - lo > kLaneTolerance)
            Add(out, level.source, PieceField(i, "clone"),
                "lane copies that keep one place beside each racer (racers at x " + List(lanes) + "); '" + p.templateName +
                    "' and its copies land at x " + List(xs) + " (a bend here turns the lanes, but copies move along world x)");
        else if (!decoration && std::max(std::fabs(lo), std::fabs(hi)) > 1.0f)
            Add(out, level.source, PieceField(i, "offset"),
                "'" + p.templateName + "' in the racers' lanes (x " + List(lanes) + "); it and its copies land at x " + List(xs));
    }
}

// A slab tagged "Ground", its top at the track, under every lane wherever the
// track has no gap.
void CheckRoad(const LevelData& level, const engine::Spline& spline, std::vector<LevelFinding>& out) {
    const std::vector<float>& lanes = game::LevelMgr::LanePositions(level.players);
    const float length = spline.Length();
    // Has to come before the ray casts, so that they meet the pieces where the level was just
    // built.
    engine::Physics::SyncTransforms();
    std::array<engine::RaycastHit, 16> hits{};
    for (float lane : lanes) {
        // Start of the open stretch without road, or -1 when there is none. Reporting a stretch
        // resets it, so one lane can yield several findings.
        float missingFrom = -1;
        auto report = [&](float to) {
            Add(out, level.source, "track",
                "road under every lane outside the gaps, but the lane at x " + Figure(lane) + " has none from " +
                    Figure(missingFrom) + " to " + Figure(to));
            missingFrom = -1;
        };
        const int steps = static_cast<int>(std::floor(length / kRoadProbeStep));
        // A track 100.6 long is probed at 0, 1, 2 and so on up to 100.
        for (int k = 0; k <= steps; ++k) {
            const float s = std::min(static_cast<float>(k) * kRoadProbeStep, length);
            bool inGap = GapAt(level, s, -kGapEdgeSlack) != nullptr;
            // A gap counts as found, so a missing stretch that runs up to a gap is closed and
            // reported there.
            bool found = inGap;
            if (!inGap) {
                const glm::vec3 at = spline.PositionAtDistance(s);
                const glm::vec3 probe = at + RightOf(spline.TangentAtDistance(s)) * lane;
                // The ray runs from 2 above the track to 2 below it. All hits are searched,
                // because a piece standing on the road can be struck as well; only a "Ground"
                // surface within 0.1 of the track's height counts as road, so the top of a wall
                // does not.
                const int n = engine::Physics::Raycast(probe + glm::vec3(0, 2, 0), {0, -1, 0}, 4.0f, hits);
                for (int h = 0; h < n && !found; ++h) {
                    const engine::Object* o = hits[static_cast<std::size_t>(h)].GetObject();
                    found = o != nullptr && o->CompareTag("Ground") &&
                            std::fabs(hits[static_cast<std::size_t>(h)].point.y - at.y) < kRoadTopTolerance;
                }
            }
            if (!found && missingFrom < 0) missingFrom = s;
            if (found && missingFrom >= 0) report(s);
        }
        // A stretch still open after the last probe is reported up to the track's end.
        if (missingFrom >= 0) report(length);
    }
}

// Which looped levels ever come up on a key level: with an odd count of looped
// levels every one does in turn; with an even count the same half every time.
std::set<std::size_t> KeyLoopedIndices(std::size_t looped) {
    std::set<std::size_t> out;
    if (looped == 0) return out;
    // Walks two full rounds of the loop, with level number 2 falling on the first looped level.
    // Suppose even numbers were key levels: with 3 looped levels, numbers 2, 4 and 6 hit indices
    // 0, 2 and 1, so all of them; with 4, numbers 2, 4, 6 and 8 hit only 0 and 2. A single round
    // would miss index 1 in the first case.
    for (std::int64_t n = 2; n < 2 + 2 * static_cast<std::int64_t>(looped); ++n)
        if (game::LevelMgr::IsKeyLevel(n)) out.insert(static_cast<std::size_t>((n - 2) % static_cast<std::int64_t>(looped)));
    return out;
}

} // namespace

int LevelCheckResult::Errors() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const LevelFinding& f) { return !f.warning; }));
}
int LevelCheckResult::Warnings() const { return static_cast<int>(findings.size()) - Errors(); }

bool LoadPieceTemplates(const std::string& configPath, engine::World& world, std::string* error) {
    // The configuration must load before the templates are registered. On failure nothing is
    // registered and error is left as the loader set it.
    if (game::Const::Load(configPath, error, &world) == nullptr) return false;
    game::content::RegisterTemplates();
    return true;
}

void CheckLevel(const LevelData& level, bool keyLevel, engine::World& world, std::vector<LevelFinding>& out) {
    CheckFinish(level, out);
    CheckStanding(level, out);
    CheckTags(level, world, out);
    if (keyLevel && std::none_of(level.pieces.begin(), level.pieces.end(),
                                 [](const LevelPiece& p) { return p.templateName == "BalloonPile"; }))
        Add(out, level.source, "pieces",
            "a BalloonPile: this level comes up as a key level, and the key is placed on its first balloon pile");

    // Built only after CheckTags has removed its template copies, so the rays meet this level's
    // pieces alone.
    engine::Object* root = world.CreateObject("LevelCheck");
    game::LevelFile::Build(level, *root);
    const game::Level* built = root->GetComponent<game::Level>();
    // Without a spline there is nothing to measure along, so both track checks are skipped.
    if (built != nullptr && built->spline) {
        CheckLanes(level, *built->spline, out);
        CheckRoad(level, *built->spline, out);
    }
    // Must go before the next level is built, or its rays could strike this level's road and hide
    // a hole. The built pointer is dead from here on.
    world.DestroyImmediate(root);
}

LevelCheckResult CheckLevelFolder(const std::string& dir, engine::World& world) {
    LevelCheckResult result;
    auto& out = result.findings;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Add(out, dir, "", "a folder of level files with its index.json, not " +
                              std::string(fs::exists(dir, ec) ? "a file" : "a missing path"));
        return result;
    }
    std::string error;
    nlohmann::json doc;
    const std::string indexPath = (fs::path(dir) / "index.json").string();
    game::LevelIndex index;
    const bool indexOk = game::LevelFile::ReadFile(indexPath, &doc, &error) &&
                         game::LevelFile::ParseIndex(doc, indexPath, &index, &error);
    if (!indexOk) {
        // Filled in by hand because the loader's error is already the whole line; Add would put
        // the file name and "expected" in front of it again. The level files are still checked
        // after a bad index.
        LevelFinding f;
        f.file = indexPath;
        f.text = error;
        out.push_back(f);
    }

    // Every level file of the folder, listed or not, in name order.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != "index.json")
            files.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());

    std::set<std::string> listed(index.levels.begin(), index.levels.end());
    listed.insert(index.looped.begin(), index.looped.end());
    std::set<std::string> keyLevels;
    // The second listed level is a key level; the looped ones are added from their own numbering
    // below.
    if (index.levels.size() > 1) keyLevels.insert(index.levels[1]);
    for (std::size_t i : KeyLoopedIndices(index.looped.size())) keyLevels.insert(index.looped[i]);
    if (indexOk) {
        auto missing = [&](const std::vector<std::string>& names, const char* key) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (!fs::is_regular_file(fs::path(dir) / (names[i] + ".json"), ec))
                    Add(out, indexPath, std::string(key) + "[" + std::to_string(i) + "]",
                        "the name of a level file in " + dir + ", but " + names[i] + ".json is not there");
        };
        missing(index.levels, "levels");
        missing(index.looped, "looped");
    }

    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        // Counts files that fail to parse as well.
        ++result.levelsChecked;
        nlohmann::json level;
        game::LevelData data;
        if (!game::LevelFile::ReadFile(file.string(), &level, &error) ||
            !game::LevelFile::Parse(level, file.string(), &data, &error)) {
            LevelFinding f;
            f.file = file.string();
            f.text = error;
            out.push_back(f);
            // The playability rules need parsed data, so a rejected file gets only the loader's
            // finding.
            continue;
        }
        // Only judged against an index that could be read, or every file would look unlisted. As a
        // warning it does not add to Errors().
        if (indexOk && listed.count(name) == 0)
            Add(out, file.string(), "", "the file to be listed in index.json; it is never played", true);
        CheckLevel(data, keyLevels.count(name) != 0, world, out);
    }
    return result;
}

} // namespace tools
