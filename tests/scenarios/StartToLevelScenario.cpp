/*
 * Starts the whole program inside the test process and judges it from outside. Two tests fill in
 * an AppOptions, call App::Run and read the JSON dump it leaves; the third builds real argument
 * lists for App::Main and looks at the exit code and stderr. The content folder is set once before
 * the tests, while each test works in its own scratch folder for saves and dumps. A run has to end
 * before its dump is opened, and the folder is removed last because the checks still read from it.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/Boot.h"

namespace {

// The test program is not beside the game's content, so it names the folder.
class ContentEnvironment : public ::testing::Environment {
    void SetUp() override { engine::Application::contentDir() = HD_SOURCE_DATA_DIR; }
};
// The constant exists for its side effect: registering during static initialisation makes SetUp
// run before the first test. GoogleTest owns the environment and deletes it, so nothing here may.
const auto* const kContent = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

// Names a folder but does not create it. The process id keeps test programs running side by side
// apart, and the removal clears what an earlier process with the same id may have left, so old
// saves cannot leak into a run.
std::filesystem::path ScratchDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// The whole headless path of the program: first scene to a running level 1.
TEST(StartToLevel, HeadlessRunReachesARunningFirstLevel) {
    const auto dir = ScratchDir("scenario");
    engine::AppOptions o;
    o.headless = true;
    o.frames = 300;
    o.seed = 7;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.dumpFile = (dir / "dump.json").string();
    ASSERT_EQ(engine::App::Run(o, game::MakeGame()), 0);
    engine::Prefs::Reset();

    std::ifstream in(o.dumpFile);
    ASSERT_TRUE(in.good());
    const nlohmann::json dump = nlohmann::json::parse(in);

    const std::vector<std::string> order{"Initial screen resolution: 1080/1920",
                                         "Resolution change disabled.",
                                         "Resolution change ended. Loading InitialScene",
                                         "Set application settings",
                                         "Vorendale Init",
                                         "Waiting for VorendaleToInitialize",
                                         "OnVorendaleReadyEvent, setting VorendaleReady to true",
                                         "GA Remote Config Fetch Completed: False",
                                         "Load next scene",
                                         "Loading GamePoolPrefabs from Resources, path: GamePoolPrefabs"};
    // Matches the expected lines as a subsequence of the log: other lines may stand between them,
    // but their order must hold. If the third line were missing, next would stay at 2 and the
    // failure would print order[2], the first line not found.
    std::size_t next = 0;
    for (const auto& line : dump["log"])
        if (next < order.size() && line["text"] == order[next]) ++next;
    EXPECT_EQ(next, order.size()) << (next < order.size() ? order[next] : "");

    const auto& loading = dump["loading"];
    // An assertion rather than an expectation, because the lines below index into the list and
    // would be meaningless on a shorter one.
    ASSERT_GE(loading.size(), 3u);
    EXPECT_EQ(loading[1], "Loading 10%");
    EXPECT_EQ(loading.back(), "Loading 100%");

    EXPECT_EQ(dump["gameManager"]["scene"], "Brelok_MainScene");
    EXPECT_EQ(dump["gameManager"]["Game_Running"], true);
    // Compares the whole list, so an extra hook fails as surely as a missing one. No script taps
    // the start area here, which is why OnLevelBegin is absent although the level stands ready.
    EXPECT_EQ(dump["gameManager"]["hooks"],
              (nlohmann::json{"OnBeforeLevelLoaded", "OnLevelLoaded", "AfterLevelLoad", "AfterScreenTransitionFinished"}));
    EXPECT_EQ(dump["level"]["template"], "level_01");
    EXPECT_EQ(dump["level"]["racers"].size(), 3u);
    EXPECT_EQ(dump["level"]["backgroundVariant"], 0);
    EXPECT_EQ(dump["level"]["key"], false);
    EXPECT_TRUE(dump["saved"].contains("skin_unlocked_BALLOON0"));

    // Nothing is recorded before a level begins.
    const auto analytics = dir / "data" / "analytics.jsonl";
    EXPECT_TRUE(!std::filesystem::exists(analytics) || std::filesystem::file_size(analytics) == 0);
    std::filesystem::remove_all(dir);
}

// Saved strings are kept byte for byte and log lines are whatever was logged; the
// dump must still be written, whole, as valid JSON.
TEST(StartToLevel, TextThatIsNotUtf8StillMakesAWholeDump) {
    const auto dir = ScratchDir("not_utf8");
    // Two kinds of bad byte: \xe4 opens a three-byte UTF-8 sequence that the following y breaks
    // off, and \xff can never occur in UTF-8.
    const std::string badName = "Pl\xe4yer \xff";
    // The name is saved in the same folder the run is given below, so the run meets it as an
    // existing save.
    engine::Application::dataDir() = (dir / "data").string();
    engine::Prefs::OpenDefault()->SetString("player_name", badName);
    engine::Prefs::Reset();

    engine::AppOptions o;
    o.headless = true;
    o.frames = 30;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.dumpFile = (dir / "dump.json").string();
    engine::App::Game game = game::MakeGame();
    // The original start is copied into the lambda before the assignment replaces it; reading
    // game.start inside the body instead would make the function call itself. The bad log line is
    // written first, then the normal boot goes on with its own result.
    game.start = [boot = game.start](engine::World& w, const engine::AppOptions& options) {
        engine::Log::Info("renamed to \xc3(");
        return boot(w, options);
    };
    ASSERT_EQ(engine::App::Run(o, game), 0);
    engine::Prefs::Reset();

    std::ifstream in(o.dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Each bad byte becomes one U+FFFD, the bytes ef bf bd, and the good letters around it
    // survive: the y after \xe4 is not swallowed.
    EXPECT_EQ(dump["saved"]["player_name"], "Pl\xef\xbf\xbdyer \xef\xbf\xbd");
    bool logged = false;
    for (const auto& line : dump["log"]) logged = logged || line["text"] == "renamed to \xef\xbf\xbd(";
    EXPECT_TRUE(logged);
    EXPECT_EQ(dump["frames"], 30);
    std::filesystem::remove_all(dir);
}

// Every option the game cannot honour is refused before the run with a message that
// names it; the values at the edges of the ranges still run.
TEST(CommandLine, ValuesOutOfRangeAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message; // empty: the run starts and ends normally
    };
    // Messages are looked for as substrings, so a short entry such as --level-total only asks that
    // the option be named. The seed cases sit on both sides of the largest unsigned 64-bit number:
    // 18446744073709551615 runs, one more is refused.
    const Case cases[] = {
        {{"--level-total", "2147483647"}, "--level-total: Value 2147483647 not in range 0 to 1000000"},
        {{"--level-total", "-5"}, "--level-total"},
        {{"--level-total", "1000000"}, ""},
        {{"--start-level-index", "2147483647"}, "--start-level-index: Value 2147483647 not in range"},
        {{"--start-level-index", "-2147483648"}, "--start-level-index"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed: expected a whole number"},
        {{"--seed", "1e3"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--publisher-ready-delay", "nan"}, "--publisher-ready-delay: expected a number of seconds from 0 to 3600"},
        {{"--publisher-ready-delay", "inf"}, "--publisher-ready-delay: expected a number of seconds"},
        {{"--publisher-ready-delay", "-0.5"}, "--publisher-ready-delay: expected a number of seconds"},
        {{"--data-dir", ""}, "--data-dir: an empty folder name"},
        {{"--test-level", "level_99"},
         "--test-level: no level named 'level_99'; the levels listed in levels/index.json are: cube_run, level_01, level_02, level_03, level_04, level_05, level_06, level_07, level_08, level_09, level_10, level_11, level_12"},
        {{"--test-level", "level_02"}, ""},
    };
    const auto dir = ScratchDir("options");
    // Should a refusal ever break, the default save is a scratch folder, not the tester's.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because changing the environment may invalidate the pointer from getenv.
    // After that, xdg only tells whether the variable was set, so the end can restore an empty
    // value and an unset one differently.
    const std::string oldXdg = xdg != nullptr ? xdg : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").string().c_str(), 1);
    for (const Case& c : cases) {
        std::vector<std::string> args{"heliumdash", "--headless", "--frames", "2"};
        // The case that tests --data-dir brings its own, so the scratch folder is left out there
        // and the option is not given twice.
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so the list must be complete before this
        // loop: a later insert could move the strings and leave argv dangling.
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        const int code = engine::App::Main(static_cast<int>(argv.size()), argv.data(), game::MakeGame());
        const std::string err = ::testing::internal::GetCapturedStderr();
        engine::Prefs::Reset();
        const std::string what = c.args[0] + " " + c.args[1];
        if (*c.message == '\0') {
            EXPECT_EQ(code, 0) << what << "\n" << err;
        } else {
            EXPECT_NE(code, 0) << what;
            EXPECT_NE(err.find(c.message), std::string::npos) << what << "\n" << err;
        }
    }
    if (xdg != nullptr) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    engine::Log::SetStderr(false);
    // The folder would appear if any case, refused or accepted, had fallen back to the default
    // save place.
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
    std::filesystem::remove_all(dir);
}

} // namespace
