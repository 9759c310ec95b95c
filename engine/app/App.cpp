#include "engine/app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

#ifndef HD_SOURCE_DATA_DIR
#define HD_SOURCE_DATA_DIR "data"
#endif

namespace engine {
namespace {

AppOptions gOptions;

bool ParsePlatform(const std::string& name, Platform* out) {
    if (name == "android") *out = Platform::Android;
    else if (name == "ios") *out = Platform::IPhone;
    else if (name == "desktop") *out = Platform::LinuxPlayer;
    else if (name == "editor") *out = Platform::WindowsEditor;
    else return false;
    return true;
}

} // namespace

const AppOptions& App::Options() { return gOptions; }

std::string App::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return (std::filesystem::path(xdg) / "heliumdash").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return (std::filesystem::path(home) / ".local" / "share" / "heliumdash").string();
    return "heliumdash-data";
}

std::string App::DefaultContentDir() {
    if (const char* env = std::getenv("HELIUMDASH_CONTENT"); env != nullptr && *env != '\0') return env;
    return HD_SOURCE_DATA_DIR;
}

int App::Main(int argc, char** argv, const Game& game) {
    AppOptions o;
    CLI::App cli{game.title + ": a balloon racing game. Hold to rise, let go to sink, reach the finish."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.add_flag("--headless", o.headless, "Run without a window: fixed frame time, no display needed");
    cli.add_option("--fps", o.fps, "Frame rate of a headless run (frames per simulated second)")
        ->default_val(60)
        ->check(CLI::Range(1, 1000));
    cli.add_option("--seed", o.seed, "Seed of the random stream; the same seed and input replay the same game");
    cli.add_option("--frames", o.frames, "Quit after this many frames (default: run until closed)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: " + DefaultDataDir() + ")");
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
    cli.add_option("--width", o.width, "Window width in pixels (default 540)")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window height in pixels (default 960)")->check(CLI::Range(64, 8192));
    if (game.addOptions) game.addOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    o.seedGiven = cli.count("--seed") > 0;
    return Run(o, game);
}

int App::Run(const AppOptions& options, const Game& game) {
    gOptions = options;
    Log::SetStderr(true);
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
    Application::dataDir() = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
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
    std::unique_ptr<Display> display;
    if (options.headless) {
        // Headless runs lay out for the reference phone screen.
        Screen::SetSize(1080, 1920);
    } else {
        display = DisplayFactory() ? DisplayFactory()() : nullptr;
        const std::string error = display ? display->Open(options.width, options.height, game.title)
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

    int frame = 0;
    {
        World world;
        world.GetSystem<InputSystem>();
        if (const std::string error = RenderHost::Attach(world, options, display.get()); !error.empty()) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 3;
        }
        Dump::AddSection("frames", [&frame] { return frame; });
        Dump::AddSection("simulatedSeconds", [] { return Time::UnscaledTimeExact(); });
        Dump::AddSection("log", [] {
            nlohmann::json lines = nlohmann::json::array();
            for (const LogLine& l : Log::Captured()) {
                nlohmann::json line = {{"frame", l.frame}, {"text", l.text}};
                if (l.level != LogLevel::Info) line["level"] = l.level == LogLevel::Warning ? "warning" : "error";
                if (!l.shown) line["shown"] = false;
                lines.push_back(std::move(line));
            }
            return lines;
        });
        Dump::AddSection("seed", [seed] { return seed; });

        if (!options.scene.empty()) {
            if (!SceneManager::Exists(options.scene)) {
                std::fprintf(stderr, "error: no scene named '%s' is registered\n", options.scene.c_str());
                return 2;
            }
            world.Scenes().LoadSceneNow(options.scene);
        } else if (game.start && !game.start(world, options)) {
            std::fprintf(stderr, "error: the game could not start (see the lines above)\n");
            return 4;
        }

        const double fixedDt = 1.0 / options.fps;
        auto last = std::chrono::steady_clock::now();
        while (!Application::quitRequested() && (options.frames < 0 || frame < options.frames)) {
            if (display && !display->PollEvents()) break;
            script.Feed(frame + 1, Time::UnscaledTimeExact());
            double dt = fixedDt;
            if (!options.headless) {
                const auto now = std::chrono::steady_clock::now();
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
                dt = std::min(std::max(dt, 0.0), 0.1);
            }
            world.Step(static_cast<float>(dt));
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

        std::printf("heliumdash: %d frames, %.3f s simulated\n", frame, Time::UnscaledTimeExact());
        int code = 0;
        if (!options.dumpFile.empty()) {
            std::string error;
            if (!Dump::Write(options.dumpFile, &error)) {
                std::fprintf(stderr, "error: %s\n", error.c_str());
                code = 5;
            }
        }
        OnShutdown.Raise();
        if (!RenderHost::Detach() && code == 0) code = 6;
        if (display) display->Close();
        if (code != 0) return code;
    }
    return 0;
}

} // namespace engine
