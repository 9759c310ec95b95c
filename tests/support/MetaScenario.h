#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "startup/Boot.h"

namespace test {

// One headless run of the whole program over a save the test prepares first, as a
// player who comes back to a game they have played. Returns the dump (empty when
// the run failed, which the test reports).
inline nlohmann::json PlaySaved(const std::string& name, const std::string& script,
                                const std::function<void(engine::PreferenceStore&)>& prepare,
                                const std::vector<std::string>& extra) {
    engine::Application::contentDir() = HD_SOURCE_DATA_DIR;
    const auto dir = std::filesystem::temp_directory_path() / ("hd_meta_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    {
        auto store = engine::SqlitePreferenceStore::Open((dir / "data" / "prefs.sqlite3").string());
        EXPECT_NE(store, nullptr);
        if (store != nullptr) prepare(*store);
    }
    std::vector<std::string> args{"heliumdash", "--headless", "--seed", "5", "--data-dir", (dir / "data").string(),
                                  "--dump", (dir / "dump.json").string(), "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_EQ(engine::App::Main(static_cast<int>(argv.size()), argv.data(), game::MakeGame()), 0);
    engine::Prefs::Reset();
    nlohmann::json dump;
    std::ifstream in(dir / "dump.json");
    if (in.good()) dump = nlohmann::json::parse(in);
    std::filesystem::remove_all(dir);
    return dump;
}

} // namespace test
