#include "engine/prefs/SqlitePreferenceStore.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column's meaning; SQLite's own column types would let a float that
// happens to be integral come back as an integer.
enum Kind { kInt = 1, kFloat = 2, kString = 3 };

// The writer's own copy-back, inline, when the log has grown this long (pages, about
// 4 KB each) because the worker could not finish one: during a long burst of writes
// new frames arrive while it copies, and a log is only started over once every frame
// is copied. The writer's copy blocks the writer, so it finishes; it costs one disk
// flush, once in a thousand writes at most, and it is what bounds the log.
constexpr int kInlineCheckpointPages = 1000;
// Writes between two copy-backs on the worker; about a page of log each.
constexpr int kWritesPerCheckpoint = 256;
// Once copied back, the log is cut down to this when it starts over.
constexpr int kLogSizeLimitBytes = 1 << 20;
// A write waits this long for another program's lock before it is dropped.
constexpr int kWriteLockWaitMs = 1000;

constexpr const char* kPartial = ".partial";

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}
bool IsLock(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Sets the file and its log aside as one: both go into "<file>.corrupt-<stamp>.partial/",
// the log first (a fresh file must never replay an old log), and the folder loses its
// ".partial" only once both are in. A crash in between leaves a ".partial" folder,
// which FinishSetAside completes at the next open. The -shm is left alone: it may be
// mapped by another connection, and SQLite rebuilds it for the fresh file.
// Returns the folder, or empty when nothing could be moved (then nothing was).
std::string SetAside(const std::string& path) {
    const fs::path file(path);
    const std::string base = path + ".corrupt-" + TimeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + kPartial, ec); ++n)
        target = base + "-" + std::to_string(n);
    const fs::path partial = target + kPartial;
    if (!fs::create_directory(partial, ec)) return {};
    const fs::path wal = path + "-wal";
    const fs::path walInside = partial / (file.filename().string() + "-wal");
    fs::rename(wal, walInside, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        fs::remove(partial, ec);
        return {};
    }
    fs::rename(file, partial / file.filename(), ec);
    if (ec) {
        std::error_code back;
        fs::rename(walInside, wal, back);
        fs::remove(partial, back);
        return {};
    }
    fs::rename(partial, target, ec);
    return ec ? partial.string() : target;
}

// Completes a setting-aside that a crash cut short: the decision was made, so the
// file still in place follows its log into the folder.
void FinishSetAside(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::error_code ec;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() <= std::strlen(kPartial) ||
            name.compare(name.size() - std::strlen(kPartial), std::string::npos, kPartial) != 0)
            continue;
        std::error_code step;
        if (!fs::exists(entry.path() / file.filename(), step) && fs::exists(file, step))
            fs::rename(file, entry.path() / file.filename(), step);
        if (step) continue;
        const fs::path done = entry.path().string().substr(0, entry.path().string().size() - std::strlen(kPartial));
        fs::rename(entry.path(), done, step);
        Log::Error("Preference store: finished setting aside a damaged " + path + " into " + done.string() +
                   " (the game stopped while doing it)");
    }
}

