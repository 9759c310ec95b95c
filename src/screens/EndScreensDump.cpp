/*
 * Reports the state behind the end screens as two JSON sections: the rankings with the last board,
 * and the world progress with its scene and strip of squares. Both builders only read: stored
 * values, the last board's record and, where they exist, the live objects. The parts for an absent
 * scene or strip are left out, so a reader must allow for missing keys.
 */
#include "screens/EndScreensDump.h"

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "persistence/Storage.h"
#include "screens/ProgressionPanel.h"
#include "screens/ProgressionRender.h"
#include "screens/WorldRankingsPanel.h"

namespace game {
namespace {

const char* StateName(ProgressionPanelEntryState s) {
    switch (s) {
    case ProgressionPanelEntryState::ACTIVE: return "ACTIVE";
    case ProgressionPanelEntryState::INACTIVE: return "INACTIVE";
    case ProgressionPanelEntryState::CURRENT: return "CURRENT";
    }
    // Reached by a value outside the three states, so the dump still gets a string.
    return "?";
}

nlohmann::json Rankings() {
    nlohmann::json j = nlohmann::json::object();
    j["position"] = Storage::WorldRankingsPosition.Value();
    j["nickname"] = Storage::PlayerNickname.Value();
    j["gemsCollectedTotal"] = Storage::PlayerGemsCollectedTotal.Value();
    // Taken from the record of the last board, so no rankings panel need be on screen.
    const WorldRankingsPanel::BoardRecord& last = WorldRankingsPanel::LastBoard();
    j["lastBoard"] = {{"from", last.fromPosition},
                      {"to", last.toPosition},
                      {"rankingsToAchieve", last.rankingsToAchieve},
                      {"positionMultiplier", last.positionMultiplier},
                      {"gemsThisRound", last.gemsThisRound}};
    nlohmann::json entries = nlohmann::json::array();
    for (const FakeEntryData& e : last.entries)
        entries.push_back({{"position", e.position}, {"gems", e.gems}, {"nickname", e.nickname}});
    j["entries"] = std::move(entries);
    return j;
}

nlohmann::json WorldProgress() {
    nlohmann::json j = nlohmann::json::object();
    // Read once, so the total and the world index derived from it agree.
    const int level = Storage::LevelTotal.Value();
    j["progress"] = Storage::ABProgressionProgress.Value();
    j["levelTotal"] = level;
    j["worldIndex"] = ProgressionRender::WorldIndex(level);
    if (const ProgressionRender* r = ProgressionRender::Instance()) {
        // An unset wrapper reads as not shown.
        j["sceneShown"] = r->wrapper && r->wrapper->ActiveSelf();
        j["balloonsVisible"] = r->VisibleBalloonCount();
        j["balloonPool"] = r->balloons.size();
    }
    // The strip of the running scene's HUD, if it has one.
    if (engine::World* w = engine::World::Current())
        if (const ProgressionPanel* strip = w->FindObjectOfType<ProgressionPanel>(true)) {
            nlohmann::json s = nlohmann::json::object();
            s["label"] = strip->levelNumber ? strip->levelNumber->text : "";
            nlohmann::json squares = nlohmann::json::array();
            for (const engine::Ref<ProgressionPanelEntry>& e : strip->entries) {
                // Unset slots are skipped, so a square's place in the list may differ from its
                // slot; its level identifies it.
                if (!e) continue;
                // The number is given as seen: a hidden level text reports an empty string even if
                // it still holds one.
                squares.push_back({{"level", e->Level()},
                                   {"state", StateName(e->State())},
                                   {"key", e->key && e->key->ActiveSelf()},
                                   {"number", e->levelText && e->levelText->GetObject()->ActiveSelf() ? e->levelText->text : ""}});
            }
            s["squares"] = std::move(squares);
            j["strip"] = std::move(s);
        }
    return j;
}

} // namespace

void AddEndScreensDumpSection() {
    engine::Dump::AddSection("rankings", Rankings);
    engine::Dump::AddSection("worldProgress", WorldProgress);
}

} // namespace game
