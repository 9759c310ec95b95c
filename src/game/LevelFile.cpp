/*
 * Turns JSON level files into levels in the world, in two stages. LoadFolder reads the index,
 * checks that each named file is there and registers a template that holds only the path;
 * BuildFromFile later reads that file, has ParsePlayable check it and lets Build create the
 * objects. The checks throw a Bad at the first wrong field, and Parse and ParseIndex turn it into
 * one logged message through Fail. Distances are measured along the track from its first point, so
 * the track is checked and measured before the finish, pieces and gaps that are limited by its
 * length. Piece templates must be registered before a level is parsed, since Parse looks them up.
 */
#include "game/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "finish/AB34Finish.h"
#include "finish/AB52Finish.h"
#include "finish/BalloonMultiplier.h"
#include "game/Level.h"
#include "game/LevelMgr.h"
#include "engine/spline/Spline.h"

namespace game {
namespace {

// Carries one refused field and what was expected there. The helpers throw it, and only Parse and
// ParseIndex catch it, so a helper that can throw has to be called from inside their try blocks.
struct Bad {
    std::string field;
    std::string expected;
};

using Limits = LevelLimits;

// Limits print as people write them: 20000, not 20000.000000.
std::string Figure(double v) {
    // Default stream formatting keeps six significant digits: 1234.5678 reads 1234.57.
    std::ostringstream out;
    out << v;
    return out.str();
}

// Figures in the rules' messages, to two places.
std::string Rounded(double v) {
    std::ostringstream out;
    // 7.126 becomes 712.6, rounds to 713 and prints as 7.13; trailing zeros are not printed, so
    // 7.0 reads 7.
    out << std::round(v * 100.0) / 100.0;
    return out.str();
}

std::string Range(double lo, double hi) { return "a number from " + Figure(lo) + " to " + Figure(hi); }

// Every member of obj must be one of the known names: a misspelt field would
// otherwise be silently ignored.
void OnlyFields(const nlohmann::json& obj, const std::string& at, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : obj.items()) {
        // The loop runs through all the names even after a match, because the message lists the
        // whole set. The prefix in at makes the field readable: an unknown "cube" inside the
        // finish is reported as "finish.cube".
        bool ok = false;
        std::string names;
        for (const char* k : known) {
            ok = ok || key == k;
            names += (names.empty() ? "" : ", ") + std::string(k);
        }
        if (!ok) throw Bad{at + key, "one of the known fields (" + names + "), not an unknown field"};
    }
}

// Read as a double and checked before it narrows, so 1e308 is refused instead of
// becoming an infinite position.
float Number(const nlohmann::json& j, const std::string& key, const std::string& at, float fallback, bool required,
             double lo, double hi) {
    // The fallback is for an absent key only. A key that is present but null is not a number and
    // is refused, even where the field is optional.
    if (!j.contains(key)) {
        if (required) throw Bad{at + key, Range(lo, hi)};
        return fallback;
    }
    const nlohmann::json& v = j[key];
    // The type is tested before get, here and in the other readers: get on a wrong type throws the
    // JSON library's own exception, which Parse does not catch.
    if (!v.is_number()) throw Bad{at + key, Range(lo, hi)};
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) throw Bad{at + key, Range(lo, hi) + ", not " + v.dump()};
    return static_cast<float>(d);
}

// Whole numbers are checked at their full width: 2^32 + 1 must not pass as 1.
int Integer(const nlohmann::json& v, const std::string& field, int lo, int hi, const std::string& expected) {
    // The parser stores whole numbers without a minus sign as unsigned and negative ones as
    // signed, so both forms are handled. 4294967297 fails the test against hi, where a narrowing
    // cast first would have made it 1. A number written as 3.0 is a floating value and falls
    // through to the error. The unsigned branch expects hi not to be negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= lo && i <= hi) return static_cast<int>(i);
    }
    throw Bad{field, expected + ", not " + v.dump()};
}

glm::vec3 Vec3(const nlohmann::json& v, const std::string& at) {
    const std::string expected = "an array of three numbers from " + Figure(-Limits::kMaxCoordinate) + " to " +
                                 Figure(Limits::kMaxCoordinate);
    // Exactly three entries: a missing height is an error, not a zero.
    if (!v.is_array() || v.size() != 3) throw Bad{at, expected};
    glm::vec3 out;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) throw Bad{at, expected};
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > Limits::kMaxCoordinate) throw Bad{at, expected + ", not " + v.dump()};
        out[static_cast<int>(i)] = static_cast<float>(d);
    }
    return out;
}

