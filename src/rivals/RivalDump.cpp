/*
 * Registers a dump section whose callback reads the level's two rival slots and returns one JSON
 * object per rival found.
 */
#include "rivals/RivalDump.h"

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/core/Object.h"
#include "game/LevelMgr.h"
#include "rivals/EnemyController.h"

namespace game {

void AddRivalDumpSections() {
    engine::Dump::AddSection("rivals", [] {
        nlohmann::json j = nlohmann::json::array();
        const LevelMgr* lm = LevelMgr::Instance();
        // No level manager gives an empty array, so readers get the same type either way.
        if (lm == nullptr) return j;
        for (const EnemyController* r : {lm->enemyController1.Get(), lm->enemyController2.Get()}) {
            // An unset slot is skipped, so an entry's index does not tell which slot it came from.
            if (r == nullptr) continue;
            j.push_back({{"name", r->GetObject()->name},
                         {"active", r->GetObject()->ActiveInHierarchy()},
                         {"distance", r->Distance()},
                         {"distanceFromStart", r->Distance() - r->StartingAbsolutePos},
                         {"height", r->HeightOverTrack()},
                         {"alive", !r->IsDead},
                         {"stunned", r->IsStunned},
                         {"fill", r->Fill()},
                         {"dragging", r->TOUCH_DRAGGING}});
        }
        return j;
    });
}

} // namespace game
