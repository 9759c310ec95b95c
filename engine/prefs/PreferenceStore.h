#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The platform's key-value store for saved state: integers, 32-bit floats and
// strings by key. A key holds one value of one type; writing it with another type
// replaces it, and reading it as a type it does not hold gives the caller's default.
// Integers are kept whole (64 bits); GetInt answers only for those that fit 32 bits.
// Whatever a read cannot use (another type, an integer too wide) is reported on the
// log once per key, so a save edited by hand or written by a newer build never loses
// a value in silence.
class PreferenceStore {
public:
    using Value = std::variant<std::int64_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    virtual ~PreferenceStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // The stored value whatever its type; empty when the key is missing.
    virtual std::optional<Value> Find(std::string_view key) const = 0;

    void SetInt(std::string_view key, int value) { SetInt64(key, value); }
    virtual void SetInt64(std::string_view key, std::int64_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    bool HasKey(std::string_view key) const { return Find(key).has_value(); }
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every key in key order, for state dumps and the developer panel.
    virtual std::vector<Entry> Entries() const = 0;

    // False when this run can read the save but not change it (a read-only file or
    // folder): writes are then dropped, reported once.
    virtual bool Writable() const { return true; }

    // Reports `what` about `key` on the error log, the first time only for that key.
    // For the typed reads here and the properties built on them.
    void ReportOnce(std::string_view key, std::string_view what) const;

    // Runs `writes` as one step on file: every write made inside it (through this
    // store, at any depth of calls) reaches the file together with the others or not
    // at all, so a kill can never keep a charge without what it bought. Reads inside
    // see the writes already made. Nested calls join the outermost one. A write that
    // cannot reach the file is kept in memory with its whole step, and the step is
    // tried again, whole, with the next write. DeleteAll has no place inside one.
    void Atomically(const std::function<void()>& writes);
    bool InStep() const { return stepDepth_ > 0; }

protected:
    // The outermost step begins, ends with its writes to keep, or is abandoned (the
    // function threw): nothing it wrote may remain, in memory or on file.
    virtual void BeginStep() {}
    virtual void CommitStep() {}
    virtual void AbandonStep() {}

private:
    mutable std::set<std::string, std::less<>> reported_;
    int stepDepth_ = 0;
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
    // Opens (or creates) the SQLite store at DefaultPath(). Returns null when the game
    // must not start on this data folder: another copy of the game is using it, another
    // program keeps it locked, or the save is there but cannot be read. The reason is
    // on the error log and nothing on disk was changed; Store() is then a memory store
    // so nothing of this run reaches the save. A folder where no save can be created at
    // all also gives a memory store, with an error, but the game may run.
    static PreferenceStore* OpenDefault();
    // <data dir>/prefs.sqlite3, the data dir being Application::dataDir() when set,
    // else $XDG_DATA_HOME/heliumdash or ~/.local/share/heliumdash.
    static std::string DefaultPath();
    static std::string DefaultDataDir();
    // Drops the current store (closing its file); the next Store() chooses again.
    static void Reset();
};

} // namespace engine
