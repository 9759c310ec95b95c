/*
 * Implements the type-checked reads and the step counting shared by the preference stores, and
 * chooses which store the process uses. A typed read calls the store's virtual Find, checks the
 * type held, and falls back to the caller's default, logging a mismatch once per key. The chosen
 * store sits in one process-wide pointer, where null means not chosen yet; Store fills it on
 * demand, and OpenDefault, SetStore and Reset replace or clear it. Replacing it destroys the old
 * store, so a reference obtained from Store must not be kept across those calls.
 */
#include <cstdlib>
#include <filesystem>
#include <limits>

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

// The case numbers follow the order of the alternatives in Value, so reordering the variant means
// changing them too.
const char* TypeName(const PreferenceStore::Value& v) {
    switch (v.index()) {
    case 0: return "an integer";
    case 1: return "a float";
    default: return "a string";
    }
}

// The returned pointer points into v, so the caller must keep that optional alive while using it.
// A missing key gives null without a report; only a wrong type is logged.
template <class T>
const T* Expect(const PreferenceStore& store, std::string_view key, const std::optional<PreferenceStore::Value>& v,
                const char* wanted) {
    if (!v) return nullptr;
    if (const T* got = std::get_if<T>(&*v)) return got;
    store.ReportOnce(key, std::string("holds ") + TypeName(*v) + " where " + wanted +
                              " is read; the default is used and the next write replaces it");
    return nullptr;
}

} // namespace

void PreferenceStore::Atomically(const std::function<void()>& writes) {
    if (stepDepth_++ == 0) BeginStep();
    try {
        writes();
    } catch (...) {
        // A nested call that throws only lowers the count. The writes are abandoned when the
        // exception leaves the outermost call, so code that catches it in between lets the step
        // commit.
        if (--stepDepth_ == 0) AbandonStep();
        throw;
    }
    if (--stepDepth_ == 0) CommitStep();
}

void PreferenceStore::ReportOnce(std::string_view key, std::string_view what) const {
    if (reported_.find(key) != reported_.end()) return;
    reported_.emplace(key);
    Log::Error("Preference store: key '" + std::string(key) + "' " + std::string(what));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto v = Find(key);
    const std::int64_t* got = Expect<std::int64_t>(*this, key, v, "an integer");
    if (got == nullptr) return defaultValue;
    // For example, 2147483648 is one past the int maximum, so the default is returned and the
    // stored integer stays as it was.
    if (*got < std::numeric_limits<int>::min() || *got > std::numeric_limits<int>::max()) {
        ReportOnce(key, "holds " + std::to_string(*got) + ", too large for a 32-bit value; the default is used");
        return defaultValue;
    }
    return static_cast<int>(*got);
}

std::int64_t PreferenceStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
    const auto v = Find(key);
    const std::int64_t* got = Expect<std::int64_t>(*this, key, v, "an integer");
    return got != nullptr ? *got : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto v = Find(key);
    const float* got = Expect<float>(*this, key, v, "a float");
    return got != nullptr ? *got : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    // Not const, so that the string can be moved out of the local copy.
    auto v = Find(key);
    const std::string* got = Expect<std::string>(*this, key, v, "a string");
    return got != nullptr ? std::move(std::get<std::string>(*v)) : std::string(defaultValue);
}

std::string Prefs::DefaultDataDir() {
    namespace fs = std::filesystem;
    if (!Application::dataDir().empty()) return Application::dataDir();
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return (fs::path(xdg) / "heliumdash").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return (fs::path(home) / ".local" / "share" / "heliumdash").string();
    // A relative path, resolved against the working directory.
    return "heliumdash-data";
}

std::string Prefs::DefaultPath() { return (std::filesystem::path(DefaultDataDir()) / "prefs.sqlite3").string(); }

PreferenceStore& Prefs::Store() {
    if (!Current()) {
        if (!Application::dataDir().empty()) OpenDefault();
        // Reached with null only when no data directory is configured, since OpenDefault leaves a
        // store even when it returns null.
        if (!Current()) Current() = std::make_unique<MemoryPreferenceStore>();
    }
    return *Current();
}

void Prefs::SetStore(std::unique_ptr<PreferenceStore> store) { Current() = std::move(store); }

PreferenceStore* Prefs::OpenDefault() {
    const std::string path = DefaultPath();
    Current().reset(); // close the old file (and its lock) before opening, in case it is the same one
    PrefsOpenFailure failure = PrefsOpenFailure::None;
    if (auto sqlite = SqlitePreferenceStore::Open(path, {}, &failure)) {
        Current() = std::move(sqlite);
        return Current().get();
    }
    Current() = std::make_unique<MemoryPreferenceStore>();
    if (failure == PrefsOpenFailure::CannotCreate) {
        Log::Error("Preference store: progress of this run will not be saved (" + path + " cannot be used)");
        return Current().get();
    }
    Log::Error("Preference store: the game cannot start on the saved game in " + DefaultDataDir() +
               " (see above); it was left as it is");
    return nullptr;
}

void Prefs::Reset() { Current().reset(); }

} // namespace engine
