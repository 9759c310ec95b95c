#pragma once
#include <condition_variable>
#include <functional>
#include <map>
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

// Why Open gave no store. Only CannotCreate leaves the game free to run (without
// saving); for the others the save may be perfectly good, so nothing was touched and
// the game should stop with the logged reason rather than show an empty save.
enum class PrefsOpenFailure {
    None,
    InUse,        // another copy of the game holds this save
    Locked,       // another program kept the file locked for longer than the wait
    Unreadable,   // the file is there but cannot be read (permissions, I/O, a bad -wal)
    CannotCreate, // there is no usable file and none can be made
};

struct PrefsOpenOptions {
    PrefsDurability durability = PrefsDurability::ProcessCrash;
    // How long opening waits for another program's lock on the file before giving up.
    int lockWaitMs = 2000;
    // The SQLite VFS to open through; null for the platform's own.
    const char* vfs = nullptr;
};

// The preference store as one SQLite file. Every write is its own transaction
// through a prepared statement with bound parameters, so it is on file when the
// call returns; the writes of one step (Atomically) share one transaction, on file
// when the step returns.
//
// Opening never loses a healthy save. Only a file that SQLite says is not a
// database, or that fails its quick check, is damaged: it is set aside with its
// write-ahead log into a folder beside it ("<file>.corrupt-<time stamp>/"), reported,
// and a fresh store takes its place. A file that can be read but not written (a
// read-only file or folder) is used read-only, with one error on the log. Anything else (locked, unreadable) gives no store and leaves every
// file as it was.
//
// A write that cannot reach the file (read-only, disk full, an I/O error) is kept in
// memory, so this run goes on with its progress and reads answer what was written;
// the first failure of a run is logged, and every later write tries the kept ones
// again, so room made on the disk saves them. What is on file is never touched by a
// failed write.
//
// One process at a time: "<file>.lock" is held with flock for the store's life (the
// kernel drops it when the process ends, however it ends), and a second store on the
// same file, in this or another process, is refused with InUse.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // nullptr when no store can serve; *failure (if given) says why, the log says more.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, const PrefsOpenOptions& options = {},
                                                       PrefsOpenFailure* failure = nullptr);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<Value> Find(std::string_view key) const override;
    void SetInt64(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override;
    bool Writable() const override { return !readOnly_; }
    // Writes of this run that have not reached the file (read-only, disk full...).
    std::size_t UnsavedCount() const { return unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0); }

    const std::string& Path() const { return path_; }
    // The folder a damaged file was set aside into when this store was opened; empty if none.
    const std::string& MovedAsideTo() const { return movedAsideTo_; }

protected:
    void BeginStep() override { step_.clear(); }
    void CommitStep() override;
    void AbandonStep() override { step_.clear(); }

private:
    enum class Outcome { Ok, Damaged, Locked, ReadOnly, Unreadable };
    SqlitePreferenceStore() = default;
    // Connects read-write; on failure says what kind of failure it was, and why.
    Outcome Connect(const PrefsOpenOptions& options, std::string* why);
    Outcome ConnectReadOnly(const PrefsOpenOptions& options, std::string* why);
    Outcome ConnectReadOnly(const PrefsOpenOptions& options, bool immutable, std::string* why);
    // The check and the statements, shared by both kinds of connection.
    Outcome Check(std::string* why);
    Outcome PrepareStatements(std::string* why);
    void Close();
    sqlite3_stmt* Prepare(const char* sql, std::string* error);
    // Binds the key, steps once; true when a row came back (left un-reset for reading).
    bool Lookup(std::string_view key) const;
    // True when the statement did its work; says so on the log when it did not.
    bool Run(sqlite3_stmt* stmt, const char* what, std::string_view key);
    // Steps a statement without a word; true when it did its work.
    static bool Step(sqlite3_stmt* stmt);
    // Logs a failed write (the first of a run) or the return of working writes.
    void Account(bool ok, const char* what, std::string_view key);
    // Binds one write (nullopt deletes the key) and returns its statement.
    sqlite3_stmt* Bind(std::string_view key, const std::optional<Value>& value);
    // Each writes one value; false when it did not reach the file.
    bool WriteInt(std::string_view key, std::int64_t value);
    bool WriteFloat(std::string_view key, float value);
    bool WriteString(std::string_view key, std::string_view value);
    bool WriteDelete(std::string_view key);
    bool HasUnsaved() const { return !unsaved_.empty() || unsavedDeleteAll_; }
    // The slow path of a write: inside a step it joins the step; otherwise it joins
    // the kept writes and they all go to the file together.
    void Put(std::string_view key, std::optional<Value> value);
    void Keep(std::string_view key, std::optional<Value> value);
    // Every kept write in one transaction; on failure all of them stay kept.
    bool FlushUnsaved();
    void Report(const char* what, std::string_view key) const;
    // Copies the write-ahead log back into the database on a worker thread with its
    // own connection: the copy ends in a disk flush that would otherwise stall a
    // main-thread write for milliseconds every thousand pages.
    void StartCheckpointer();
    void StopCheckpointer();
    void NoteWrite();

    std::string path_;
    std::string movedAsideTo_;
    int lockFd_ = -1;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    // Failed writes since the last one that worked: only the first is logged.
    int failedWrites_ = 0;
    // Writes that have not reached the file yet, by key (nullopt: deleted). Empty
    // unless the disk refused something, so a healthy run never allocates here.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
    // A DeleteAll that did not reach the file: the rows on file no longer count.
    bool unsavedDeleteAll_ = false;
    // The writes of the step under way (nullopt: deleted), written when it ends.
    std::map<std::string, std::optional<Value>, std::less<>> step_;

    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    // Held by whoever copies the log back, the worker or the writer.
    std::mutex copyBack_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false;
    bool stopping_ = false;
    int writesSinceCheckpoint_ = 0;
    std::string vfs_;
};

} // namespace engine
