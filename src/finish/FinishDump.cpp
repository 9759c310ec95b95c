/*
 * Registers a callback that reports the sky finish as JSON, adding keys as far as the level's
 * objects allow. Stored and counted values come first, then the multiplier blocks, then the flight
 * itself. Each missing piece ends the report early with what has been gathered, so a level without
 * a finish still yields the balloon count and best score.
 */
#include "finish/FinishDump.h"

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/core/Object.h"
#include "finish/AB52Finish.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "finish/AB52_FlyTrigger.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "ui/UIMgr.h"

namespace game {

void AddFinishDumpSection() {
    engine::Dump::AddSection("finish", [] {
        nlohmann::json j = nlohmann::json::object();
        j["balloonsOnMultipliers"] = AB52_FinishCameraTrigger::BalloonsCollectedOnMultipliers();
        j["bestScore"] = Storage::SkyFinishBestScore.Value();
        if (const GMgr* gm = GMgr::Instance()) j["flyDistanceThisRound"] = gm->FlyDistanceThisRound;
        const LevelMgr* lm = LevelMgr::Instance();
        const Level* level = lm != nullptr ? lm->CurrentLevel.Get() : nullptr;
        AB52Finish* finish = level != nullptr ? level->finish.Get() : nullptr;
        // Without a finish there is no "type" key at all, unlike "other" below, which means a
        // finish that has no fly trigger.
        if (finish == nullptr) return j;
        nlohmann::json blocks = nlohmann::json::array();
        // Empty slots are skipped, so a position in the array need not match the index in
        // finish->multipliers. Labels are built from type and number, not read from the text on
        // screen.
        for (const auto& m : finish->multipliers)
            if (m) blocks.push_back({{"label", FinishMultiplier::Label(m->type, m->multiplier)}, {"used", m->Activated()}});
        j["multipliers"] = blocks;
        // The search includes inactive children, so a fly trigger that is switched off still makes
        // this a "sky" finish.
        const AB52_FlyTrigger* fly = finish->GetObject()->GetComponentInChildren<AB52_FlyTrigger>(true);
        if (fly == nullptr) {
            j["type"] = "other";
            return j;
        }
        j["type"] = "sky";
        j["state"] = AB52_FlyTrigger::StateName(fly->State());
        j["plannedHeight"] = fly->FLY_DISTANCE;
        j["travelledHeight"] = fly->DistanceTravelled;
        j["flightDuration"] = fly->FlightDuration;
        j["newBest"] = fly->NewBestThisFlight();
        if (const UIMgr* ui = UIMgr::Instance()) {
            // These are the texts as the UI holds them, which lets a dump be compared with the raw
            // heights above.
            if (ui->ab52FinishCurrentScoreText) j["heightLabel"] = ui->ab52FinishCurrentScoreText->text;
            if (ui->ab52FinishNewBest)
                if (const auto* label = ui->ab52FinishNewBest->GetObject()->GetComponentInChildren<engine::ui::Text>(true))
                    j["newBestLabel"] = label->text;
        }
        return j;
    });
}

} // namespace game
