#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/events/Hook.h"

namespace CLI {
class App;
}

namespace engine {

class World;

struct AppOptions {
    bool headless = false;
    int fps = 60;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int frames = -1; // run until quit
    std::string dataDir; // empty: the store's default
    std::string platform;
    std::string logFile;
    std::string scriptFile;
    std::string dumpFile;
    std::string screenshotFile;
    int screenshotFrame = 1;
    bool stats = false;
    std::string scene; // start here instead of the game's first scene
    int width = 540;
    int height = 960;
    // A headless run lays out for 1080x1920 unless --width or --height is given.
    bool sizeGiven = false;
    // Kill the process (SIGKILL, as a phone or a user does) at the start of this
    // frame: the save tests' way to stop a run at one exact moment. 0: never.
    int killAtFrame = 0;
};

// The program around the game: the command line, the window or the headless run,
// the frame loop, scripted input and the dump at exit.
class App {
public:
    struct Game {
        std::string title = "Helium Dash";
        // Adds the game's own command-line options before parsing.
        std::function<void(CLI::App&)> addOptions;
        // Registers scenes and templates and loads the first scene.
        std::function<bool(World&, const AppOptions&)> start;
    };

    // Parses argv and runs; returns the process exit code.
    static int Main(int argc, char** argv, const Game& game);
    static int Run(const AppOptions& options, const Game& game);
    static const AppOptions& Options();

    // Raised after every frame with the frame number (1 for the first): screenshots and
    // statistics hang here.
    static inline Hook<int> OnFrameEnd;
    // Raised once at the end of every run, however it ends (an error at start-up
    // too), before the world goes away.
    static inline Hook<> OnShutdown;
    // Raised with true when the window is minimised and false when it comes back, as
    // a phone pauses an app sent to the background and resumes it.
    static inline Hook<bool> OnApplicationPause;

    // The game's content (levels, configuration, fonts): $HELIUMDASH_CONTENT when set,
    // else <program folder>/../share/heliumdash (installed) or <program folder>/data
    // (the build tree), whichever holds levels/index.json. Empty when none does, with
    // the folders tried in *looked.
    static std::string DefaultContentDir(std::string* looked = nullptr);
};

} // namespace engine