// Checked segment by segment: a point on top of the one before, or a climb so steep
// that the track has no "forward" left, would give the racers and the road no facing.
void CheckSegment(const glm::vec3& from, const glm::vec3& to, const std::string& at) {
    // The difference is taken in double, so that two close points far from the origin do not lose
    // their distance to float subtraction.
    const glm::dvec3 d = glm::dvec3(to) - glm::dvec3(from);
    const double run = std::sqrt(d.x * d.x + d.z * d.z);
    const double length = glm::length(d);
    if (length < Limits::kMinSegment)
        throw Bad{at, "a point at least " + Figure(Limits::kMinSegment) + " from the one before"};
    // The allowed climb grows with the level distance covered: a 45 degree limit would allow 5 up
    // over 5 along. For a vertical segment run is 0, so maxRise is 0 and any climb is refused.
    const double maxRise = run * std::tan(Limits::kMaxSlopeDegrees * 3.14159265358979323846 / 180.0);
    if (std::fabs(d.y) > maxRise)
        throw Bad{at, "a point that climbs or falls at most " + Figure(Limits::kMaxSlopeDegrees) +
                          " degrees from the one before (a vertical track has no forward)"};
}

// Returns a reference to one static map, because Parse compares the result of find from one call
// with end from another; iterators of two separate copies could not be compared.
const std::map<std::string, CloneDirection>& Directions() {
    static const std::map<std::string, CloneDirection> d{{"FORWARD", CloneDirection::FORWARD}, {"BACK", CloneDirection::BACK},
                                                         {"LEFT", CloneDirection::LEFT},       {"RIGHT", CloneDirection::RIGHT},
                                                         {"UP", CloneDirection::UP},           {"DOWN", CloneDirection::DOWN}};
    return d;
}

// A level name is a bare file name in the level folder: no separators, no "..",
// nothing that could be read as a path elsewhere.
bool PlainName(const std::string& name) {
    // The first character rules out "..", hidden files and names that read like a command option.
    // The size counts bytes, and the loop checks bytes too, so accented letters are refused.
    if (name.empty() || name.size() > 100 || name[0] == '.' || name[0] == '-') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::string> Names(const nlohmann::json& doc, const std::string& key, std::size_t minimum) {
    // Both lists are required: a missing key is an error, not an empty list. Repeated names are
    // kept, as a level may come up more than once in the order.
    if (!doc.contains(key) || !doc[key].is_array()) throw Bad{key, "an array of level names"};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < doc[key].size(); ++i) {
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!doc[key][i].is_string()) throw Bad{at, "a level name"};
        const std::string name = doc[key][i].get<std::string>();
        if (!PlainName(name))
            throw Bad{at, "the name of a level file in the level folder (letters, digits, '_', '-' and '.', no folders), not " +
                              doc[key][i].dump()};
        out.push_back(name);
    }
    if (out.size() < minimum) throw Bad{key, "at least " + std::to_string(minimum) + " level names"};
    return out;
}

// [[from, to], ...] along the track, in order and apart from each other.
std::vector<LevelGap> Gaps(const nlohmann::json& j, double length) {
    if (!j.is_array() || j.size() > Limits::kMaxPieces)
        throw Bad{"gaps", "an array of at most " + std::to_string(Limits::kMaxPieces) + " [from, to] pairs"};
    std::vector<LevelGap> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = "gaps[" + std::to_string(i) + "]";
        const auto& g = j[i];
        const std::string expected = "a pair [from, to] of distances along the track, " + Range(0, length);
        // The size is checked before the two entries are read, and both must be numbers before get
        // is called on them.
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number()) throw Bad{at, expected};
        const double from = g[0].get<double>(), to = g[1].get<double>();
        if (!std::isfinite(from) || !std::isfinite(to) || from < 0 || to > length) throw Bad{at, expected + ", not " + g.dump()};
        if (!(to > from)) throw Bad{at, "a pair [from, to] with from before to, not " + g.dump()};
        // Keeping the list sorted and free of overlaps is what lets LayGround walk it once from
        // start to end: after [10, 20] a gap [15, 25] is refused.
        if (!out.empty() && from < out.back().to) throw Bad{at, "a gap starting after the end of the one before"};
        out.push_back({static_cast<float>(from), static_cast<float>(to)});
    }
    return out;
}

