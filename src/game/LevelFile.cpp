#include "game/LevelFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "finish/AB52Finish.h"
#include "game/Level.h"
#include "engine/spline/Spline.h"

namespace game {
namespace {

struct Bad {
    std::string field;
    std::string expected;
};

float Number(const nlohmann::json& j, const std::string& key, const std::string& at, float fallback, bool required) {
    if (!j.contains(key)) {
        if (required) throw Bad{at + key, "a number"};
        return fallback;
    }
    if (!j[key].is_number()) throw Bad{at + key, "a number"};
    return j[key].get<float>();
}

glm::vec3 Vec3(const nlohmann::json& v, const std::string& at) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw Bad{at, "an array of three numbers"};
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

const std::map<std::string, CloneDirection>& Directions() {
    static const std::map<std::string, CloneDirection> d{{"FORWARD", CloneDirection::FORWARD}, {"BACK", CloneDirection::BACK},
                                                         {"LEFT", CloneDirection::LEFT},       {"RIGHT", CloneDirection::RIGHT},
                                                         {"UP", CloneDirection::UP},           {"DOWN", CloneDirection::DOWN}};
    return d;
}

std::vector<std::string> Names(const nlohmann::json& doc, const std::string& key, std::size_t minimum) {
    if (!doc.contains(key) || !doc[key].is_array()) throw Bad{key, "an array of level names"};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < doc[key].size(); ++i) {
        if (!doc[key][i].is_string()) throw Bad{key + "[" + std::to_string(i) + "]", "a level name"};
        out.push_back(doc[key][i].get<std::string>());
    }
    if (out.size() < minimum) throw Bad{key, "at least " + std::to_string(minimum) + " level names"};
    return out;
}

// [[from, to], ...]: each gap at least a little long, in track order, apart from the next.
std::vector<LevelGap> Gaps(const nlohmann::json& j) {
    if (!j.is_array()) throw Bad{"gaps", "an array of [from, to] pairs"};
    std::vector<LevelGap> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = "gaps[" + std::to_string(i) + "]";
        const auto& g = j[i];
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
            throw Bad{at, "a pair [from, to] of distances along the track"};
        LevelGap gap{g[0].get<float>(), g[1].get<float>()};
        if (!(gap.from >= 0) || !(gap.to > gap.from)) throw Bad{at, "a pair [from, to] with 0 <= from < to"};
        if (!out.empty() && gap.from < out.back().to) throw Bad{at, "a gap starting after the end of the one before"};
        out.push_back(gap);
    }
    return out;
}

bool Fail(const std::string& source, const Bad& b, std::string* error) {
    const std::string msg = source + ": field '" + b.field + "': expected " + b.expected;
    engine::Log::Error(msg);
    if (error != nullptr) *error = msg;
    return false;
}

} // namespace

bool LevelFile::Parse(const nlohmann::json& doc, const std::string& source, LevelData* out, std::string* error) {
    LevelData d;
    d.source = source;
    try {
        if (!doc.is_object()) throw Bad{"(document)", "an object"};
        if (doc.contains("players")) {
            if (!doc["players"].is_number_integer() || doc["players"].get<int>() < 1 || doc["players"].get<int>() > 3)
                throw Bad{"players", "1, 2 or 3"};
            d.players = doc["players"].get<int>();
        }
        d.startHeight = Number(doc, "startHeight", "", 0, false);
        if (!doc.contains("track") || !doc["track"].is_array() || doc["track"].size() < 2)
            throw Bad{"track", "an array of at least two points [x, y, z]"};
        for (std::size_t i = 0; i < doc["track"].size(); ++i)
            d.track.push_back(Vec3(doc["track"][i], "track[" + std::to_string(i) + "]"));
        if (doc.contains("finish")) {
            if (!doc["finish"].is_object()) throw Bad{"finish", "an object"};
            d.finishDistance = Number(doc["finish"], "distance", "finish.", -1, true);
        }
        if (doc.contains("pieces")) {
            if (!doc["pieces"].is_array()) throw Bad{"pieces", "an array"};
            for (std::size_t i = 0; i < doc["pieces"].size(); ++i) {
                const auto& p = doc["pieces"][i];
                const std::string at = "pieces[" + std::to_string(i) + "].";
                if (!p.is_object()) throw Bad{"pieces[" + std::to_string(i) + "]", "an object"};
                LevelPiece piece;
                if (!p.contains("template") || !p["template"].is_string())
                    throw Bad{at + "template", "the name of a piece template"};
                piece.templateName = p["template"].get<std::string>();
                if (!engine::Assets::Exists("Pieces/" + piece.templateName))
                    throw Bad{at + "template", "a known piece template, not '" + piece.templateName + "'"};
                piece.distance = Number(p, "distance", at, 0, true);
                piece.offset = Number(p, "offset", at, 0, false);
                piece.height = Number(p, "height", at, 0, false);
                if (p.contains("clone")) {
                    const auto& c = p["clone"];
                    auto it = c.is_string() ? Directions().find(c.get<std::string>()) : Directions().end();
                    if (it == Directions().end()) throw Bad{at + "clone", "FORWARD, BACK, LEFT, RIGHT, UP or DOWN"};
                    piece.clonable = true;
                    piece.cloneDirection = it->second;
                }
                d.pieces.push_back(piece);
            }
        }
        if (doc.contains("gaps")) d.gaps = Gaps(doc["gaps"]);
    } catch (const Bad& b) {
        return Fail(source, b, error);
    }
    d.name = std::filesystem::path(source).stem().string();
    *out = std::move(d);
    return true;
}

