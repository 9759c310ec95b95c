/*
 * Checks the parts that run the engine without a player: scripted input, log capture, state dumps,
 * whole app runs and seeded random numbers. A script is parsed once and then fed before each world
 * step, so its events reach input in that same frame. The quit flag, screen size, log capture,
 * dump sections and shutdown hooks are shared by the whole process, so the tests that change them
 * set a known state first and clean up after themselves.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/app/Dump.h"
#include "engine/app/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/MainThreadDispatcher.h"

using namespace engine;

namespace {

TEST(Script, ReportsTheBadEventAndField) {
    struct Case {
        const char* text;
        const char* expected; // empty: valid
    };
    // The expected text is a part of the message, and events are counted from 0. Several numbers
    // would look valid if cut to 32 bits: frame 4294967301 would become 5, frame -4294967295 would
    // become 1 and finger 4294967296 would become 0. A time of 1e300 is accepted, as times have no
    // such upper limit, but the same x is refused because touch positions are fractions of the
    // screen.
    const Case cases[] = {
        {R"({"events":[{"frame":1,"type":"touch_down","x":0.5,"y":0.2},{"time":0.5,"type":"key_down","key":"Q"}]})", ""},
        {R"([{"frame":3,"type":"click","path":"HUD/Start"}])", ""},
        {R"({"events":[{"frame":0,"type":"quit"}]})", "event 0 (quit), field 'frame'"},
        {R"({"events":[{"type":"quit"}]})", "event 0 (quit), field 'frame'"},
        {R"({"events":[{"frame":1,"type":"jump"}]})", "field 'type'"},
        {R"({"events":[{"frame":1,"type":"quit"},{"frame":2,"type":"touch_down","x":1.5}]})", "event 1 (touch_down), field 'x'"},
        {R"({"events":[{"frame":1,"type":"key_down","key":"NotAKey"}]})", "field 'key'"},
        {R"({"events":[{"frame":1,"type":"click"}]})", "field 'path'"},
        // Numbers are checked at full width: none wraps into range.
        {R"([{"frame":2147483647,"type":"quit"}])", ""},
        {R"([{"frame":4294967301,"type":"quit"}])", "event 0 (quit), field 'frame': expected an integer from 1 to 2147483647"},
        {R"([{"frame":2147483648,"type":"quit"}])", "field 'frame'"},
        {R"([{"frame":18446744073709551617,"type":"quit"}])", "field 'frame'"},
        {R"([{"frame":-4294967295,"type":"quit"}])", "field 'frame'"},
        {R"([{"frame":2.5,"type":"quit"}])", "field 'frame'"},
        {R"([{"frame":1,"type":"touch_down","finger":9}])", ""},
        {R"([{"frame":1,"type":"touch_down","finger":4294967296}])", "event 0 (touch_down), field 'finger': expected an integer from 0 to 9"},
        {R"([{"frame":1,"type":"touch_up","finger":10}])", "field 'finger'"},
        {R"([{"frame":1,"type":"touch_move","finger":-1}])", "field 'finger'"},
        {R"([{"frame":1,"type":"touch_down","x":1e300}])", "field 'x'"},
        {R"([{"frame":1,"type":"quit"},{"time":1e300,"type":"quit"}])", ""},
        {R"([{"frame":1,"type":"quit"},{"time":-1e-9,"type":"quit"}])", "event 1 (quit), field 'time'"},
        {R"({"things":[]})", "expected an \"events\" array"},
        {R"({"events":[)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new player and error string for each row keep one row's events or message from leaking
        // into the next.
        ScriptPlayer p;
        std::string error;
        const bool ok = p.Parse(c.text, "run.json", &error);
        if (*c.expected == '\0') {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            // Finding the name at position 0 means that the message starts with the script name
            // given to Parse.
            EXPECT_EQ(error.rfind("run.json", 0), 0u) << error;
        }
    }
}

TEST(Script, EventsFireWhenDueAndTurnIntoInput) {
    World w;
    w.GetSystem<InputSystem>();
    Input::Reset();
    // Turns the script's fractions into round pixels: 0.25 x 1000 = 250 and 0.75 x 2000 = 1500.
    // The size is set back at the end.
    Screen::SetSize(1000, 2000);
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.Parse(R"({"events":[
        {"frame":2,"type":"touch_down","x":0.25,"y":0.75},
        {"time":0.05,"type":"touch_up","x":0.25,"y":0.75},
        {"frame":4,"type":"key_down","key":"W"},
        {"frame":5,"type":"quit"}]})",
                        "s.json", &error))
        << error;
    std::vector<std::string> seen;
    // The flag is global, and one left set by an earlier run would end the loop before its first
    // frame.
    Application::quitRequested() = false;
    for (int frame = 1; frame <= 6 && !Application::quitRequested(); ++frame) {
        // Feeding comes before the step, so a due event shows up in this frame's input. The time
        // passed in is that of the frames already finished: 0 at frame 1 and 3/60 s at frame 4.
        p.Feed(frame, Time::UnscaledTimeExact());
        w.Step(1.0f / 60.0f);
        std::string s = std::to_string(frame) + ":";
        if (Input::TouchCount() > 0) {
            const Touch t = Input::GetTouch(0);
            s += t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Ended ? "ended" : "held";
            EXPECT_EQ(t.position, glm::vec2(250, 1500));
        }
        if (Input::GetKeyDown(Key::W)) s += "W";
        // Quitting just sets a flag. Frame 5 still runs and is recorded, then the loop condition
        // stops before frame 6.
        seen.push_back(s);
    }
    // 0.05 s is reached after the third frame (3/60 s), so the release comes on the fourth.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:", "2:began", "3:held", "4:endedW", "5:"}));
    EXPECT_TRUE(Application::quitRequested());
    Application::quitRequested() = false;
    Screen::SetSize(1080, 1920);
}

// A click is a step of a test: one that reaches nothing stops the script with the
// reason, and nothing after it fires.
TEST(Script, AClickThatReachesNothingFailsTheScript) {
    World w;
    // The parent exists, so it is the last part of the path that cannot be found.
    w.CreateObject("Menu")->SetActive(true);
    Application::quitRequested() = false;
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.Parse(R"([{"frame":1,"type":"click","path":"Menu/NoSuchButton"},{"frame":1,"type":"quit"}])", "s.json",
                        &error))
        << error;
    p.Feed(1, 0.0);
    EXPECT_EQ(p.Failure(), "script event 0 at frame 1: no object at 'Menu/NoSuchButton' to click");
    // The quit was due on frame 1 as well, so it would fire now if the player went on after a
    // failure. It stays unfired, which is also why the script does not count as finished.
    p.Feed(2, 1.0);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(p.Finished());
}

TEST(Log, TheCaptureKeepsTheLatestLinesOnly) {
    Log::ClearCaptured();
    const std::size_t extra = 500;
    for (std::size_t i = 0; i < Log::kCaptureLines + extra; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_EQ(Log::Captured().size(), Log::kCaptureLines);
    EXPECT_EQ(Log::DroppedCount(), extra);
    EXPECT_EQ(Log::Captured().front().text, "line " + std::to_string(extra));
    EXPECT_TRUE(Log::Contains("line " + std::to_string(Log::kCaptureLines + extra - 1)));
    EXPECT_FALSE(Log::Contains("line 0"));
    Log::ClearCaptured();
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_EQ(Log::DroppedCount(), 0u);
}

TEST(Dump, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    // The byte e9 opens a three-byte sequence that the space cuts short, which gives one
    // replacement. The bytes ff and fe cannot occur in UTF-8 and give one each. A replacement
    // character is written as ef bf bd, and keys are treated like values.
    const std::string bad = "caf\xe9 \xff\xfe ok";
    const std::string text = Dump::Text(nlohmann::json{{"name", bad}, {"k\xc3", 1}});
    const nlohmann::json back = nlohmann::json::parse(text);
    EXPECT_EQ(back["name"], "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd ok");
    EXPECT_TRUE(back.contains("k\xef\xbf\xbd"));
}

TEST(Dump, SectionsAreCollectedByNameAndABrokenOneCostsOnlyItself) {
    Dump::AddSection("zz_test", [] { return nlohmann::json{{"answer", 42}}; });
    // Reading index 3 of an empty array throws. Collect has to turn that into an error entry under
    // this name and still deliver the other sections.
    Dump::AddSection("zz_broken", []() -> nlohmann::json { return nlohmann::json::array().at(3); });
    const nlohmann::json d = Dump::Collect();
    EXPECT_EQ(d["zz_test"]["answer"], 42);
    EXPECT_TRUE(d["zz_broken"].contains("error"));
    Dump::RemoveSection("zz_test");
    Dump::RemoveSection("zz_broken");
    EXPECT_FALSE(Dump::Collect().contains("zz_test"));
}

// A counter with a plain function, because the hook is removed again by passing the same function
// pointer.
int gShutdowns = 0;
void CountShutdown() { ++gShutdowns; }

// However a run ends, it is shut down: the shutdown hook is raised once, callbacks
// posted into its world are dropped, the log file is closed, and the dump no longer
// has sections that read the finished run.
TEST(App, EveryWayOutOfARunShutsItDown) {
    struct Case {
        const char* name;
        std::string scene;
        bool starts;
        std::string script;
        int code;
    };
    // The exit code tells the ways out apart: 0 for a full run, 2 for a scene that is not known, 4
    // for a start that returns false and 7 for a failed script. The click is due on frame 2 of 5.
    const Case cases[] = {
        {"the last frame", "", true, "", 0},
        {"an unknown scene", "NoSuchScene", true, "", 2},
        {"a game that cannot start", "", false, "", 4},
        {"a click on nothing", "", true, R"([{"frame":2,"type":"click","path":"Nowhere"}])", 7},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hd_app_exits_" + std::to_string(::getpid()));
    // The process id keeps test runs side by side apart, and leftovers under the same id are
    // cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    App::OnShutdown.Add(&CountShutdown);
    for (const Case& c : cases) {
        gShutdowns = 0;
        AppOptions o;
        o.headless = true;
        o.frames = 5;
        o.seedGiven = true;
        o.dataDir = (dir / "save").string();
        o.logFile = (dir / "log.txt").string();
        o.scene = c.scene;
        if (!c.script.empty()) {
            o.scriptFile = (dir / "script.json").string();
            std::ofstream(o.scriptFile) << c.script;
        }
        App::Game game;
        game.start = [&c](World& w, const AppOptions&) {
            // Due long after the five frames, so it is still waiting when the run ends. A pending
            // count of 0 afterwards means that shutdown dropped it.
            MainThreadDispatcher::PostDelayed(1000, [] {});
            w.CreateObject("Thing")->SetActive(true);
            return c.starts;
        };
        EXPECT_EQ(App::Run(o, game), c.code) << c.name;
        EXPECT_EQ(gShutdowns, 1) << c.name;
        EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u) << c.name;
        // The frame section belongs to the run, and collecting it later would read a world that no
        // longer exists.
        EXPECT_FALSE(Dump::Collect().contains("frames")) << c.name;
        // Logged once Run has returned: if the file were still open, this line would turn up in
        // it.
        Log::Info("after the run");
        std::ifstream in(o.logFile);
        const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(logged.find("after the run"), std::string::npos) << c.name;
    }
    // Removed so that later app runs in this process do not call into the counter.
    App::OnShutdown.Remove(&CountShutdown);
    Log::SetStderr(false);
    std::filesystem::remove_all(dir);
}

TEST(Random, SameSeedSameStreamAndRangesHold) {
    Random::InitState(99);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(1234, 9423));
    Random::InitState(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(1234, 9423), a[static_cast<std::size_t>(i)]);
    // Whole numbers leave out the upper end, so Range(0, 3) gives 0, 1 or 2. The float range may
    // touch both ends, while Unit stays below 1.
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3);
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
        ASSERT_LT(Random::Unit(), 1.0);
    }
    // An empty range returns its lower bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