// Faces along fwd with the track's up; a tangent that points straight up or down
// (a hairpin can make one even between gentle segments) faces along the track's
// direction of travel instead of turning into NaN.
glm::quat Facing(glm::vec3 fwd) {
    // Written as a negated comparison so that a NaN length is caught along with a zero one;
    // normalizing either would spread NaN into the rotation. The fallback is no rotation.
    if (!(glm::length(fwd) > 1e-6f)) return glm::quat(1, 0, 0, 0);
    fwd = glm::normalize(fwd);
    // Looking along the up vector leaves the rotation undefined, so within about 2.6 degrees of
    // vertical (0.999 is the cosine) the z axis serves as up instead.
    const glm::vec3 up = std::fabs(fwd.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(fwd, up);
}

// Sideways is level with the ground, whatever the track's slope.
glm::vec3 RightOf(const glm::vec3& fwd) {
    // Dropping the height first keeps an offset piece level with the track on a slope. In this
    // left-handed space a track along +z has its right at +x, and one along +x has it at -z. A
    // vertical direction has no level part and gets +x.
    const glm::vec3 flat(fwd.x, 0.0f, fwd.z);
    if (!(glm::length(flat) > 1e-6f)) return {1, 0, 0};
    return glm::normalize(glm::cross(glm::vec3(0, 1, 0), flat));
}

// The cube finish's own option; a sky finish's blocks are not one of them.
void ParseCubeFinish(const nlohmann::json& finish, LevelData* d) {
    // Relies on finishType being set already, so ParseFinish calls it after reading the type. An
    // option that belongs to the other kind of finish is refused, not ignored.
    const bool cube = d->finishType == "cube";
    if (cube && finish.contains("multipliers"))
        throw Bad{"finish.multipliers", "no multiplier blocks on a finish whose type is \"cube\""};
    if (!finish.contains("cubes")) return;
    if (!cube) throw Bad{"finish.cubes", "no cube count on a finish whose type is not \"cube\""};
    const std::string range = std::to_string(Limits::kMinFinishCubes) + " to " + std::to_string(Limits::kMaxFinishCubes);
    d->finishCubes = Integer(finish["cubes"], "finish.cubes", Limits::kMinFinishCubes, Limits::kMaxFinishCubes,
                             "a whole number of cubes from " + range);
}

// The finish's kind and its options. The finish begins at `distance` and its layout
// must fit on the track from there; without a distance it goes as late as it fits.
void ParseFinish(const nlohmann::json& f, double length, LevelData* d) {
    if (!f.is_object()) throw Bad{"finish", "an object"};
    OnlyFields(f, "finish.", {"distance", "type", "multipliers", "cubes"});
    // Without a type the default of LevelData stands. A type that is not a string becomes an empty
    // one here and fails the comparison, with the original value shown in the message.
    if (f.contains("type")) {
        const std::string type = f["type"].is_string() ? f["type"].get<std::string>() : "";
        if (type != "sky" && type != "cube") throw Bad{"finish.type", "\"sky\" or \"cube\", not " + f["type"].dump()};
        d->finishType = type;
    }
    ParseCubeFinish(f, d);
    if (f.contains("multipliers"))
        d->sky.multipliers = Integer(f["multipliers"], "finish.multipliers", SkyFinishOptions::kMinMultipliers,
                                     SkyFinishOptions::kMaxMultipliers,
                                     "a whole number from " + std::to_string(SkyFinishOptions::kMinMultipliers) + " to " +
                                         std::to_string(SkyFinishOptions::kMaxMultipliers));
    // Leaving finishDistance untouched tells FinishDistance and Build to choose the place
    // themselves.
    if (!f.contains("distance")) return;
    // A sky finish needs road for its whole layout, so its start is limited to the track's length
    // less that room; other finishes may start anywhere up to the end. On a track of 100 with a
    // layout of 30, a distance of 70 passes and 80 gets the message about the run-up. 120 is
    // beyond the track itself and gets the plain range error from Number.
    const double room = d->finishType == "sky" ? SkyFinishLayout::Length(d->sky.multipliers) : 0.0;
    const double last = std::max(0.0, length - room);
    if (room > 0 && f["distance"].is_number() && f["distance"].get<double>() > last && f["distance"].get<double>() <= length)
        throw Bad{"finish.distance", Range(0, last) + ", so the sky finish's run-up (" + Figure(room) +
                                         " long) fits on the track, not " + f["distance"].dump()};
    d->finishDistance = Number(f, "distance", "finish.", -1, true, 0, length);
}

// "value" and "kind" belong to balloon gates only.
void ParseGate(const nlohmann::json& p, const std::string& at, LevelPiece* piece) {
    // Whether a piece is a gate is read from its template, not its name. Parse has checked that
    // the template exists before this is called.
    const bool gate = engine::Assets::Get("Pieces/" + piece->templateName)->GetComponentInChildren<BalloonMultiplier>(true) != nullptr;
    for (const char* key : {"value", "kind"})
        if (p.contains(key) && !gate) throw Bad{at + key, "no " + std::string(key) + " on a '" + piece->templateName + "' (only a balloon gate has one)"};
    if (p.contains("value")) {
        const std::string range = "a whole number from " + std::to_string(-Limits::kMaxGateValue) + " to " +
                                  std::to_string(Limits::kMaxGateValue);
        piece->value = Integer(p["value"], at + "value", -Limits::kMaxGateValue, Limits::kMaxGateValue, range);
        // Kept beside the value because 0 is a legal value and must not be taken for "not given".
        piece->hasValue = true;
    }
    if (p.contains("kind")) {
        const auto& k = p["kind"];
        const std::string kind = k.is_string() ? k.get<std::string>() : "";
        if (kind != "Multiply" && kind != "Add" && kind != "Subtract") throw Bad{at + "kind", "Multiply, Add or Subtract, not " + k.dump()};
        piece->kind = kind;
    }
}

// The cube finish stands on the track at the finish, its row running straight on
// along the track's direction there.
void AddCubeFinish(const LevelData& data, const engine::Spline& spline, float at, engine::Object& finish) {
    engine::Object* t = engine::Assets::Find("Finishes/CubeFinish");
    if (t == nullptr) return;
    engine::Object* cubes = finish.GetWorld()->Instantiate(*t, finish.transform());
    // Build places the finish object but does not turn it, so the direction of the row is set on
    // the cubes themselves.
    cubes->transform()->SetLocalRotation(Facing(spline.TangentAtDistance(at)));
    if (AB34Finish* row = cubes->GetComponentInChildren<AB34Finish>(true)) row->LayRow(data.finishCubes);
}

// One builder per kind of finish, each hanging its parts under the finish's root.
void BuildFinish(const LevelData& data, const engine::Spline& spline, float at, engine::Object& root, AB52Finish& finish) {
    // A sky finish is laid in the level root, since its parts stand at points along the spline; a
    // cube finish hangs under the finish object and moves with it. With any other type neither
    // layout is built.
    if (data.finishType == "sky") SkyFinishLayout::Build(data.sky, spline, at, root, finish);
    if (data.finishType == "cube") AddCubeFinish(data, spline, at, *finish.GetObject());
}

float DefaultFinishDistance(const LevelData& data, float length) {
    const float room = data.finishType == "sky" ? SkyFinishLayout::Length(data.sky.multipliers) : 0.0f;
    // Places the layout so that it ends where the track ends; on a track shorter than the layout
    // it starts at 0.
    return std::max(0.0f, length - room);
}

void ApplyGate(const LevelPiece& p, engine::Object& piece) {
    BalloonMultiplier* gate = piece.GetComponentInChildren<BalloonMultiplier>(true);
    if (gate == nullptr) return;
    // Whatever the level file leaves out keeps the template's setting; an empty kind matches none
    // of the three names.
    if (p.hasValue) gate->Value = p.value;
    if (p.kind == "Multiply") gate->AddType = AddType::Multiply;
    if (p.kind == "Add") gate->AddType = AddType::Add;
    if (p.kind == "Subtract") gate->AddType = AddType::Subtract;
}

bool Fail(const std::string& source, const Bad& b, std::string* error) {
    // The message reads, for example, "a.json: field 'players': expected 1, 2 or 3, not 5".
    // Returning false lets callers log and leave in one statement; error may be null.
    const std::string msg = source + ": field '" + b.field + "': expected " + b.expected;
    engine::Log::Error(msg);
    if (error != nullptr) *error = msg;
    return false;
}

} // namespace

