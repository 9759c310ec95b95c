#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include "FaultVfs.h"
#include "support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

using engine::PreferenceStore;

// Both backends must keep the same contract: the game cannot tell them apart.
class StoreContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "memory") store_ = std::make_unique<engine::MemoryPreferenceStore>();
        else store_ = engine::SqlitePreferenceStore::Open(dir_.File("prefs.sqlite3"));
        ASSERT_NE(store_, nullptr);
    }
    test::TempDir dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreContract, MissingKeysReadTheCallersDefault) {
    EXPECT_EQ(store_->GetInt("nothing", 7), 7);
    EXPECT_FLOAT_EQ(store_->GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("nothing", "dflt"), "dflt");
    EXPECT_EQ(store_->GetString("nothing"), "");
    EXPECT_FALSE(store_->HasKey("nothing"));
}

TEST_P(StoreContract, ValuesComeBackExactly) {
    store_->SetInt("i", -2147483647 - 1);
    store_->SetFloat("f", 0.1f);
    store_->SetString("s", std::string("gr\xC3\xBC\xC3\x9F" "e\0zero", 12));
    store_->SetString("empty", "");
    EXPECT_EQ(store_->GetInt("i"), -2147483647 - 1);
    EXPECT_EQ(store_->GetFloat("f"), 0.1f);
    EXPECT_EQ(store_->GetString("s"), std::string("gr\xC3\xBC\xC3\x9F" "e\0zero", 12));
    EXPECT_TRUE(store_->HasKey("empty"));
    EXPECT_EQ(store_->GetString("empty", "x"), "");
}

TEST_P(StoreContract, ReadingAsAnotherTypeGivesTheDefault) {
    store_->SetString("k", "12");
    EXPECT_EQ(store_->GetInt("k", -1), -1);
    EXPECT_EQ(store_->GetFloat("k", -1.0f), -1.0f);
    store_->SetInt("k", 3); // a write of another type replaces the value
    EXPECT_EQ(store_->GetString("k", "none"), "none");
    EXPECT_EQ(store_->GetInt("k"), 3);
    store_->SetFloat("k", 3.0f); // an integral float is still a float
    EXPECT_EQ(store_->GetInt("k", -1), -1);
    EXPECT_EQ(store_->GetFloat("k"), 3.0f);
}

TEST_P(StoreContract, KeysAreDataNotSql) {
    const std::string nasty = "x'); DROP TABLE prefs; --";
    store_->SetInt(nasty, 1);
    store_->SetInt("other", 2);
    EXPECT_EQ(store_->GetInt(nasty), 1);
    EXPECT_EQ(store_->GetInt("other"), 2);
    EXPECT_FALSE(store_->HasKey("x"));
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    store_->SetInt("a", 1);
    store_->SetString("b", "2");
    store_->DeleteKey("a");
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_TRUE(store_->HasKey("b"));
    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("b"));
    EXPECT_TRUE(store_->Entries().empty());
    store_->SetInt("a", 5); // still usable afterwards
    EXPECT_EQ(store_->GetInt("a"), 5);
}

TEST_P(StoreContract, EntriesListEveryKeyInOrder) {
    store_->SetString("b", "two");
    store_->SetInt("a", 1);
    store_->SetFloat("c", 1.5f);
    const auto entries = store_->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(std::get<std::int64_t>(entries[0].value), 1);
    EXPECT_EQ(std::get<std::string>(entries[1].value), "two");
    EXPECT_EQ(std::get<float>(entries[2].value), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values("memory", "sqlite"));

class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
    }
    void TearDown() override { engine::Log::SetCapture(false); }
    static bool LoggedError(const std::string& part) {
        for (const auto& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos) return true;
        return false;
    }
    test::TempDir dir_;
};

TEST_F(SqliteStore, ValuesSurviveReopening) {
    const std::string path = dir_.File("nested/deeper/prefs.sqlite3"); // folders are created
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("level_total", 41);
        store->SetString("currency_main", "9000000000");
        store->SetFloat("f", -0.25f);
    }
    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("level_total"), 41);
    EXPECT_EQ(store->GetString("currency_main"), "9000000000");
    EXPECT_EQ(store->GetFloat("f"), -0.25f);
    EXPECT_TRUE(store->MovedAsideTo().empty());
}