// The one-process-at-a-time lock: the descriptor, -1 when this process has no lock
// to take (the folder is read-only and no lock file exists: nothing can be written
// there anyway), or -2 when another process holds it.
int TakeInstanceLock(const std::string& path) {
    const std::string lockPath = path + ".lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? -2 : -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path,
                                                                   const PrefsOpenOptions& options,
                                                                   PrefsOpenFailure* failure) {
    PrefsOpenFailure ignored;
    PrefsOpenFailure& fail = failure != nullptr ? *failure : ignored;
    fail = PrefsOpenFailure::None;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) fs::create_directories(parent, ec);
    std::error_code isDir;
    if (!parent.empty() && !fs::is_directory(parent, isDir)) {
        Log::Error("Preference store: cannot create the folder " + parent.string() +
                   (ec ? ": " + ec.message() : std::string()));
        fail = PrefsOpenFailure::CannotCreate;
        return nullptr;
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    store->path_ = path;
    store->vfs_ = options.vfs != nullptr ? options.vfs : "";
    store->lockFd_ = TakeInstanceLock(path);
    if (store->lockFd_ == -2) {
        store->lockFd_ = -1;
        Log::Error("Preference store: another copy of the game is already using " + path +
                   "; close it first (or give this one its own --data-dir). The save is untouched");
        fail = PrefsOpenFailure::InUse;
        return nullptr;
    }
    if (store->lockFd_ >= 0) FinishSetAside(path);

    std::string why;
    Outcome outcome = store->lockFd_ >= 0 ? store->Connect(options, &why) : Outcome::ReadOnly;
    if (outcome == Outcome::ReadOnly) {
        store->Close();
        const std::string rwWhy = why.empty() ? "the folder cannot be written" : why;
        outcome = store->ConnectReadOnly(options, &why);
        if (outcome == Outcome::Ok) {
            Log::Error("Preference store: " + path + " can only be read (" + rwWhy +
                       "); playing on it, but this run's progress is kept in memory only and will not be saved");
            store->readOnly_ = true;
            return store;
        }
    }
    if (outcome == Outcome::Ok) {
        store->StartCheckpointer();
        return store;
    }
    store->Close();

    if (!fs::exists(path, ec)) {
        Log::Error("Preference store: cannot create " + path + ": " + why);
        fail = PrefsOpenFailure::CannotCreate;
        return nullptr;
    }
    if (outcome == Outcome::Locked) {
        Log::Error("Preference store: " + path + " is locked by another program (" + why + "); waited " +
                   std::to_string(options.lockWaitMs) + " ms. Close that program and start again; the save is untouched");
        fail = PrefsOpenFailure::Locked;
        return nullptr;
    }
    if (outcome == Outcome::Unreadable) {
        Log::Error("Preference store: " + path + " cannot be read (" + why +
                   "); the save is left untouched. Check the permissions of the file, its -wal and -shm, and the folder");
        fail = PrefsOpenFailure::Unreadable;
        return nullptr;
    }
    // Damaged: the one case where the file is set aside.
    const std::string aside = store->lockFd_ < 0 ? std::string() : SetAside(path);
    store->readOnly_ = false;
    if (aside.empty()) {
        Log::Error("Preference store: " + path + " is damaged (" + why + ") and could not be set aside");
        fail = PrefsOpenFailure::CannotCreate;
        return nullptr;
    }
    Log::Error("Preference store: " + path + " is damaged (" + why + "); set it aside in " + aside +
               " and started a fresh store");
    outcome = store->Connect(options, &why);
    if (outcome != Outcome::Ok) {
        store->Close();
        Log::Error("Preference store: cannot create " + path + ": " + why);
        fail = PrefsOpenFailure::CannotCreate;
        return nullptr;
    }
    store->movedAsideTo_ = aside;
    store->StartCheckpointer();
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    StopCheckpointer();
    Close(); // the last connection to close copies the rest of the log back
    if (lockFd_ >= 0) close(lockFd_);
}

void SqlitePreferenceStore::StartCheckpointer() {
    checkpointer_ = std::thread([this, path = path_, vfs = vfs_] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            vfs.empty() ? nullptr : vfs.c_str()) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        std::unique_lock lock(checkpointMutex_);
        for (;;) {
            checkpointWake_.wait(lock, [this] { return checkpointDue_ || stopping_; });
            if (stopping_) break;
            checkpointDue_ = false;
            lock.unlock();
            if (db != nullptr) {
                // A connection that has never read has no log open, and its checkpoint
                // quietly copies nothing; one read opens it.
                sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
                // Passive: never waits for, nor blocks, the writer.
                std::lock_guard copying(copyBack_);
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
        sqlite3_close(db);
    });
}

void SqlitePreferenceStore::StopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
}

void SqlitePreferenceStore::NoteWrite() {
    if (++writesSinceCheckpoint_ < kWritesPerCheckpoint) return;
    writesSinceCheckpoint_ = 0;
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointDue_ = true;
    }
    checkpointWake_.notify_one();
}

namespace {

// Runs one statement and returns its first column as text; *rc gets the result code.
std::string Single(sqlite3* db, const char* sql, int* rc) {
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string result;
    if (*rc == SQLITE_OK) {
        *rc = sqlite3_step(stmt);
        if (*rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            *rc = SQLITE_OK;
        } else if (*rc == SQLITE_DONE) {
            *rc = SQLITE_OK;
        } else {
            *rc = sqlite3_extended_errcode(db);
        }
    }
    sqlite3_finalize(stmt);
    return result;
}

} // namespace

