#include "engine/prefs/SqlitePreferenceStore.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The value column's meaning; SQLite's own column types would let a float that
// happens to be integral come back as an integer.
enum Kind { kInt = 1, kFloat = 2, kString = 3 };
enum ValueType { kBindInt, kBindFloat, kBindText };

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Moves path (and its write-ahead log) to "<path>.corrupt-<time stamp>" beside it.
// Returns the new name, or empty when the move failed.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string base = path + ".corrupt-" + TimeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return {};
    // A stale log replayed into a fresh file would bring the damage back.
    fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return target;
}

} // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path,
                                                                   PrefsDurability durability) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("Preference store: cannot create the folder " + parent.string() + ": " + ec.message());
        return nullptr;
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    std::string why = store->Connect(path, durability);
    if (why.empty()) {
        store->StartCheckpointer();
        return store;
    }
    store->Close();

    if (!fs::exists(path, ec)) {
        Log::Error("Preference store: cannot create " + path + ": " + why);
        return nullptr;
    }
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        Log::Error("Preference store: " + path + " is unreadable (" + why + ") and could not be moved aside");
        return nullptr;
    }
    Log::Error("Preference store: " + path + " is unreadable (" + why + "); moved it to " + aside +
               " and started a fresh store");
    why = store->Connect(path, durability);
    if (!why.empty()) {
        store->Close();
        Log::Error("Preference store: cannot create " + path + ": " + why);
        return nullptr;
    }
    store->movedAsideTo_ = aside;
    store->StartCheckpointer();
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    StopCheckpointer();
    Close(); // the last connection to close copies the rest of the log back
}

namespace {
constexpr int kWritesPerCheckpoint = 256;
}

void SqlitePreferenceStore::StartCheckpointer() {
    checkpointer_ = std::thread([this, path = path_] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        std::unique_lock lock(checkpointMutex_);
        for (;;) {
            checkpointWake_.wait(lock, [this] { return checkpointDue_ || stopping_; });
            if (stopping_) break;
            checkpointDue_ = false;
            lock.unlock();
            // Passive: never waits for, nor blocks, the writer.
            if (db != nullptr) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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

std::string SqlitePreferenceStore::Connect(const std::string& path, PrefsDurability durability) {
    path_ = path;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
        return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    // Another copy of the game on the same file waits briefly instead of failing.
    sqlite3_busy_timeout(db_, 1000);

    std::string error;
    auto single = [&](const char* sql) -> std::string {
        sqlite3_stmt* stmt = Prepare(sql, &error);
        if (stmt == nullptr) return {};
        std::string result;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        } else if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(stmt);
        return result;
    };

    const std::string mode = single("PRAGMA journal_mode=WAL");
    if (!error.empty()) return error;
    if (mode != "wal") return "the journal cannot be switched to write-ahead mode (" + mode + ")";
    single(durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    if (!error.empty()) return error;
    // The worker thread copies the log back; the writer never does it inline.
    single("PRAGMA wal_autocheckpoint=0");
    if (!error.empty()) return error;
    const std::string check = single("PRAGMA quick_check");
    if (!error.empty()) return error;
    if (check != "ok") {
        // The report lists every damaged page; its first line says enough for the log.
        const std::size_t cut = check.find('\n', check.find('\n') + 1);
        return "integrity check failed: " + (cut == std::string::npos ? check : check.substr(0, cut) + " ...");
    }

    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS prefs("
                     "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);

    select_ = Prepare("SELECT kind, value FROM prefs WHERE key = ?1", &error);
    upsert_ = Prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                      &error);
    deleteKey_ = Prepare("DELETE FROM prefs WHERE key = ?1", &error);
    deleteAll_ = Prepare("DELETE FROM prefs", &error);
    all_ = Prepare("SELECT key, kind, value FROM prefs ORDER BY key", &error);
    if (!error.empty()) return error;

    // A table of another shape (a file that is SQLite but not ours) fails here, not later.
    if (sqlite3_step(all_) == SQLITE_CORRUPT) error = sqlite3_errmsg(db_);
    sqlite3_reset(all_);
    return error;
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
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Report("reading", key);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return false;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    if (!Lookup(key)) return defaultValue;
    const int result = sqlite3_column_int(select_, 0) == kInt ? sqlite3_column_int(select_, 1) : defaultValue;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!Lookup(key)) return defaultValue;
    const float result =
        sqlite3_column_int(select_, 0) == kFloat ? static_cast<float>(sqlite3_column_double(select_, 1)) : defaultValue;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!Lookup(key)) return std::string(defaultValue);
    std::string result(defaultValue);
    if (sqlite3_column_int(select_, 0) == kString) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
        result.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (!Lookup(key)) return false;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return true;
}

void SqlitePreferenceStore::Write(std::string_view key, int kind, const void* value, int valueType) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, kind);
    if (valueType == kBindInt) {
        sqlite3_bind_int(upsert_, 3, *static_cast<const int*>(value));
    } else if (valueType == kBindFloat) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*static_cast<const float*>(value)));
    } else {
        const auto* text = static_cast<const std::string_view*>(value);
        // Stored as a blob so text with NUL bytes or invalid UTF-8 comes back byte for byte.
        sqlite3_bind_blob(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        if (text->empty()) sqlite3_bind_zeroblob(upsert_, 3, 0);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) Report("writing", key);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    NoteWrite();
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) { Write(key, kInt, &value, kBindInt); }
void SqlitePreferenceStore::SetFloat(std::string_view key, float value) { Write(key, kFloat, &value, kBindFloat); }
void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, kString, &value, kBindText);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_bind_text(deleteKey_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(deleteKey_) != SQLITE_DONE) Report("deleting", key);
    sqlite3_reset(deleteKey_);
    sqlite3_clear_bindings(deleteKey_);
}

void SqlitePreferenceStore::DeleteAll() {
    if (sqlite3_step(deleteAll_) != SQLITE_DONE) Report("deleting", "every key");
    sqlite3_reset(deleteAll_);
}

std::vector<PreferenceStore::Entry> SqlitePreferenceStore::Entries() const {
    std::vector<Entry> out;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(all_, 0));
        std::string key(k != nullptr ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
        switch (sqlite3_column_int(all_, 1)) {
        case kInt: out.push_back(Entry{std::move(key), sqlite3_column_int(all_, 2)}); break;
        case kFloat: out.push_back(Entry{std::move(key), static_cast<float>(sqlite3_column_double(all_, 2))}); break;
        default: {
            const auto* t = static_cast<const char*>(sqlite3_column_blob(all_, 2));
            out.push_back(
                Entry{std::move(key), std::string(t != nullptr ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 2)))});
        }
        }
    }
    if (rc != SQLITE_DONE) Report("listing", "every key");
    sqlite3_reset(all_);
    return out;
}

} // namespace engine