bool LevelFile::ParseIndex(const nlohmann::json& doc, const std::string& source, LevelIndex* out, std::string* error) {
    try {
        if (!doc.is_object()) throw Bad{"(document)", "an object"};
        out->levels = Names(doc, "levels", 2);
        out->looped = Names(doc, "looped", 1);
    } catch (const Bad& b) {
        return Fail(source, b, error);
    }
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
    text << in.rdbuf();
    try {
        *doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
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
    float left = std::max(0.0f, distance);
    for (std::size_t i = 1; i < track.size(); ++i) {
        const float seg = glm::distance(track[i - 1], track[i]);
        if (left <= seg || i + 1 == track.size()) {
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

void LevelFile::LayGround(const engine::Spline& spline, int players, engine::Object& root, const std::vector<LevelGap>& gaps) {
    engine::Object* t = engine::Assets::Exists("Pieces/Ground") ? engine::Assets::Get("Pieces/Ground") : nullptr;
    if (t == nullptr) return;
    engine::World& world = *root.GetWorld();
    const float length = spline.Length();
    const float width = RoadWidth(players);
    auto place = [&](engine::Object& tmpl, const char* name, float from, float to, float overlap) {
        const float middle = (from + to) * 0.5f;
        const glm::vec3 fwd = spline.TangentAtDistance(middle);
        engine::Object* piece = world.Instantiate(tmpl, root.transform());
        piece->name = name;
        piece->transform()->SetLocalPosition(spline.PositionAtDistance(middle));
        piece->transform()->SetLocalRotation(glm::quatLookAtLH(fwd, glm::vec3(0, 1, 0)));
        piece->transform()->SetLocalScale({width, 1.0f, to - from + overlap});
    };
    // Road between the gaps, and the stretch after the finish too, so the run-out
    // does not end in the sea.
    float at = 0.0f;
    auto road = [&](float to) {
        // A little overlap hides the seams on bends; none at a gap's edge.
        for (; at < to - 1e-3f; at += kGroundTileLength) {
            const float end = std::min(at + kGroundTileLength, to);
            place(*t, "Ground", at, end, end < to ? 0.6f : 0.0f);
        }
    };
    engine::Object* pit = engine::Assets::Exists("Pieces/DeathZone") ? engine::Assets::Get("Pieces/DeathZone") : nullptr;
    for (const LevelGap& g : gaps) {
        road(std::min(g.from, length));
        at = std::min(g.to, length);
        if (pit != nullptr && g.from < length) place(*pit, "DeathZone", g.from, at, 0.0f);
    }
    road(length);
}

void LevelFile::Build(const LevelData& data, engine::Object& root) {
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
    spline->SetPoints(data.track);
    level->spline = spline;

    const float finishAt = data.finishDistance >= 0 ? data.finishDistance : spline->Length();
    engine::Object* finish = world.CreateObject("Finish", root.transform());
    finish->transform()->SetLocalPosition(spline->PositionAtDistance(finishAt));
    level->finish = finish->AddComponent<AB52Finish>();
    if (engine::Assets::Exists("Pieces/Finish"))
        if (engine::Object* t = engine::Assets::Get("Pieces/Finish")) world.Instantiate(*t, finish->transform());

    LayGround(*spline, data.players, root, data.gaps);

    for (const LevelPiece& p : data.pieces) {
        engine::Object* t = engine::Assets::Get("Pieces/" + p.templateName);
        if (t == nullptr) continue;
        // The template sits at the origin, so the spline's world space is the level's space.
        glm::vec3 fwd = spline->TangentAtDistance(p.distance);
        const glm::vec3 at = spline->PositionAtDistance(p.distance);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
        engine::Object* piece = world.Instantiate(*t, root.transform());
        piece->transform()->SetLocalPosition(at + right * p.offset + glm::vec3(0, p.height, 0));
        piece->transform()->SetLocalRotation(glm::quatLookAtLH(fwd, glm::vec3(0, 1, 0)));
        if (p.clonable) {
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
    std::vector<std::string> names = index->levels;
    names.insert(names.end(), index->looped.begin(), index->looped.end());
    std::map<std::string, bool> done;
    for (const std::string& name : names) {
        if (done[name]) continue;
        done[name] = true;
        const std::string path = (std::filesystem::path(dir) / (name + ".json")).string();
        nlohmann::json level;
        LevelData data;
        if (!ReadFile(path, &level, error) || !Parse(level, path, &data, error)) return false;
        engine::Assets::Register("Levels/" + name, [data](engine::Object& root) { Build(data, root); });
    }
    return true;
}

} // namespace game