bool LevelFile::Parse(const nlohmann::json& doc, const std::string& source, LevelData* out, std::string* error) {
    // Everything is collected in a local object and moved to out at the very end, so a refused
    // file leaves the caller's data as it was.
    LevelData d;
    d.source = source;
    try {
        if (!doc.is_object()) throw Bad{"(document)", "an object"};
        OnlyFields(doc, "", {"players", "startHeight", "track", "finish", "pieces", "gaps"});
        if (doc.contains("players")) d.players = Integer(doc["players"], "players", 1, 3, "1, 2 or 3");
        d.startHeight = Number(doc, "startHeight", "", 0, false, Limits::kMinStartHeight, Limits::kMaxStartHeight);
        const std::string trackExpected = "an array of 2 to " + std::to_string(Limits::kMaxTrackPoints) + " points [x, y, z]";
        if (!doc.contains("track") || !doc["track"].is_array() || doc["track"].size() < 2 ||
            doc["track"].size() > Limits::kMaxTrackPoints)
            throw Bad{"track", trackExpected};
        // Summed in double over straight segments as the points are checked. It then serves as the
        // upper limit for the finish, the pieces and the gaps, which is why the track is read
        // before them.
        double length = 0;
        for (std::size_t i = 0; i < doc["track"].size(); ++i) {
            const std::string at = "track[" + std::to_string(i) + "]";
            d.track.push_back(Vec3(doc["track"][i], at));
            if (i > 0) {
                CheckSegment(d.track[i - 1], d.track[i], at);
                length += glm::distance(glm::dvec3(d.track[i - 1]), glm::dvec3(d.track[i]));
            }
        }
        if (length > Limits::kMaxTrackLength)
            throw Bad{"track", "a track at most " + Figure(Limits::kMaxTrackLength) + " long, not " + Figure(length)};
        if (doc.contains("finish")) ParseFinish(doc["finish"], length, &d);
        if (doc.contains("pieces")) {
            if (!doc["pieces"].is_array() || doc["pieces"].size() > Limits::kMaxPieces)
                throw Bad{"pieces", "an array of at most " + std::to_string(Limits::kMaxPieces) + " pieces"};
            for (std::size_t i = 0; i < doc["pieces"].size(); ++i) {
                const auto& p = doc["pieces"][i];
                const std::string at = "pieces[" + std::to_string(i) + "].";
                if (!p.is_object()) throw Bad{"pieces[" + std::to_string(i) + "]", "an object"};
                OnlyFields(p, at, {"template", "distance", "offset", "height", "clone", "value", "kind"});
                LevelPiece piece;
                if (!p.contains("template") || !p["template"].is_string())
                    throw Bad{at + "template", "the name of a piece template"};
                piece.templateName = p["template"].get<std::string>();
                // A misspelt template is reported here with its field, since Build would pass over
                // it without a word.
                if (!engine::Assets::Exists("Pieces/" + piece.templateName))
                    throw Bad{at + "template", "a known piece template, not '" + piece.templateName + "'"};
                piece.distance = Number(p, "distance", at, 0, true, 0, length);
                piece.offset = Number(p, "offset", at, 0, false, -Limits::kMaxOffset, Limits::kMaxOffset);
                piece.height = Number(p, "height", at, 0, false, Limits::kMinHeight, Limits::kMaxHeight);
                if (p.contains("clone")) {
                    const auto& c = p["clone"];
                    auto it = c.is_string() ? Directions().find(c.get<std::string>()) : Directions().end();
                    if (it == Directions().end()) throw Bad{at + "clone", "FORWARD, BACK, LEFT, RIGHT, UP or DOWN"};
                    piece.clonable = true;
                    piece.cloneDirection = it->second;
                }
                ParseGate(p, at, &piece);
                d.pieces.push_back(piece);
            }
        }
        if (doc.contains("gaps")) d.gaps = Gaps(doc["gaps"], length);
    } catch (const Bad& b) {
        return Fail(source, b, error);
    }
    // The name is the file name without folder and extension: "levels/sea.json" gives "sea".
    d.name = std::filesystem::path(source).stem().string();
    *out = std::move(d);
    return true;
}

