#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The platform's key-value store for saved state: 32-bit integers, 32-bit floats and
// strings by key. A key holds one value of one type; writing it with another type
// replaces it, and reading it as a type it does not hold gives the caller's default.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every key in key order, for state dumps and the developer panel.
    virtual std::vector<Entry> Entries() const = 0;
};

// The store the game uses. Start-up opens the SQLite store under the data directory
// (OpenDefault); tests swap in a MemoryPreferenceStore with SetStore.
class Prefs {
public:
    // The current store. When nothing was set: the SQLite store under
    // Application::dataDir() if a data directory is configured (the program always
    // configures one), otherwise a memory store, so a test that forgot to choose
    // never writes into the user's saved game.
    static PreferenceStore& Store();
    static void SetStore(std::unique_ptr<PreferenceStore> store);
    // Opens (or creates) the SQLite store at DefaultPath(). Never fails: a store that
    // cannot be opened at all falls back to memory, with an error on the log.
    static PreferenceStore& OpenDefault();
    // <data dir>/prefs.sqlite3, the data dir being Application::dataDir() when set,
    // else $XDG_DATA_HOME/heliumdash or ~/.local/share/heliumdash.
    static std::string DefaultPath();
    static std::string DefaultDataDir();
    // Drops the current store (closing its file); the next Store() chooses again.
    static void Reset();
};

} // namespace engine
