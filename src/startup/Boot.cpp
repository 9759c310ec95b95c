/*
 * Takes the game from command line to first scene. MakeGame gives the engine a title, an option
 * binder and Boot as the start function; the options are parsed into one static CommandLine, which
 * Boot later copies into the publisher SDK, the level manager and the developer tools. Boot then
 * loads the content, checks the requested test level against the loaded lists, registers the dump
 * sections and loads the scene. The order matters: parsing comes before Boot, and LoadContent
 * before anything that reads LevelLists().
 */
#include "startup/Boot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/app/Dump.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Const.h"
#include "player/PlayerController.h"
#include "player/PlayerDump.h"
#include "content/Hud.h"
#include "content/MetaScreens.h"
#include "content/ShopDialogTemplate.h"
#include "rivals/RivalDump.h"
#include "finish/FinishDump.h"
#include "services/ServicesSetup.h"
#include "screens/EndScreensDump.h"
#include "screens/LevelCompletedDump.h"
#include "finish/CubeFinishDump.h"
#include "startup/DeveloperTools.h"
#include "startup/InitialScript.h"
#include "startup/LoadingCanvas.h"
#include "ui/DialogMgr.h"

namespace game {
namespace {

// Zero is a legal value for both the level offset and the level total, so a number alone cannot
// tell "--level-total 0" from an absent option. The two Given flags carry that difference to Boot.
struct CommandLine {
    double publisherReadyDelay = 0;
    std::string testLevel;
    int startLevelIndex = 0;
    bool startLevelIndexGiven = false;
    int levelTotal = 0;
    bool levelTotalGiven = false;
    bool verbose = false;
    bool developer = false;
};

// The option parser keeps references to the members of this object, so it has static lifetime.
// Resetting it means assigning a fresh CommandLine into it, which leaves those addresses valid.
CommandLine& Cli() {
    static CommandLine c;
    return c;
}

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Bounds of the developer options. The level count and offset feed the level
// manager's arithmetic; a million levels is far beyond any player.
constexpr int kMaxLevelTotal = 1000000;
constexpr int kMaxLevelOffset = 1000000;
constexpr double kMaxPublisherDelaySeconds = 3600;

// A number of seconds in [0, max]: CLI11 reads "nan" and "inf" as numbers, and NaN
// passes every comparison, so the text is checked here.
CLI::Validator Seconds(double max) {
    // For CLI11 an empty result means the text is accepted; a non-empty one is the message shown
    // to the user.
    return CLI::Validator(
        [max](const std::string& text) {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "5s" yields 5 with end on the
            // "s" and is refused because end is not the end of the text. Empty text needs its own
            // test: there end equals both the start and the end, and the value would pass as 0.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > max)
                return "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(max)) + ", got '" +
                       text + "'";
            return std::string();
        },
        "SECONDS");
}

// The --test-level name must be one the index lists: anything else would quietly
// play the normal levels, and a tester would think the level under test passed.
bool CheckTestLevel(const std::string& name, std::string* error) {
    // An empty name means the option was not given, so there is nothing to check.
    if (name.empty()) return true;
    const LevelIndex& index = LevelLists();
    std::vector<std::string> names = index.levels;
    names.insert(names.end(), index.looped.begin(), index.looped.end());
    // A level may stand in both lists, and unique only drops equal neighbours, so the sort has to
    // come first. With levels {B, A} and looped {B}, the joined B, A, B sorts to A, B, B and
    // shrinks to A, B, which is also the order the message shows.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    *error = "--test-level: no level named '" + name + "'; the levels listed in levels/index.json are: " + list;
    return false;
}

} // namespace

// Empty until LoadContent passes its address to LevelFile::LoadFolder; callers share this one
// object and can change it.
LevelIndex& LevelLists() {
    static LevelIndex index;
    return index;
}

// Runs its steps in order and stops at the first that fails, with that step's reason in error;
// what earlier steps loaded or registered stays in place. The fallback to the source data folder
// serves callers other than Boot, which refuses an empty content folder before it gets here.
bool LoadContent(engine::World& world, std::string* error) {
    const std::string contentDir =
        engine::Application::contentDir().empty() ? std::string(HD_SOURCE_DATA_DIR) : engine::Application::contentDir();
    if (Const::Load((std::filesystem::path(contentDir) / "config" / "const.json").string(), error, &world) == nullptr)
        return false;
    if (!LoadServicesConfig(contentDir, error)) return false;
    content::RegisterTemplates();
    // The flag outlives a single load, so it is cleared here, before the level files are read.
    LevelMgr::LevelBuildFailed() = false;
    if (!LevelFile::LoadFolder((std::filesystem::path(contentDir) / "levels").string(), &LevelLists(), error)) return false;
    content::RegisterScenes();
    return true;
}

// Each section is a callback without captures that looks up its managers when it is called, so
// sections can be registered before any scene exists. A manager that is absent then leaves its
// keys out instead of failing the dump.
void AddDumpSections() {
    engine::Dump::AddSection("gameManager", [] {
        nlohmann::json j = nlohmann::json::object();
        j["hooks"] = GMgr::HookHistory();
        if (GMgr* g = GMgr::Instance()) {
            j["Game_Running"] = g->Game_Running;
            j["GameRunningTime"] = g->GameRunningTime;
            j["CollectedGems"] = g->CollectedGems();
            j["BeforeBattleCollectedGems"] = g->BeforeBattleCollectedGems;
            j["CollectedHeliumThisRound"] = g->CollectedHeliumThisRound;
            j["FlyDistanceThisRound"] = g->FlyDistanceThisRound;
            j["KeyCollectedOnThisLevel"] = g->KeyCollectedOnThisLevel;
        }
        // Stays an empty string when no world is current, so the key is present either way.
        j["scene"] = engine::World::Current() ? engine::World::Current()->Scenes().ActiveSceneName() : "";
        return j;
    });
    engine::Dump::AddSection("level", [] {
        nlohmann::json j = nlohmann::json::object();
        LevelMgr* lm = LevelMgr::Instance();
        // Without a level manager the section is an empty object, and the player is not listed
        // either.
        if (lm == nullptr) return j;
        j["builds"] = lm->BuildCount();
        j["backgroundVariant"] = lm->CurrentBGVariantIndex;
        j["trackLength"] = lm->LastControlPointAbsolutePos;
        if (Level* level = lm->CurrentLevel.Get()) {
            j["template"] = level->GetObject()->name;
            j["file"] = level->sourceFile;
            j["racers"] = level->NumOfPlayers;
            bool key = false;
            // Looks only at the level's direct children and matches the exact object name.
            for (engine::Transform* child : level->transform()->Children())
                if (child->GetObject()->name == "KeyCollectible") key = true;
            j["key"] = key;
        }
        nlohmann::json racers = nlohmann::json::array();
        if (PlayerController* p = PlayerController::Instance())
            racers.push_back({{"name", "Player"}, {"position", Vec(p->transform()->Position())}, {"active", p->GetObject()->ActiveInHierarchy()}});
        // Either rival reference may be empty and is then skipped. A rival that exists but is
        // switched off is still listed, with active false.
        for (EnemyController* r : {lm->enemyController1.Get(), lm->enemyController2.Get()})
            if (r != nullptr)
                racers.push_back({{"name", r->GetObject()->name}, {"position", Vec(r->transform()->Position())},
                                  {"active", r->GetObject()->ActiveInHierarchy()}});
        j["racers"] = racers;
        return j;
    });
    engine::Dump::AddSection("saved", [] {
        nlohmann::json j = nlohmann::json::object();
        // The stored value is a variant; visiting it keeps its own type in the JSON, so a number
        // is not turned into text.
        for (const auto& e : engine::Prefs::Store().Entries())
            std::visit([&](const auto& v) { j[e.key] = v; }, e.value);
        return j;
    });
    engine::Dump::AddSection("loading", [] { return LoadingCanvas::History(); });
    engine::Dump::AddSection("dialogs", [] {
        nlohmann::json j = nlohmann::json::object();
        DialogMgr* mgr = DialogMgr::Instance();
        if (mgr == nullptr) return j;
        j["AreThereActiveDialogs"] = mgr->AreThereActiveDialogs;
        const BaseDialog* current = mgr->currentDialog.Get();
        // JSON null stands for "no current dialog", which keeps the key present whenever the
        // manager exists.
        j["currentDialog"] = current != nullptr ? nlohmann::json(current->GetObject()->name) : nlohmann::json();
        j["currentDialogActive"] = current != nullptr && current->IsActive();
        nlohmann::json queue = nlohmann::json::array();
        for (const BaseDialog* d : mgr->QueuedDialogs()) queue.push_back(d->GetObject()->name);
        j["queue"] = queue;
        return j;
    });
    AddPlayerDumpSections();
    content::AddHudDumpSection();
    AddRivalDumpSections();
    AddFinishDumpSection();
    AddServicesDumpSections();
    content::AddMetaDumpSections();
    AddLevelCompletedDumpSection();
    AddEndScreensDumpSection();
    content::AddShopDumpSections();
    AddCubeFinishDumpSection();
}

// Returns false on the first failure, before any scene is loaded. The save opens first, so nothing
// else is set up when it is unavailable.
bool Boot(engine::World& world, const engine::AppOptions& /*options*/) {
    // Another copy of the game on this save, or a save that is there but cannot be
    // read: stop with the logged reason rather than play on an empty save.
    if (engine::Prefs::OpenDefault() == nullptr) return false;
    world.GetSystem<engine::MainThreadDispatchSystem>();

    const CommandLine& cli = Cli();
    engine::PublisherSdk::DefaultSettings().readyDelaySeconds = cli.publisherReadyDelay;
    InitialScript::ForceLogOn = cli.verbose;
    DeveloperTools::CommandLineKeys = cli.developer;
    LevelMgr::DeveloperOptions& dev = LevelMgr::CommandLine();
    dev.testLevel = cli.testLevel;
    // Copied only when given, so an explicit 0 gets through and an absent option leaves the level
    // manager's own value alone.
    if (cli.startLevelIndexGiven) dev.startSpecificLevelIndex = cli.startLevelIndex;
    if (cli.levelTotalGiven) dev.levelTotalOverride = cli.levelTotal;

    std::string error;
    // Has to come before LoadContent, which would otherwise fall back to the source data folder.
    // DefaultContentDir is called here only for the list of places it searched, to put in the
    // message.
    if (engine::Application::contentDir().empty()) {
        std::string looked;
        engine::App::DefaultContentDir(&looked);
        engine::Log::Error("The game's content (levels, configuration, fonts) was not found; looked in " + looked +
                           ". Set HELIUMDASH_CONTENT to the folder that holds levels/index.json.");
        return false;
    }
    if (!LoadContent(world, &error)) {
        engine::Log::Error("The game's content could not be loaded: " + error);
        return false;
    }
    // Needs the level lists that LoadContent has just filled; before that, every non-empty name
    // would be refused.
    if (!CheckTestLevel(cli.testLevel, &error)) {
        engine::Log::Error(error);
        return false;
    }
    AddDumpSections();
    ConfigureServices();
    // Last, because the scene's objects may read the options, level lists and ad network set up
    // above.
    world.Scenes().LoadSceneNow(kFirstSceneName);
    return true;
}

engine::App::Game MakeGame() {
    // Options of an earlier parse in this process must not leak into this game.
    Cli() = CommandLine{};
    engine::App::Game g;
    g.title = "Helium Dash";
    g.addOptions = [](CLI::App& app) {
        // c refers to the static in Cli(), not to a local, so the parser and the callbacks below
        // can still write through it after this lambda has returned.
        CommandLine& c = Cli();
        // Binding may happen more than once for the same Game, so each round starts again from the
        // defaults.
        c = CommandLine{};
        app.add_option("--publisher-ready-delay", c.publisherReadyDelay,
                       "Seconds (0 to 3600) before the publisher SDK reports ready (shows the waiting screen)")
            ->check(Seconds(kMaxPublisherDelaySeconds));
        app.add_option("--test-level", c.testLevel,
                       "Developer: always build this level (a name listed in data/levels/index.json)");
        app.add_option("--start-level-index", c.startLevelIndex,
                       "Developer: pick introductory levels with this offset")
            ->check(CLI::Range(-kMaxLevelOffset, kMaxLevelOffset))
            ->each([&c](const std::string&) { c.startLevelIndexGiven = true; });
        app.add_option("--level-total", c.levelTotal,
                       "Developer: overwrite the saved level count before every build")
            ->check(CLI::Range(0, kMaxLevelTotal))
            ->each([&c](const std::string&) { c.levelTotalGiven = true; });
        app.add_flag("--verbose", c.verbose, "Keep the game's log on even when developer mode is off");
        app.add_flag("--developer", c.developer,
                     "Developer keys on (C chests, W win, Q and M fail, T double speed, V test video), "
                     "without developer mode's confirmation screen");
        AddServicesOptions(app);
    };
    g.start = Boot;
    return g;
}

} // namespace game
