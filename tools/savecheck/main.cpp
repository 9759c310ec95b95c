// heliumdash-savecheck SAVE [KEY...]
//
// Opens a saved game read-only, runs SQLite's full integrity check and prints
// "integrity: ok" (or the problems), then one "KEY=VALUE" line per key asked for
// ("KEY=" when it is missing). Exit 0 when the file is sound, 1 when it is damaged,
// 2 when it cannot be opened. It never writes: a save being checked stays as it was.
#include <cstdio>
#include <string>

#include <sqlite3.h>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: heliumdash-savecheck SAVE [KEY...]\n"
                         "  prints the integrity check of the saved game SAVE and the values of the keys\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") return Usage();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "heliumdash-savecheck: %s: %s\n", argv[1], db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return 2;
    }
    sqlite3_busy_timeout(db, 2000);
    int code = 0;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        std::printf("integrity: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    std::string verdict;
    while (sqlite3_step(check) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!verdict.empty()) verdict += "; ";
        verdict += line ? line : "";
    }
    sqlite3_finalize(check);
    std::printf("integrity: %s\n", verdict.c_str());
    if (verdict != "ok") code = 1;

    sqlite3_stmt* get = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &get, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "heliumdash-savecheck: %s: no saved values (%s)\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        // Bound, never spliced into the query text.
        sqlite3_bind_text(get, 1, argv[i], -1, SQLITE_TRANSIENT);
        std::string value;
        if (sqlite3_step(get) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
            value = text ? text : "";
        }
        sqlite3_reset(get);
        std::printf("%s=%s\n", argv[i], value.c_str());
    }
    sqlite3_finalize(get);
    sqlite3_close(db);
    return code;
}