// Values the game never writes, put there with SQL as a hand edit or another tool
// would: integers come back whole, and a value whose storage does not match its kind
// reads as text, so every typed read of it gives the default, reported once.
TEST_F(SqliteStore, HandEditedValuesReadWholeOrAsTheirDefault) {
    const std::string path = dir_.File("prefs.sqlite3");
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        store->SetInt("wide", 1);
        store->SetInt("level_total", 1);
        store->SetFloat("huge", 1.0f);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET value = 1099511627781 WHERE key = 'wide';"
                           "UPDATE prefs SET value = 1e300 WHERE key = 'level_total';"
                           "UPDATE prefs SET value = 1e300 WHERE key = 'huge';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = engine::SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt64("wide"), (1LL << 40) + 5);
    EXPECT_EQ(store->GetInt("wide", -1), -1); // not cut to its low 32 bits (5)
    EXPECT_EQ(store->GetInt("level_total", -1), -1);
    EXPECT_EQ(store->GetInt64("level_total", -1), -1);
    EXPECT_EQ(store->GetFloat("huge", -1.0f), -1.0f); // past a float's range
    EXPECT_EQ(std::get<std::string>(*store->Find("level_total")), "1.0e+300");
    std::size_t errors = 0;
    for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 3u); // once per key
}

// Files that cannot serve as a store: each is moved aside, reported, and replaced.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

void WriteGarbage(const std::string& path) {
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x') << "this is not a database";
}

void DamagePages(const std::string& path) {
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Keep the header (so SQLite opens it) and wreck every page after the first.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    f << std::string(3 * 4096, '\xFF');
}

void ZeroHeader(const std::string& path) {
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        store->SetInt("a", 1);
    }
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Written in two parts: GCC 12 misreads a literal joined to a temporary string
    // as an overflow and warns in optimised builds.
    f << std::string(100, '\0') << "junk";
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file in the folder by name with the size and a hash of its bytes, folders
// marked "/", leaving out what SQLite and the lock may rewrite on any open (-shm, .lock).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(e.path(), dir).string();
        if (name.ends_with("-shm") || name.ends_with(".lock")) continue;
        // An empty log is what any reader of a WAL file may create: no change of content.
        if (name.ends_with("-wal") && e.is_regular_file() && e.file_size() == 0) continue;
        if (e.is_directory()) {
            files[name + "/"] = "";
        } else {
            const std::string bytes = Contents(e.path());
            files[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return files;
}

bool AnythingSetAside(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

class DamagedFile : public SqliteStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsSetAsideWithItsLogAndAFreshStoreWorks) {
    const std::string path = dir_.File("prefs.sqlite3");
    GetParam().apply(path);
    std::ofstream(path + "-wal", std::ios::binary) << "a log that belongs to the damaged file";
    std::ofstream(path + "-shm", std::ios::binary) << std::string(32768, '\0');
    const auto before = Snapshot(dir_.path);

    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    const std::filesystem::path aside = store->MovedAsideTo();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), dir_.path);
    EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite3.corrupt-")) << aside;
    // File and log together, byte for byte, for a rescue.
    const auto inside = Snapshot(aside);
    EXPECT_EQ(inside.at("prefs.sqlite3"), before.at("prefs.sqlite3"));
    EXPECT_EQ(inside.at("prefs.sqlite3-wal"), before.at("prefs.sqlite3-wal"));
    EXPECT_TRUE(std::filesystem::exists(path + "-shm")); // it may be another connection's
    EXPECT_TRUE(LoggedError(aside.string()));

    EXPECT_EQ(store->GetInt("a", -1), -1);
    store->SetInt("a", 2);
    store.reset();
    auto again = engine::SqlitePreferenceStore::Open(path);
    EXPECT_EQ(again->GetInt("a"), 2);
    EXPECT_TRUE(again->MovedAsideTo().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"Garbage", WriteGarbage}, Damage{"WreckedPages", DamagePages},
                                           Damage{"ZeroedHeader", ZeroHeader}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, TwoDamagedFilesInTheSameSecondKeepBothCopies) {
    const std::string path = dir_.File("prefs.sqlite3");
    WriteGarbage(path);
    const std::string first = engine::SqlitePreferenceStore::Open(path)->MovedAsideTo();
    WriteGarbage(path);
    const std::string second = engine::SqlitePreferenceStore::Open(path)->MovedAsideTo();
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first + "/prefs.sqlite3"));
    EXPECT_TRUE(std::filesystem::exists(second + "/prefs.sqlite3"));
}

