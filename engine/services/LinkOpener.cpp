#include "engine/services/LinkOpener.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// SDL 2.0.14 and later open a link themselves: on Linux by starting xdg-open with
// the link as its one argument, no shell in between. Older SDL builds get the same
// from posix_spawn.
#if SDL_VERSION_ATLEAST(2, 0, 14)
bool OpenInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("Could not open the link: ") + SDL_GetError());
    return false;
}
#else
bool SpawnBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning(std::string("Could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the helper when it exits so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
bool OpenInBrowser(const std::string& url) { return SpawnBrowser(url); }
#endif

LinkOpener::Launcher& CurrentLauncher() {
    static LinkOpener::Launcher launcher;
    return launcher;
}

} // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refusing to open a link that is not a plain https URL: " + std::string(url));
        return false;
    }
    const std::string link(url);
    if (CurrentLauncher()) return CurrentLauncher()(link);
    if (Application::isHeadless) {
        Log::Info("Opening link: " + link);
        return true;
    }
    return OpenInBrowser(link);
}

void LinkOpener::SetLauncher(Launcher launcher) { CurrentLauncher() = std::move(launcher); }
void LinkOpener::ResetLauncher() { CurrentLauncher() = nullptr; }

} // namespace engine
