#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How far a returned write is safe.
enum class PrefsDurability {
    // WAL journal, synchronous=NORMAL: a write that returned is in the operating
    // system's hands, so killing or crashing the game loses nothing; a power cut may
    // lose the last writes, never the file's consistency. The default: it keeps a
    // write on the main thread in the microseconds.
    ProcessCrash,
    // WAL journal, synchronous=FULL: every write waits for the disk (fsync), so it
    // also survives a power cut, at the price of a disk flush per write.
    PowerLoss,
};

// The preference store as one SQLite file. Every write is its own transaction
// through a prepared statement with bound parameters, so it is on file when the
// call returns. A file that SQLite cannot read or that fails its check is moved
// aside (same folder, a time stamp in its name), reported on the error log, and a
// fresh store takes its place: a damaged save never stops the game from starting.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // nullptr only when not even a fresh file can be created (the reason is logged).
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path,
                                                       PrefsDurability durability = PrefsDurability::ProcessCrash);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override;

    const std::string& Path() const { return path_; }
    // Where a damaged file was moved when this store was opened; empty if none was.
    const std::string& MovedAsideTo() const { return movedAsideTo_; }

private:
    SqlitePreferenceStore() = default;
    // Empty on success, else why the file could not serve as a store.
    std::string Connect(const std::string& path, PrefsDurability durability);
    void Close();
    sqlite3_stmt* Prepare(const char* sql, std::string* error);
    // Binds the key, steps once; true when a row came back (left un-reset for reading).
    bool Lookup(std::string_view key) const;
    void Write(std::string_view key, int kind, const void* value, int valueType);
    void Report(const char* what, std::string_view key) const;
    // Copies the write-ahead log back into the database on a worker thread with its
    // own connection: the copy ends in a disk flush that would otherwise stall a
    // main-thread write for milliseconds every thousand pages.
    void StartCheckpointer();
    void StopCheckpointer();
    void NoteWrite();

    std::string path_;
    std::string movedAsideTo_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* all_ = nullptr;

    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false;
    bool stopping_ = false;
    int writesSinceCheckpoint_ = 0;
};

} // namespace engine
