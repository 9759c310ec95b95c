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
        return base_->xOpen(base_, name, file, flags, outFlags);
    }

    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline Fault fault_ = Fault::None;
};

} // namespace test