// A run that stopped between moving the log and moving the file: the next open
// completes the move instead of replaying nothing into a file without its log.
TEST_F(SqliteStore, ASetAsideCutShortByACrashIsCompletedAtTheNextOpen) {
    const std::string path = dir_.File("prefs.sqlite3");
    WriteGarbage(path);
    const std::filesystem::path partial = dir_.File("prefs.sqlite3.corrupt-20240101-000000.partial");
    std::filesystem::create_directory(partial);
    std::ofstream(partial / "prefs.sqlite3-wal", std::ios::binary) << "moved log";

    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    const std::filesystem::path done = dir_.File("prefs.sqlite3.corrupt-20240101-000000");
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_TRUE(std::filesystem::exists(done / "prefs.sqlite3-wal"));
    std::ifstream moved(done / "prefs.sqlite3", std::ios::binary);
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(moved)), {}).find("this is not a database"),
              std::string::npos);
    EXPECT_TRUE(store->MovedAsideTo().empty()); // the place it had was a fresh file
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

// A child that keeps the file locked as a program using SQLite's exclusive locking
// mode does, until it is killed.
struct LockHolder {
    pid_t pid = -1;
    // takeNow false: the child is forked now but takes the lock only at Take(). Fork
    // before a store exists: a child forked while the store's worker thread holds one
    // of SQLite's mutexes would wait on it for ever.
    explicit LockHolder(const std::string& path,
                        const char* sql = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                          "INSERT OR REPLACE INTO prefs VALUES('held', 1, 1);",
                        bool takeNow = true) {
        int fds[2];
        int go[2];
        if (pipe(fds) != 0 || pipe(go) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            close(go[1]);
            char start = 0;
            if (read(go[0], &start, 1) != 1) _exit(3);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            const char ok = rc == SQLITE_OK ? 1 : 0;
            if (write(fds[1], &ok, 1) != 1) _exit(2);
            pause();
            _exit(0);
        }
        close(fds[1]);
        close(go[0]);
        done_ = fds[0];
        go_ = go[1];
        if (takeNow) Take();
    }
    void Take() {
        if (go_ < 0) return;
        const char start = 1;
        char ok = 0;
        if (write(go_, &start, 1) != 1 || read(done_, &ok, 1) != 1 || ok != 1)
            ADD_FAILURE() << "the child could not take the lock";
        close(go_);
        close(done_);
        go_ = done_ = -1;
    }
    ~LockHolder() { Release(); }
    void Release() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        if (go_ >= 0) close(go_);
        if (done_ >= 0) close(done_);
        go_ = done_ = -1;
    }

private:
    int go_ = -1;
    int done_ = -1;
};

// Another program (not a copy of the game, which is refused) holding the write lock
// for longer than a write waits: the writes are kept in memory, said once (not once
// each), and reach the file once the lock is gone.
TEST_F(SqliteStore, WritesBlockedByAnotherProgramFailSoftlyAndRecover) {
    const std::string path = dir_.File("prefs.sqlite3");
    // Forked before the store starts its worker thread (see LockHolder).
    LockHolder holder(path, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('held', 1, 1);", false);
    auto store = engine::SqlitePreferenceStore::Open(path);
    store->SetInt("a", 1);
    holder.Take();
    engine::Log::ClearCaptured();
    store->SetInt("a", 2);
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(engine::Log::Captured().size(), 2u);
    holder.Release();
    store->SetInt("b", 4);
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_TRUE(LoggedError("work again; 2 failed"));
    store.reset();
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(path)->GetInt("a"), 3);
}

