#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

} // namespace

std::string Prefs::DefaultDataDir() {
    namespace fs = std::filesystem;
    if (!Application::dataDir().empty()) return Application::dataDir();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return (fs::path(xdg) / "heliumdash").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return (fs::path(home) / ".local" / "share" / "heliumdash").string();
    return "heliumdash-data";
}

std::string Prefs::DefaultPath() { return (std::filesystem::path(DefaultDataDir()) / "prefs.sqlite3").string(); }

PreferenceStore& Prefs::Store() {
    if (!Current()) {
        if (!Application::dataDir().empty()) return OpenDefault();
        Current() = std::make_unique<MemoryPreferenceStore>();
    }
    return *Current();
}

void Prefs::SetStore(std::unique_ptr<PreferenceStore> store) { Current() = std::move(store); }

PreferenceStore& Prefs::OpenDefault() {
    const std::string path = DefaultPath();
    Current().reset(); // close the old file before opening, in case it is the same one
    if (auto sqlite = SqlitePreferenceStore::Open(path)) {
        Current() = std::move(sqlite);
    } else {
        Log::Error("Preference store: progress of this run will not be saved (" + path + " cannot be used)");
        Current() = std::make_unique<MemoryPreferenceStore>();
    }
    return *Current();
}

void Prefs::Reset() { Current().reset(); }

} // namespace engine
