/*
 * Ties a scratch folder to an object's lifetime and builds paths inside it.
 */
#pragma once
#include <filesystem>
#include <string>

#include <unistd.h>

namespace test {

// A fresh folder per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hd-prefs-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // A failed removal lands in ec instead of throwing from the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

} // namespace test