// Every way a healthy save can fail to open, and what must happen: the save is used
// (read-only where it cannot be written) or refused, and it is never set aside.
struct OpenFault {
    const char* name;
    // Applied to a healthy save holding level_total = 41; returns what undoes it.
    std::function<std::function<void()>(const std::string& path)> apply;
    engine::PrefsOpenFailure failure; // None: a store is given
    bool writable = true;             // when a store is given
    bool needsNonRoot = false;        // only mode bits show it
    test::FaultVfs::Fault vfsFault = test::FaultVfs::Fault::None;
};

void Chmod(const std::string& path, std::filesystem::perms perms) {
    std::filesystem::permissions(path, perms, std::filesystem::perm_options::replace);
}

const OpenFault kOpenFaults[] = {
    {"LockedByAnotherProgram",
     [](const std::string& path) {
         auto holder = std::make_shared<LockHolder>(path);
         return std::function<void()>([holder] { holder->Release(); });
     },
     engine::PrefsOpenFailure::Locked},
    {"OpenInAnotherCopyOfTheGame",
     [](const std::string& path) {
         std::shared_ptr<engine::SqlitePreferenceStore> first = engine::SqlitePreferenceStore::Open(path);
         return std::function<void()>([first]() mutable { first.reset(); });
     },
     engine::PrefsOpenFailure::InUse},
    {"ReadOnlyFileThroughTheVfs", [](const std::string&) { return std::function<void()>([] {}); },
     engine::PrefsOpenFailure::None, false, false, test::FaultVfs::Fault::ReadOnlyFile},
    {"NoPermissionThroughTheVfs", [](const std::string&) { return std::function<void()>([] {}); },
     engine::PrefsOpenFailure::Unreadable, true, false, test::FaultVfs::Fault::NoPermission},
    {"LogIsADirectory",
     [](const std::string& path) {
         std::filesystem::create_directory(path + "-wal");
         return std::function<void()>([path] { std::filesystem::remove(path + "-wal"); });
     },
     engine::PrefsOpenFailure::None, false},
    {"LogCannotBeRead",
     [](const std::string& path) {
         {
             auto store = engine::SqlitePreferenceStore::Open(path);
             store->SetInt("latest", 1);
             // Leave the log behind as a killed run does: a copy taken while the store is open.
             std::filesystem::copy_file(path + "-wal", path + ".keep");
         }
         std::filesystem::rename(path + ".keep", path + "-wal");
         Chmod(path + "-wal", std::filesystem::perms::none);
         return std::function<void()>([path] { Chmod(path + "-wal", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); });
     },
     engine::PrefsOpenFailure::Unreadable, true, true},
    {"LogIsGarbage",
     [](const std::string& path) {
         std::ofstream(path + "-wal", std::ios::binary) << std::string(3000, 'g');
         return std::function<void()>([] {});
     },
     engine::PrefsOpenFailure::None},
    {"ReadOnlyFile",
     [](const std::string& path) {
         Chmod(path, std::filesystem::perms::owner_read);
         return std::function<void()>([path] { Chmod(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); });
     },
     engine::PrefsOpenFailure::None, false, true},
    {"NoPermission",
     [](const std::string& path) {
         Chmod(path, std::filesystem::perms::none);
         return std::function<void()>([path] { Chmod(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); });
     },
     engine::PrefsOpenFailure::Unreadable, true, true},
    {"ReadOnlyFolder",
     [](const std::string& path) {
         const std::string dir = std::filesystem::path(path).parent_path().string();
         Chmod(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         return std::function<void()>([dir] { Chmod(dir, std::filesystem::perms::owner_all); });
     },
     engine::PrefsOpenFailure::None, false, true},
};

class HealthySave : public SqliteStore, public ::testing::WithParamInterface<OpenFault> {};

TEST_P(HealthySave, IsNeverSetAside) {
    const OpenFault& fault = GetParam();
    if (fault.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root ignores mode bits; the VFS cases cover this";
    const std::string path = dir_.File("prefs.sqlite3");
    engine::SqlitePreferenceStore::Open(path)->SetInt("level_total", 41);
    const std::function<void()> undo = fault.apply(path);
    const auto before = Snapshot(dir_.path);
    test::FaultVfs::Set(fault.vfsFault);
    engine::Log::ClearCaptured();

    engine::PrefsOpenOptions options;
    options.lockWaitMs = 200;
    options.vfs = fault.vfsFault == test::FaultVfs::Fault::None ? nullptr : test::FaultVfs::kName;
    engine::PrefsOpenFailure failure = engine::PrefsOpenFailure::None;
    auto store = engine::SqlitePreferenceStore::Open(path, options, &failure);
    EXPECT_EQ(failure, fault.failure);
    if (fault.failure == engine::PrefsOpenFailure::None) {
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Writable(), fault.writable);
        EXPECT_EQ(store->GetInt("level_total"), 41);
        store->SetInt("level_total", 42);
        store->SetInt("other", 1);
        // A save that cannot be written still plays on with this run's progress.
        EXPECT_EQ(store->GetInt("level_total"), 42);
        // A read-only save says so once, not once per write.
        std::size_t errors = 0;
        for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error ? 1 : 0;
        EXPECT_EQ(errors, fault.writable ? 0u : 1u);
        if (!fault.writable) {
            EXPECT_TRUE(LoggedError("can only be read"));
        }
    } else {
        EXPECT_EQ(store, nullptr);
        EXPECT_TRUE(LoggedError(path));
        EXPECT_TRUE(LoggedError("untouched"));
    }
    const bool wroteNothing = store == nullptr || !store->Writable();
    store.reset();
    test::FaultVfs::Set(test::FaultVfs::Fault::None);
    if (wroteNothing) {
        EXPECT_EQ(Snapshot(dir_.path), before);
    }
    EXPECT_FALSE(AnythingSetAside(dir_.path));

    undo();
    auto after = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetInt("level_total"), fault.writable && fault.failure == engine::PrefsOpenFailure::None ? 42 : 41);
    EXPECT_FALSE(AnythingSetAside(dir_.path));
}