bool LevelFile::ParseIndex(const nlohmann::json& doc, const std::string& source, LevelIndex* out, std::string* error) {
    try {
        if (!doc.is_object()) throw Bad{"(document)", "an object"};
        OnlyFields(doc, "", {"levels", "looped"});
        // levels is assigned before looped is checked, so out should be read only when this
        // returns true.
        out->levels = Names(doc, "levels", 2);
        out->looped = Names(doc, "looped", 1);
    } catch (const Bad& b) {
        return Fail(source, b, error);
    }
    return true;
}

float LevelFile::FinishDistance(const LevelData& level) {
    // A negative finishDistance means none was given; 0 is a real place at the start of the track.
    return level.finishDistance >= 0 ? level.finishDistance : DefaultFinishDistance(level, TrackLength(level.track));
}

std::vector<LevelBreach> LevelFile::EndRules(const LevelData& level) {
    std::vector<LevelBreach> out;
    const float length = TrackLength(level.track);
    const bool given = level.finishDistance >= 0;
    const float finish = FinishDistance(level);
    // The breach names the field the level's writer can change: the distance if there is one,
    // otherwise the track, whose length decided where the finish went.
    const std::string field = given ? "finish.distance" : "track";
    const float start = LevelMgr::kStartDistance;
    if (finish < start + Limits::kRoomBeforeFinish)
        out.push_back({field, "a finish at least " + Rounded(Limits::kRoomBeforeFinish) + " after the start line (at " +
                                  Rounded(start) + "), not at " + Rounded(finish)});
    if (length - finish < Limits::kRunOutAfterFinish)
        out.push_back({field, "at least " + Rounded(Limits::kRunOutAfterFinish) +
                                  " of track after the finish for the run-out; the finish is at " + Rounded(finish) +
                                  " of " + Rounded(length)});
    for (std::size_t i = 0; i < level.gaps.size(); ++i) {
        const LevelGap& g = level.gaps[i];
        // Widens the finish by the clearance on both sides and tests for overlap. With a finish at
        // 50 and a clearance of 5, a gap [40, 45] would pass and [40, 46] would not.
        if (g.to > finish - Limits::kFinishClearOfGaps && g.from < finish + Limits::kFinishClearOfGaps)
            out.push_back({"gaps[" + std::to_string(i) + "]", "a gap at least " + Rounded(Limits::kFinishClearOfGaps) +
                                                                 " clear of the finish at " + Rounded(finish) + ", not [" +
                                                                 Rounded(g.from) + ", " + Rounded(g.to) + "]"});
    }
    return out;
}

