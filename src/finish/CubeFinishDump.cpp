/*
 * Registers a callback that builds a JSON object from the finish singleton, the game manager and
 * the current level's cube row. Gem and touch values are written first because they do not depend
 * on the row. Without a row the object ends at "present": false, so readers should check that key
 * before using the later ones.
 */
#include "finish/CubeFinishDump.h"

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/core/Object.h"
#include "finish/AB34Finish.h"
#include "finish/FinishTrigger.h"
#include "finish/NewFinishCube.h"
#include "finish/NewFinishFlyTrigger.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"

namespace game {

void AddCubeFinishDumpSection() {
    engine::Dump::AddSection("cubeFinish", [] {
        nlohmann::json j = nlohmann::json::object();
        // Without a FinishTrigger these keys are left out altogether, not set to defaults.
        if (const FinishTrigger* trigger = FinishTrigger::Instance()) {
            j["finishTouched"] = trigger->AlreadyTouched;
            j["appliedBonus"] = trigger->AppliedBonus;
            j["gemsBeforeBonus"] = trigger->GemsBeforeBonus;
            j["gemsAfterBonus"] = trigger->GemsAfterBonus;
        }
        if (const GMgr* gm = GMgr::Instance()) j["collectedGems"] = gm->CollectedGems();
        const LevelMgr* lm = LevelMgr::Instance();
        const Level* level = lm != nullptr ? lm->CurrentLevel.Get() : nullptr;
        // Passing true finds the row even while it is inactive, so it is reported before it has
        // been shown.
        const AB34Finish* row = level != nullptr ? level->GetObject()->GetComponentInChildren<AB34Finish>(true) : nullptr;
        j["present"] = row != nullptr;
        if (row == nullptr) return j;
        const NewFinishFlyTrigger* fan = level->GetObject()->GetComponentInChildren<NewFinishFlyTrigger>(true);
        const int target = row->TargetCubeIndex();
        // An empty row is ruled out before indexing. For a filled one, TargetCubeIndex has to
        // return a valid position, since it is used directly.
        const NewFinishCube* aimed = row->finishCubes.empty() ? nullptr : row->finishCubes[static_cast<std::size_t>(target)].Get();
        j["cubes"] = row->finishCubes.size();
        j["fanActivated"] = fan != nullptr && fan->Activated;
        j["targetCube"] = target;
        j["targetMultiplier"] = aimed != nullptr ? aimed->Multiplier : 0.0f;
        // Computed from the aimed cube's multiplier, so it is filled in before any flight; 0
        // stands for no aimed cube.
        j["flightTime"] = aimed != nullptr ? NewFinishFlyTrigger::FlightTime(aimed->Multiplier) : 0.0f;
        j["landed"] = row->Activated;
        // Null while no landed cube is recorded, which gives multiplier 0 and an empty label.
        const NewFinishCube* landed = row->LandedCube.Get();
        j["landedCube"] = row->IndexOf(landed);
        j["landedMultiplier"] = landed != nullptr ? landed->Multiplier : 0.0f;
        j["landedLabel"] = landed != nullptr ? NewFinishCube::Label(landed->Multiplier) : "";
        return j;
    });
}

} // namespace game