INSTANTIATE_TEST_SUITE_P(Faults, HealthySave, ::testing::ValuesIn(kOpenFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, AFolderThatCannotHoldTheFileGivesNoStoreAndAnError) {
    const std::string blocker = dir_.File("file");
    std::ofstream(blocker) << "x";
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(blocker + "/prefs.sqlite3"), nullptr);
    EXPECT_TRUE(LoggedError("cannot create"));
}

class PrefsAccessor : public SqliteStore {
protected:
    void TearDown() override {
        engine::Prefs::Reset();
        engine::Application::dataDir().clear();
        SqliteStore::TearDown();
    }
};

TEST_F(PrefsAccessor, WithoutADataDirTheStoreIsInMemory) {
    engine::Prefs::Reset();
    engine::Application::dataDir().clear();
    engine::Prefs::Store().SetInt("a", 1);
    EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(&engine::Prefs::Store()), nullptr);
}

TEST_F(PrefsAccessor, WithADataDirTheStoreIsTheFileThere) {
    engine::Prefs::Reset();
    engine::Application::dataDir() = dir_.File("data");
    EXPECT_EQ(engine::Prefs::DefaultPath(), dir_.File("data") + "/prefs.sqlite3");
    engine::Prefs::Store().SetInt("level_total", 3);
    engine::Prefs::Reset();
    EXPECT_TRUE(std::filesystem::exists(dir_.File("data/prefs.sqlite3")));
    EXPECT_EQ(engine::Prefs::Store().GetInt("level_total"), 3);
}

TEST_F(PrefsAccessor, AnUnusableDataDirFallsBackToMemoryWithAnError) {
    std::ofstream(dir_.File("blocker")) << "x";
    engine::Application::dataDir() = dir_.File("blocker");
    ASSERT_NE(engine::Prefs::OpenDefault(), nullptr); // no save to lose: the game may run
    engine::PreferenceStore& store = engine::Prefs::Store();
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(LoggedError("will not be saved"));
}

TEST_F(PrefsAccessor, SetStoreSwapsTheStore) {
    auto memory = std::make_unique<engine::MemoryPreferenceStore>();
    memory->SetInt("x", 9);
    engine::Prefs::SetStore(std::move(memory));
    EXPECT_EQ(engine::Prefs::Store().GetInt("x"), 9);
}

} // namespace