bool LevelFile::ParsePlayable(const nlohmann::json& doc, const std::string& source, LevelData* out, std::string* error) {
    LevelData data;
    if (!Parse(doc, source, &data, error)) return false;
    // Parse checks each field by itself; these rules need the finish, track and gaps together.
    // EndRules lists every breach, but only the first one is reported.
    const std::vector<LevelBreach> breaches = EndRules(data);
    if (!breaches.empty()) return Fail(source, Bad{breaches.front().field, breaches.front().expected}, error);
    *out = std::move(data);
    return true;
}

bool LevelFile::ReadFile(const std::string& path, nlohmann::json* doc, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        const std::string msg = path + ": cannot be read";
        engine::Log::Error(msg);
        if (error != nullptr) *error = msg;
        return false;
    }
    std::stringstream text;
    // An empty file gets through here as empty text and is then reported by ParseText as invalid
    // JSON, not as unreadable.
    text << in.rdbuf();
    return ParseText(text.str(), path, doc, error);
}

bool LevelFile::ParseText(const std::string& text, const std::string& path, nlohmann::json* doc, std::string* error) {
    try {
        *doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors and numbers too large for any type (1e400) alike.
        const std::string msg = path + ": not valid JSON (" + e.what() + ")";
        engine::Log::Error(msg);
        if (error != nullptr) *error = msg;
        return false;
    }
    return true;
}

float LevelFile::TrackLength(const std::vector<glm::vec3>& track) {
    float len = 0;
    for (std::size_t i = 1; i < track.size(); ++i) len += glm::distance(track[i - 1], track[i]);
    return len;
}

glm::vec3 LevelFile::PointAt(const std::vector<glm::vec3>& track, float distance, glm::vec3* forward) {
    if (track.empty()) return glm::vec3(0.0f);
    if (track.size() == 1) return track[0];
    // Distances before the start are held at the first point. For the track (0,0,0), (0,0,10),
    // (0,0,30), distance 12 uses up the first segment's 10 and lands 2 into the second, at
    // (0,0,12). With fewer than two points the function has returned by now and forward is left as
    // it was.
    float left = std::max(0.0f, distance);
    for (std::size_t i = 1; i < track.size(); ++i) {
        const float seg = glm::distance(track[i - 1], track[i]);
        // The last segment is taken whatever is left, and the min below then holds the point at
        // the track's end.
        if (left <= seg || i + 1 == track.size()) {
            // Two equal points would divide by zero, so such a segment points along +z.
            const glm::vec3 dir = seg > 0 ? (track[i] - track[i - 1]) / seg : glm::vec3(0, 0, 1);
            if (forward != nullptr) *forward = dir;
            return track[i - 1] + dir * std::min(left, seg);
        }
        left -= seg;
    }
    return track.back();
}

float LevelFile::RoadWidth(int players) {
    // The lanes sit 3.5 apart; leave a shoulder beside the outer ones.
    return players >= 3 ? 10.5f : players == 2 ? 6.5f : 4.0f;
}