SqlitePreferenceStore::Outcome SqlitePreferenceStore::Connect(const PrefsOpenOptions& options, std::string* why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, options.vfs);
    auto fail = [&](int code) {
        *why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        if (IsDamage(code)) return Outcome::Damaged;
        if (IsLock(code)) return Outcome::Locked;
        return Outcome::ReadOnly; // anything else: perhaps it can still be read
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.lockWaitMs);
    // Until the file has passed its check, closing must not copy the log into it and
    // delete the log: a damaged file is set aside with its log as it was.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const std::string mode = Single(db_, "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite opens a file it may not write read-only without a word; say so here.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *why = "the file is read-only";
        return Outcome::ReadOnly;
    }
    if (mode != "wal") {
        *why = "the journal cannot be switched to write-ahead mode (" + mode + ")";
        return Outcome::ReadOnly;
    }
    Single(db_, options.durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
           &rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (const Outcome checked = Check(why); checked != Outcome::Ok) return checked;

    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db_));
    // Whatever a killed run left in the log goes back now, before the game writes:
    // the log starts this run empty.
    // Best effort: another program reading the file may keep it from finishing.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // The worker copies the log back; the writer does it only when the worker lags
    // far behind, and a log once copied back is cut down when it starts over.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3* db, const char*, int frames) {
            if (frames < kInlineCheckpointPages) return SQLITE_OK;
            // Waits for a copy the worker has begun, or SQLite would refuse this one
            // and the log would grow on for as long as the worker's disk flush lasts.
            std::lock_guard copying(static_cast<SqlitePreferenceStore*>(self)->copyBack_);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            return SQLITE_OK;
        },
        this);
    Single(db_, ("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimitBytes)).c_str(), &rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (const Outcome prepared = PrepareStatements(why); prepared != Outcome::Ok) return prepared;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // From here on a held lock means a dropped write, so the main thread waits less.
    sqlite3_busy_timeout(db_, kWriteLockWaitMs);
    return Outcome::Ok;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::ConnectReadOnly(const PrefsOpenOptions& options,
                                                                      std::string* why) {
    // A reader that cannot open the log may quietly read the file without it: the
    // latest progress would be missing, so such a log stops the open instead.
    std::error_code ec;
    const std::string log = path_ + "-wal";
    if (fs::is_regular_file(log, ec) && fs::file_size(log, ec) > 0 && access(log.c_str(), R_OK) != 0) {
        *why = log + " holds the latest progress and cannot be read";
        return Outcome::Unreadable;
    }
    const Outcome outcome = ConnectReadOnly(options, false, why);
    if (outcome != Outcome::Unreadable) return outcome;
    // A folder that cannot be written cannot take the -shm a reader of a WAL file
    // needs. With no log to read, nobody can be changing the file through one either,
    // so it can be read as a file that does not change.
    const auto logSize = fs::file_size(log, ec);
    if (!ec && logSize > 0) return outcome;
    Close();
    std::string immutableWhy;
    const Outcome immutable = ConnectReadOnly(options, true, &immutableWhy);
    if (immutable == Outcome::Ok || immutable == Outcome::Damaged) *why = immutableWhy;
    return immutable == Outcome::Unreadable ? outcome : immutable;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::ConnectReadOnly(const PrefsOpenOptions& options,
                                                                      bool immutable, std::string* why) {
    readOnly_ = true;
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    std::string name = path_;
    if (immutable) {
        // As a URI, every byte that could mean something there escaped.
        static const char* hex = "0123456789ABCDEF";
        name = "file:";
        for (const unsigned char c : path_) {
            if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '_' || c == '-') {
                name += static_cast<char>(c);
            } else {
                name += '%';
                name += hex[c >> 4];
                name += hex[c & 15];
            }
        }
        name += "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, options.vfs);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, options.lockWaitMs);
        if (const Outcome checked = Check(why); checked != Outcome::Ok)
            return checked == Outcome::ReadOnly ? Outcome::Unreadable : checked;
        int tables = 0;
        const std::string count = Single(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &rc);
        if (rc == SQLITE_OK) tables = std::atoi(count.c_str());
        // An empty file that could not be written yet has no table: an empty save.
        if (rc == SQLITE_OK && tables == 0) return Outcome::Ok;
        if (rc == SQLITE_OK) {
            const Outcome prepared = PrepareStatements(why);
            return prepared == Outcome::ReadOnly ? Outcome::Unreadable : prepared;
        }
    }
    *why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    if (IsDamage(rc)) return Outcome::Damaged;
    if (IsLock(rc)) return Outcome::Locked;
    return Outcome::Unreadable;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::Check(std::string* why) {
    int rc = SQLITE_OK;
    const std::string check = Single(db_, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db_);
        if (IsDamage(rc)) return Outcome::Damaged;
        if (IsLock(rc)) return Outcome::Locked;
        return Outcome::ReadOnly;
    }
    if (check != "ok") {
        // The report lists every damaged page; its first line says enough for the log.
        const std::size_t cut = check.find('\n', check.find('\n') + 1);
        *why = "integrity check failed: " + (cut == std::string::npos ? check : check.substr(0, cut) + " ...");
        return Outcome::Damaged;
    }
    return Outcome::Ok;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::PrepareStatements(std::string* why) {
    std::string error;
    select_ = Prepare("SELECT kind, value FROM prefs WHERE key = ?1", &error);
    if (!readOnly_) {
        upsert_ = Prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                          &error);
        deleteKey_ = Prepare("DELETE FROM prefs WHERE key = ?1", &error);
        deleteAll_ = Prepare("DELETE FROM prefs", &error);
    }
    all_ = Prepare("SELECT key, kind, value FROM prefs ORDER BY key", &error);
    if (!error.empty()) {
        *why = error;
        return IsDamage(sqlite3_extended_errcode(db_)) ? Outcome::Damaged : Outcome::ReadOnly;
    }
    // A table of another shape (a file that is SQLite but not ours) fails here, not later.
    const int rc = sqlite3_step(all_);
    sqlite3_reset(all_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return Outcome::Ok;
    *why = sqlite3_errmsg(db_);
    if (IsDamage(rc)) return Outcome::Damaged;
    if (IsLock(rc)) return Outcome::Locked;
    return Outcome::ReadOnly;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &deleteKey_, &deleteAll_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql, std::string* error) {
    if (!error->empty()) return nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        return nullptr;
    }
    return stmt;
}

void SqlitePreferenceStore::Report(const char* what, std::string_view key) const {
    Log::Error(std::string("Preference store: ") + what + " '" + std::string(key) + "' failed in " + path_ + ": " +
               sqlite3_errmsg(db_));
}

bool SqlitePreferenceStore::Lookup(std::string_view key) const {
    if (select_ == nullptr) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Report("reading", key);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return false;
}

namespace {

// A row as the store's value. A value whose storage does not match its kind (a file
// edited by hand) comes back as its text, so a dump shows it and a typed read reports it.
PreferenceStore::Value RowValue(sqlite3_stmt* stmt, int kindColumn) {
    const int kind = sqlite3_column_int(stmt, kindColumn);
    const int valueColumn = kindColumn + 1;
    const int type = sqlite3_column_type(stmt, valueColumn);
    if (kind == kInt && type == SQLITE_INTEGER) return static_cast<std::int64_t>(sqlite3_column_int64(stmt, valueColumn));
    if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        const double d = sqlite3_column_double(stmt, valueColumn);
        if (!(d > FLT_MAX || d < -FLT_MAX)) return static_cast<float>(d);
    }
    if (kind == kString && (type == SQLITE_BLOB || type == SQLITE_TEXT)) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, valueColumn));
        return std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, valueColumn)));
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
    return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, valueColumn)));
}

} // namespace

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Find(std::string_view key) const {
    if (!step_.empty()) {
        auto it = step_.find(key);
        if (it != step_.end()) return it->second;
    }
    if (!unsaved_.empty()) {
        auto it = unsaved_.find(key);
        if (it != unsaved_.end()) return it->second;
    }
    if (unsavedDeleteAll_) return std::nullopt;
    if (!Lookup(key)) return std::nullopt;
    Value v = RowValue(select_, 0);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return v;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::Account(bool ok, const char* what, std::string_view key) {
    if (ok) {
        if (failedWrites_ > 0)
            Log::Error("Preference store: writes to " + path_ + " work again; " + std::to_string(failedWrites_) +
                       " failed before");
        failedWrites_ = 0;
        NoteWrite();
        return;
    }
    // One line for a run of failures (a full disk would fail every frame).
    if (failedWrites_++ == 0) {
        Report(what, key);
        Log::Error("Preference store: keeping this run's progress in memory until " + path_ + " can be written");
    }
}

bool SqlitePreferenceStore::Run(sqlite3_stmt* stmt, const char* what, std::string_view key) {
    const bool ok = Step(stmt);
    Account(ok, what, key);
    return ok;
}

sqlite3_stmt* SqlitePreferenceStore::Bind(std::string_view key, const std::optional<Value>& value) {
    if (!value) {
        sqlite3_bind_text(deleteKey_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return deleteKey_;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int64_t>(&*value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&*value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_int(upsert_, 2, kString);
        // Stored as a blob so text with NUL bytes or invalid UTF-8 comes back byte for byte.
        if (text.empty()) sqlite3_bind_zeroblob(upsert_, 3, 0);
        else sqlite3_bind_blob(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return upsert_;
}

bool SqlitePreferenceStore::WriteInt(std::string_view key, std::int64_t value) {
    if (readOnly_) return false; // said once, when the store opened
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, kInt);
    sqlite3_bind_int64(upsert_, 3, value);
    return Run(upsert_, "writing", key);
}

bool SqlitePreferenceStore::WriteFloat(std::string_view key, float value) {
    if (readOnly_) return false;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, kFloat);
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    return Run(upsert_, "writing", key);
}

bool SqlitePreferenceStore::WriteString(std::string_view key, std::string_view value) {
    if (readOnly_) return false;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, kString);
    if (value.empty()) sqlite3_bind_zeroblob(upsert_, 3, 0);
    else sqlite3_bind_blob(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Run(upsert_, "writing", key);
}

bool SqlitePreferenceStore::WriteDelete(std::string_view key) {
    if (readOnly_) return false;
    sqlite3_bind_text(deleteKey_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(deleteKey_, "deleting", key);
}

void SqlitePreferenceStore::Keep(std::string_view key, std::optional<Value> value) {
    auto it = unsaved_.find(key);
    if (it != unsaved_.end()) it->second = std::move(value);
    else unsaved_.emplace(std::string(key), std::move(value));
}

void SqlitePreferenceStore::Put(std::string_view key, std::optional<Value> value) {
    if (InStep()) {
        auto it = step_.find(key);
        if (it != step_.end()) it->second = std::move(value);
        else step_.emplace(std::string(key), std::move(value));
        return;
    }
    // Kept writes may hold a step: the new write goes with them, never before them,
    // so the file never holds one half of a step.
    Keep(key, std::move(value));
    FlushUnsaved();
}

void SqlitePreferenceStore::CommitStep() {
    if (step_.empty()) return;
    for (auto& [key, value] : step_) Keep(key, std::move(value));
    step_.clear();
    FlushUnsaved();
}

bool SqlitePreferenceStore::FlushUnsaved() {
    if (!HasUnsaved()) return true;
    if (readOnly_) return false; // said once, when the store opened
    const std::string_view firstKey = unsaved_.empty() ? std::string_view("every key") : unsaved_.begin()->first;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && unsavedDeleteAll_) ok = Step(deleteAll_);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Step(Bind(it->first, it->second));
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        Account(false, "writing", firstKey); // before the rollback, which would replace the error
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    Account(true, "writing", firstKey);
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    return true;
}

// The common case, a write that reaches the file with nothing kept, costs one
// statement and no allocation; only a step, a failure or kept writes take the slow path.
void SqlitePreferenceStore::SetInt64(std::string_view key, std::int64_t value) {
    if (InStep() || HasUnsaved()) return Put(key, Value(value));
    if (!WriteInt(key, value)) Keep(key, Value(value));
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    if (InStep() || HasUnsaved()) return Put(key, Value(value));
    if (!WriteFloat(key, value)) Keep(key, Value(value));
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (InStep() || HasUnsaved()) return Put(key, Value(std::string(value)));
    if (!WriteString(key, value)) Keep(key, Value(std::string(value)));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    if (InStep() || HasUnsaved()) return Put(key, std::nullopt);
    if (!WriteDelete(key)) Keep(key, std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
    assert(!InStep() && "DeleteAll has no place inside a step");
    unsaved_.clear();
    if (readOnly_ || !Run(deleteAll_, "deleting", "every key")) {
        unsavedDeleteAll_ = true;
        return;
    }
    unsavedDeleteAll_ = false;
}

std::vector<PreferenceStore::Entry> SqlitePreferenceStore::Entries() const {
    std::vector<Entry> out;
    if (all_ == nullptr) return out;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(all_, 0));
        std::string key(k != nullptr ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
        out.push_back(Entry{std::move(key), RowValue(all_, 1)});
    }
    if (rc != SQLITE_DONE) Report("listing", "every key");
    sqlite3_reset(all_);
    if (unsavedDeleteAll_) out.clear();
    if (unsaved_.empty() && step_.empty()) return out;
    // Kept writes over what is on file, still in key order.
    std::map<std::string, Value, std::less<>> merged;
    for (Entry& e : out) merged.emplace(std::move(e.key), std::move(e.value));
    for (const auto* kept : {&unsaved_, &step_})
        for (const auto& [key, value] : *kept) {
            if (value) merged[key] = *value;
            else merged.erase(key);
        }
    out.clear();
    for (auto& [key, value] : merged) out.push_back(Entry{key, std::move(value)});
    return out;
}

} // namespace engine
