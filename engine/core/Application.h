#pragma once
#include <string>

namespace engine {

// The running platform, as a phone engine reports it. "--platform editor" runs as
// the Windows editor; "desktop" as a Linux player.
enum class Platform { LinuxPlayer, WindowsPlayer, MacPlayer, Android, IPhone, WindowsEditor, MacEditor };

// Process-wide settings that a phone engine keeps on its application object.
struct Application {
    // The platform the game runs as. A Linux desktop reports LinuxPlayer unless a
    // --platform option says otherwise (for simulation and tests).
    static Platform& platform();
    static int targetFrameRate;
    static int vSyncCount;
    static int qualityLevel;
    static bool neverSleep;
    static bool multiTouchEnabled;
    static bool isHeadless;
    static std::string& dataDir();
    static std::string& contentDir();
    static bool& quitRequested();
};

// Screen size in pixels. The window (or the headless run) sets it.
struct Screen {
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

} // namespace engine
