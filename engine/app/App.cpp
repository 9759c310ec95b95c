#include "engine/app/App.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/app/Display.h"
#include "engine/app/Dump.h"
#include "engine/app/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/app/RenderHost.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"

#ifndef HD_CONTENT_FROM_BIN
#define HD_CONTENT_FROM_BIN "../share/heliumdash"
#endif

namespace engine {
namespace {

AppOptions gOptions;
// Frames of the current run; the dump's "frames" section reads it.
int gFrame = 0;

// SIGTERM or SIGINT asks the game to close as a window close does: the handler only
// sets the flag (all a handler may safely do), the loop ends after the frame under
// way, and the run shuts down, flushes the store and writes its dump. A second
// signal while that has not happened ends the process at once, as before.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int sig) {
    if (gStopSignal != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    gStopSignal = sig;
}

// Handlers for the length of one run; the ones that were there come back after it.
class StopSignals {
public:
    StopSignals() {
        gStopSignal = 0;
        struct sigaction on {};
        on.sa_handler = OnStopSignal;
        sigemptyset(&on.sa_mask);
        sigaction(SIGTERM, &on, &oldTerm_);
        sigaction(SIGINT, &on, &oldInt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};

bool ParsePlatform(const std::string& name, Platform* out) {
    if (name == "android") *out = Platform::Android;
    else if (name == "ios") *out = Platform::IPhone;
    else if (name == "desktop") *out = Platform::LinuxPlayer;
    else if (name == "editor") *out = Platform::WindowsEditor;
    else return false;
    return true;
}

constexpr const char* kContentVariable = "HELIUMDASH_CONTENT";

// A folder is the game's content when it holds the level index; an empty or stale
// share/heliumdash must not win over a real one further down the list.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "levels" / "index.json", ec);
}

std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Shutdown of a run, on every way out of App::Run: an early error return, an
// exception or the end of the frame loop. Declared after the world, so it runs
// while the world still exists.
class RunShutdown {
public:
    RunShutdown() = default;
    RunShutdown(const RunShutdown&) = delete;
    RunShutdown& operator=(const RunShutdown&) = delete;
    ~RunShutdown() { Finish(); }

    std::unique_ptr<Display> display;
    bool renderAttached = false;

    // False when the renderer reports a failure (an asked-for screenshot not taken).
    bool Finish() {
        if (finished_) return renderOk_;
        finished_ = true;
        App::OnShutdown.Raise();
        if (renderAttached) renderOk_ = RenderHost::Detach();
        if (display) display->Close();
        // The sections read this run's frame counter and seed; a dump collected later
        // must not reach into a finished run.
        for (const char* name : kRunSections) Dump::RemoveSection(name);
        // Callbacks posted during the run hold pointers into its world.
        MainThreadDispatcher::Clear();
        // The publisher SDK's pending callbacks went with them, so a started SDK would
        // never report ready to a later run in this process: it ends with its run.
        PublisherSdk::Reset();
        Log::CloseFile();
        return renderOk_;
    }