std::size_t LevelFile::GroundTileCount(float length) {
    // Also gives 0 for a NaN length, which must not reach the cast to a whole number. A stretch of
    // two and a half tiles gives 3, the last one laid shorter.
    if (!(length > 0.0f)) return 0;
    return static_cast<std::size_t>(std::ceil(static_cast<double>(length) / kGroundTileLength));
}

void LevelFile::LayGround(const engine::Spline& spline, int players, engine::Object& root, const std::vector<LevelGap>& gaps) {
    engine::Object* t = engine::Assets::Exists("Pieces/Ground") ? engine::Assets::Get("Pieces/Ground") : nullptr;
    // Without the ground template nothing is laid, the death zones included.
    if (t == nullptr) return;
    engine::World& world = *root.GetWorld();
    const float length = spline.Length();
    const float width = RoadWidth(players);
    auto place = [&](engine::Object& tmpl, const char* name, double from, double to, float overlap) {
        // A piece is placed at the middle of its stretch, turned to the track's direction there
        // and scaled along z to the stretch's length, so the templates are expected to be one unit
        // long and centred.
        const float middle = static_cast<float>((from + to) * 0.5);
        engine::Object* piece = world.Instantiate(tmpl, root.transform());
        piece->name = name;
        piece->transform()->SetLocalPosition(spline.PositionAtDistance(middle));
        piece->transform()->SetLocalRotation(Facing(spline.TangentAtDistance(middle)));
        piece->transform()->SetLocalScale({width, 1.0f, static_cast<float>(to - from) + overlap});
    };
    // Road from `from` to `to`, counted, not stepped: a float stepped by the tile
    // length stops moving on a long enough track. A little overlap hides the seams
    // on bends; none at a gap's edge, which must stay open.
    auto road = [&](double from, double to) {
        // Slivers, such as between two gaps that all but touch, get no tile; nor does a stretch
        // whose end is not past its start.
        if (to - from < 1e-3) return;
        const std::size_t tiles = GroundTileCount(static_cast<float>(to - from));
        for (std::size_t i = 0; i < tiles; ++i) {
            const double at = from + static_cast<double>(i) * kGroundTileLength;
            const double end = std::min<double>(at + kGroundTileLength, to);
            place(*t, "Ground", at, end, i + 1 < tiles ? 0.6f : 0.0f);
        }
    };
    engine::Object* pit = engine::Assets::Exists("Pieces/DeathZone") ? engine::Assets::Get("Pieces/DeathZone") : nullptr;
    double at = 0.0;
    // Walks the gaps in order, with at as the end of what is done. A track of 100 with gaps [20,
    // 25] and [60, 70] gets road 0 to 20, 25 to 60 and 70 to 100, and a death zone in each gap.
    // The gaps must be sorted, as Gaps makes sure.
    for (const LevelGap& g : gaps) {
        // The gaps were checked against the sum of straight segments, while this is the spline's
        // own length, so both ends are held to it; a gap wholly beyond it comes out empty and gets
        // no death zone.
        const double from = std::min<double>(g.from, length), to = std::min<double>(g.to, length);
        road(at, from);
        if (pit != nullptr && from < to) place(*pit, "DeathZone", from, to, 0.0f);
        at = to;
    }
    // The stretch after the finish too, so the run-out does not end in the sea.
    road(at, length);
}

