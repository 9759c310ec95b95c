#pragma once
#include <cstring>

#include <sqlite3.h>

namespace test {

// The platform's SQLite VFS with one fault of the file system put in front of the
// database file, for the faults that permissions alone cannot show when the tests
// run as root (root reads and writes whatever the mode bits say). Register once, then
// open with PrefsOpenOptions::vfs = FaultVfs::kName.
class FaultVfs {
public:
    enum class Fault {
        None,
        ReadOnlyFile, // the database can be opened for reading only, as with mode 0444
        NoPermission, // the database cannot be opened at all, as with mode 0000
        DiskFull,     // every write to any of its files fails with SQLITE_FULL, as on a full disk
    };
    static constexpr const char* kName = "hd-fault";

    static void Set(Fault fault) {
        Register();
        fault_ = fault;
    }

private:
    static void Register() {
        static bool done = [] {
            base_ = sqlite3_vfs_find(nullptr);
            std::memcpy(&vfs_, base_, sizeof vfs_);
            vfs_.zName = kName;
            vfs_.pNext = nullptr;
            vfs_.xOpen = Open;
            vfs_.szOsFile = static_cast<int>(sizeof(Wrapped)) + base_->szOsFile;
            return sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK;
        }();
        (void)done;
    }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
            if (fault_ == Fault::NoPermission) return SQLITE_CANTOPEN;
            // What the unix VFS itself does when open(O_RDWR) is refused: it opens the
            // file read-only and says so through the out flags.
            if (fault_ == Fault::ReadOnlyFile && (flags & SQLITE_OPEN_READWRITE) != 0)
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // Every file goes through a thin wrapper, so a fault can reach the writes
        // to the database and its write-ahead log alike.
        auto* w = reinterpret_cast<Wrapped*>(file);
        w->real = reinterpret_cast<sqlite3_file*>(w + 1);
        w->base.pMethods = nullptr;
        const int rc = base_->xOpen(base_, name, w->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (w->real->pMethods == nullptr) return rc;
        static sqlite3_io_methods methods;
        methods = *w->real->pMethods;
        methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), p, n, o);
        };
        methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            if (fault_ == Fault::DiskFull) return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), p, n, o);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
        methods.xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
        methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        if (methods.iVersion >= 2) {
            methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
                return Real(f)->pMethods->xShmMap(Real(f), pg, sz, ext, p);
            };
            methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
            };
            methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            methods.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
        }
        if (methods.iVersion >= 3) {
            methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, p);
            };
            methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), o, p);
            };
        }
        w->base.pMethods = &methods;
        return rc;
    }

    struct Wrapped {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Wrapped*>(f)->real; }

    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline Fault fault_ = Fault::None;
};

} // namespace test
