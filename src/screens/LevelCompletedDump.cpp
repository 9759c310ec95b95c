/*
 * Adds a "levelCompleted" section to the dump, filled from the record that LastRecord() returns.
 * The function registers a lambda that captures nothing and reads the record when it runs, then
 * groups its flat fields into earnings, gift, balloon, world and key blocks. The current and
 * lifetime gem totals come from Storage instead, so they show the saved state at that moment and
 * not the dialog's own sums.
 */
#include "screens/LevelCompletedDump.h"

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "persistence/Storage.h"
#include "screens/LevelCompletedDialog_Full.h"

namespace game {

void AddLevelCompletedDumpSection() {
    engine::Dump::AddSection("levelCompleted", [] {
        const LevelCompletedDialog_Full::Record& r = LevelCompletedDialog_Full::LastRecord();
        nlohmann::json j = nlohmann::json::object();
        j["dialogs"] = r.dialogs;
        // Before the first dialog the section holds just the zero count, so a reader must check
        // "dialogs" before looking for the other keys.
        if (r.dialogs == 0) return j;
        j["completedLevel"] = r.completedLevel;
        j["earnings"] = {{"collectedGems", r.collectedGems},
                         {"collected", r.collectedBonusGems},
                         {"balloons", r.balloonsBonusGems},
                         {"height", r.flyBonusGems},
                         {"total", r.earned},
                         {"multiplierPaid", r.multiplierPaid},
                         {"paid", r.paid},
                         {"coinsFlown", r.coinsFlown}};
        j["gift"] = {{"enabled", r.giftEnabled},   {"start", r.giftStart},
                     {"target", r.giftTarget},     {"stored", r.giftStored},
                     {"skinUnlocked", r.giftSkinUnlocked}, {"skinId", r.giftSkinId}};
        j["balloon"] = {{"enabled", r.balloonEnabled}, {"start", r.balloonStart},       {"target", r.balloonTarget},
                        {"required", r.balloonRequired}, {"stored", r.balloonStored}, {"skinUnlocked", r.balloonSkinUnlocked}};
        j["world"] = {{"start", r.worldStart}, {"added", r.worldAdded}, {"shown", r.worldShown},
                      {"stored", r.worldStored}, {"newWorld", r.newWorld}};
        j["keys"] = {{"banked", r.keyBanked}, {"total", r.keys}, {"chestsArmed", r.chestsArmed}};
        j["closed"] = r.closed;
        j["nextLevelRequested"] = r.nextLevelRequested;
        j["gems"] = Storage::CurrencyMain();
        j["lifetimeGems"] = Storage::PlayerGemsCollectedTotal.Value();
        return j;
    });
}

} // namespace game