void LevelFile::Build(const LevelData& data, engine::Object& root) {
    // Takes the data as already checked and reports nothing: a template it cannot find is passed
    // over. The root is expected at the world's origin, because spline positions are used as local
    // ones.
    engine::World& world = *root.GetWorld();
    Level* level = root.AddComponent<Level>();
    level->NumOfPlayers = data.players;
    level->sourceFile = data.source;
    level->trackPoints = data.track;

    engine::Object* start = world.CreateObject("PlayerStartingY", root.transform());
    start->transform()->SetLocalPosition({0.0f, data.startHeight, 0.0f});
    level->playerStartingYTransform = start->transform();

    engine::Object* track = world.CreateObject("Track", root.transform());
    level->trackObject = track;
    auto* spline = track->AddComponent<engine::Spline>();
    // The points go in first, since the finish, the ground and every piece below ask this spline
    // for positions and directions.
    spline->SetPoints(data.track);
    level->spline = spline;

    const float finishAt = data.finishDistance >= 0 ? data.finishDistance : DefaultFinishDistance(data, spline->Length());
    engine::Object* finish = world.CreateObject("Finish", root.transform());
    finish->transform()->SetLocalPosition(spline->PositionAtDistance(finishAt));
    // The component has to exist before BuildFinish, which passes it on to the sky layout.
    level->finish = finish->AddComponent<AB52Finish>();
    if (engine::Assets::Exists("Pieces/Finish"))
        if (engine::Object* t = engine::Assets::Get("Pieces/Finish")) world.Instantiate(*t, finish->transform());
    BuildFinish(data, *spline, finishAt, root, *level->finish);

    LayGround(*spline, data.players, root, data.gaps);

    for (const LevelPiece& p : data.pieces) {
        engine::Object* t = engine::Assets::Find("Pieces/" + p.templateName);
        if (t == nullptr) continue;
        // The template sits at the origin, so the spline's world space is the level's space.
        const glm::vec3 fwd = spline->TangentAtDistance(p.distance);
        const glm::vec3 at = spline->PositionAtDistance(p.distance);
        const glm::vec3 right = RightOf(fwd);
        engine::Object* piece = world.Instantiate(*t, root.transform());
        // The offset runs sideways and level, the height straight up. At (0,0,30) on a track along
        // +z, offset 2 and height 1 give (2,1,30).
        piece->transform()->SetLocalPosition(at + right * p.offset + glm::vec3(0, p.height, 0));
        piece->transform()->SetLocalRotation(Facing(fwd));
        ApplyGate(p, *piece);
        if (p.clonable) {
            // A template may already carry a Clonable; that one is changed, so the piece does not
            // end up with two directions.
            Clonable* c = piece->GetComponent<Clonable>();
            if (c == nullptr) c = piece->AddComponent<Clonable>();
            c->cloneDirection = p.cloneDirection;
        }
    }
}

bool LevelFile::LoadFolder(const std::string& dir, LevelIndex* index, std::string* error) {
    nlohmann::json doc;
    const std::string indexPath = (std::filesystem::path(dir) / "index.json").string();
    if (!ReadFile(indexPath, &doc, error) || !ParseIndex(doc, indexPath, index, error)) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(dir, ec);
    // Each name keeps the place it came from, so an error points at the entry in the index. A name
    // found in both lists is checked and registered once, under its first entry.
    std::vector<std::pair<std::string, std::string>> names; // field, name
    for (std::size_t i = 0; i < index->levels.size(); ++i) names.emplace_back("levels[" + std::to_string(i) + "]", index->levels[i]);
    for (std::size_t i = 0; i < index->looped.size(); ++i) names.emplace_back("looped[" + std::to_string(i) + "]", index->looped[i]);
    std::map<std::string, bool> done;
    for (const auto& [field, name] : names) {
        if (done[name]) continue;
        done[name] = true;
        const std::filesystem::path file = std::filesystem::path(dir) / (name + ".json");
        // The name itself is a bare file name; a link that leads out of the folder is
        // refused as well.
        const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
        // Compares whole path components, not characters: "/data/levels2/a.json" does not count as
        // inside "/data/levels", though it begins with the same text. The file is inside when
        // every component of the folder matches and something is left over. An empty folder is
        // tested separately because the second call has overwritten the error code of the first.
        const auto [inFolder, inReal] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
        if (ec || folder.empty() || inFolder != folder.end() || inReal == real.end())
            return Fail(indexPath, Bad{field, "a level file inside " + dir + ", not one that resolves to " + real.string()}, error);
        if (!std::filesystem::is_regular_file(real, ec))
            return Fail(indexPath, Bad{field, "the name of a level file in " + dir + ", but " + name + ".json is not there"},
                        error);
        // The builder only notes the path; the level file itself is not opened or parsed here, so
        // a mistake inside it shows up when the level is built. The path is captured by value
        // because the loop's own variable does not outlive the round.
        engine::Assets::Register("Levels/" + name, [path = file.string()](engine::Object& root) {
            Level* level = root.AddComponent<Level>();
            level->sourceFile = path;
            level->levelFile = path;
        });
    }
    return true;
}

bool LevelFile::BuildFromFile(const std::string& path, engine::Object& root, std::string* error) {
    nlohmann::json doc;
    LevelData data;
    // Nothing is added to root until the file has passed every check, so a refused level leaves
    // root as it was.
    if (!ReadFile(path, &doc, error) || !ParsePlayable(doc, path, &data, error)) return false;
    doc = nlohmann::json(); // the document can be as large as the level; let it go before building
    Build(data, root);
    return true;
}

} // namespace game