    static constexpr const char* kRunSections[] = {"frames", "simulatedSeconds", "log", "logLinesDropped", "seed"};

private:
    bool finished_ = false;
    bool renderOk_ = true;
};

// An exact whole number in [0, 2^64 - 1]: no sign, no rounding, no clamping.
std::string CheckSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end)
        return "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
    return {};
}

nlohmann::json LogLines() {
    nlohmann::json lines = nlohmann::json::array();
    for (const LogLine& l : Log::Captured()) {
        nlohmann::json line = {{"frame", l.frame}, {"text", l.text}};
        if (l.level != LogLevel::Info) line["level"] = l.level == LogLevel::Warning ? "warning" : "error";
        if (!l.shown) line["shown"] = false;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

const AppOptions& App::Options() { return gOptions; }

std::string App::DefaultContentDir(std::string* looked) {
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv(kContentVariable); env != nullptr && *env != '\0') {
        // Set on purpose: a wrong folder must be reported, not quietly replaced.
        candidates.emplace_back(env);
    } else if (const std::filesystem::path bin = ProgramDir(); !bin.empty()) {
        candidates.push_back((bin / HD_CONTENT_FROM_BIN).lexically_normal()); // installed
        candidates.push_back(bin / "data");                                  // the build tree
    }
    std::string list;
    for (const auto& dir : candidates) {
        if (HoldsContent(dir)) return dir.string();
        list += (list.empty() ? "" : ", ") + dir.string();
    }
    if (looked != nullptr) *looked = list.empty() ? std::string("nowhere (the program's folder is unknown)") : list;
    return {};
}

int App::Main(int argc, char** argv, const Game& game) {
    AppOptions o;
    CLI::App cli{game.title + ": a balloon racing game. Hold to rise, let go to sink, reach the finish."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.add_flag("--headless", o.headless, "Run without a window: fixed frame time, no display needed");
    cli.add_option("--fps", o.fps, "Frame rate of a headless run (frames per simulated second)")
        ->default_val(60)
        ->check(CLI::Range(1, 1000));
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the random stream (0 to 2^64-1); the same seed and input replay the same game")
        ->check(CLI::Validator(CheckSeed, "UINT64"));
    cli.add_option("--frames", o.frames, "Quit after this many frames (default: run until closed)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: " + Prefs::DefaultDataDir() + ")")
        ->check(CLI::Validator(
            [](const std::string& dir) {
                return dir.empty() ? std::string("an empty folder name; leave the option out to use the default save")
                                   : std::string();
            },
            "DIR"));
    cli.add_option("--platform", o.platform, "Run as this platform: android, ios, desktop or editor")
        ->check(CLI::IsMember({"android", "ios", "desktop", "editor"}));
    cli.add_option("--log", o.logFile, "Also append the log to this file");
    cli.add_option("--script", o.scriptFile, "Feed timed touches, keys and clicks from this JSON file")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump", o.dumpFile, "Write the saved state, game state, racers and log as JSON at exit");
    cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of the frame given by --screenshot-frame");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame to capture for --screenshot (default 1)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--stats", o.stats, "Print draw calls, triangles and CPU frame time at exit");
    cli.add_option("--scene", o.scene,
                   "Start in this registered scene instead of the game's start-up (developer screens such as UISample)");
    cli.add_option("--kill-at-frame", o.killAtFrame,
                   "Kill the process with SIGKILL at the start of this frame (save tests: a kill at an exact moment)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--width", o.width, "Window width in pixels (default 540)")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window height in pixels (default 960)")->check(CLI::Range(64, 8192));
    if (game.addOptions) game.addOptions(cli);
    cli.footer(std::string("Content (levels, configuration, fonts) is found beside the program: ../share/heliumdash "
                           "from its folder once installed, data/ in the build tree. Set ") +
               kContentVariable + " to a folder to use that one instead.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    o.seedGiven = cli.count("--seed") > 0;
    o.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;
    if (o.seedGiven) std::from_chars(seed.data(), seed.data() + seed.size(), o.seed);
    return Run(o, game);
}

int App::Run(const AppOptions& options, const Game& game) {
    gOptions = options;
    // From the first moment: a signal during start-up closes the run once it can.
    const StopSignals stopSignals;
    Log::SetStderr(true);
    // Declared first so that it is destroyed last, after the shutdown that still needs it.
    std::unique_ptr<World> world;
    RunShutdown shutdown;

    if (!options.logFile.empty() && !Log::OpenFile(options.logFile)) {
        std::fprintf(stderr, "error: cannot open the log file %s\n", options.logFile.c_str());
        return 2;
    }
    Platform platform = Platform::LinuxPlayer;
    if (!options.platform.empty() && !ParsePlatform(options.platform, &platform)) {
        std::fprintf(stderr, "error: unknown platform '%s' (android, ios, desktop or editor)\n", options.platform.c_str());
        return 2;
    }
    Application::platform() = platform;
    Application::isHeadless = options.headless;
    // The store's own default: Prefs keeps the one rule for where a save lives.
    Application::dataDir() = options.dataDir;
    if (Application::dataDir().empty()) Application::dataDir() = Prefs::DefaultDataDir();
    // Left empty when nothing is found: a game that needs content says so at its start.
    if (Application::contentDir().empty()) Application::contentDir() = DefaultContentDir();
    Application::quitRequested() = false;

    const std::uint64_t seed = options.seedGiven
                                   ? options.seed
                                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    ScriptPlayer script;
    if (!options.scriptFile.empty()) {
        std::string error;
        if (!script.Load(options.scriptFile, &error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
    }

    RenderHost::Install();
    if (options.headless) {
        // Headless runs lay out for the reference phone screen, or for the size asked
        // for (a 20:9 phone, say), so screenshots show other screen shapes.
        if (options.sizeGiven) Screen::SetSize(options.width, options.height);
        else Screen::SetSize(1080, 1920);
    } else {
        shutdown.display = DisplayFactory() ? DisplayFactory()() : nullptr;
        const std::string error = shutdown.display ? shutdown.display->Open(options.width, options.height, game.title)
                                                   : std::string("this build has no window support");
        if (!error.empty()) {
            std::fprintf(stderr,
                         "error: no window could be opened (%s).\n"
                         "Without a display, run with --headless (for example: heliumdash --headless --frames 600).\n",
                         error.c_str());
            return 3;
        }
        Input::MouseActsAsTouch() = false;
    }
    Display* display = shutdown.display.get();

    int& frame = gFrame;
    frame = 0;
    world = std::make_unique<World>();
    world->GetSystem<InputSystem>();
    if (const std::string error = RenderHost::Attach(*world, options, display); !error.empty()) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 3;
    }
    shutdown.renderAttached = true;
    Dump::AddSection("frames", [] { return gFrame; });
    Dump::AddSection("simulatedSeconds", [] { return Time::UnscaledTimeExact(); });
    Dump::AddSection("log", LogLines);
    Dump::AddSection("logLinesDropped", [] { return Log::DroppedCount(); });
    Dump::AddSection("seed", [seed] { return seed; });

    if (!options.scene.empty()) {
        if (!SceneManager::Exists(options.scene)) {
            std::fprintf(stderr, "error: no scene named '%s' is registered\n", options.scene.c_str());
            return 2;
        }
        world->Scenes().LoadSceneNow(options.scene);
    } else if (game.start && !game.start(*world, options)) {
        std::fprintf(stderr, "error: the game could not start (see the lines above)\n");
        return 4;
    }

    int code = 0;
    const double fixedDt = 1.0 / options.fps;
    auto last = std::chrono::steady_clock::now();
    while (!Application::quitRequested() && (options.frames < 0 || frame < options.frames) && gStopSignal == 0) {
        if (options.killAtFrame > 0 && frame + 1 == options.killAtFrame) std::raise(SIGKILL);
        if (display && !display->PollEvents()) break;
        script.Feed(frame + 1, Time::UnscaledTimeExact());
        if (!script.Failure().empty()) {
            std::fprintf(stderr, "error: %s\n", script.Failure().c_str());
            code = 7;
            break;
        }
        double dt = fixedDt;
        if (!options.headless) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            dt = std::min(std::max(dt, 0.0), 0.1);
        }
        world->Step(static_cast<float>(dt));
        ++frame;
        OnFrameEnd.Raise(frame);
        if (display) {
            display->Present();
            if (!display->VSync()) {
                // Without vertical sync, hold the frame rate at the target instead of spinning.
                const int target = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
                const auto budget = std::chrono::duration<double>(1.0 / target);
                const auto spent = std::chrono::steady_clock::now() - last;
                if (spent < budget) std::this_thread::sleep_for(budget - spent);
            }
        }
    }

    if (gStopSignal != 0)
        std::fprintf(stderr, "heliumdash: %s received: closing as a window close does\n",
                     gStopSignal == SIGTERM ? "SIGTERM" : "SIGINT");
    std::printf("heliumdash: %d frames, %.3f s simulated\n", frame, Time::UnscaledTimeExact());
    if (!options.dumpFile.empty()) {
        std::string error;
        if (!Dump::Write(options.dumpFile, &error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            if (code == 0) code = 5;
        }
    }
    if (!shutdown.Finish() && code == 0) code = 6;
    return code;
}

} // namespace engine
