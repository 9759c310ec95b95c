/*
 * Holds process-wide settings and the screen size as plain static state without locking. The
 * accessors that return references let callers write the value in place, and their function-local
 * statics are built on first call, so they also work during static initialization.
 */
#include "engine/core/Application.h"

namespace engine {

int Application::targetFrameRate = -1;
int Application::vSyncCount = 0;
int Application::qualityLevel = 0;
bool Application::neverSleep = false;
bool Application::multiTouchEnabled = true;
bool Application::isHeadless = false;

Platform& Application::platform() {
    static Platform p = Platform::LinuxPlayer;
    return p;
}
std::string& Application::dataDir() {
    static std::string dir;
    return dir;
}
std::string& Application::contentDir() {
    static std::string dir;
    return dir;
}
bool& Application::quitRequested() {
    static bool quit = false;
    return quit;
}

namespace {
// Portrait size reported until SetSize is called.
int gWidth = 1080;
int gHeight = 1920;
} // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }
void Screen::SetSize(int width, int height) {
    gWidth = width;
    gHeight = height;
}

} // namespace engine
