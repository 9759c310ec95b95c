// Replays every kept fuzz input (the seed corpora and the inputs of past findings)
// through the fuzzed entry points, so a fixed crash stays fixed in the ordinary
// and sanitizer builds without a fuzzer at hand.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptInputs : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(KeptInputs, RunWithoutFault) {
    const fuzz::Target target = GetParam();
    engine::Log::SetStderr(false);
    int files = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(HD_FUZZ_DIR) / kind / std::string(target.name);
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
            ++files;
        }
    }
    engine::Log::SetStderr(true);
    // Every target starts from real files; an empty corpus would test nothing.
    EXPECT_GT(files, 0) << "no kept inputs for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptInputs, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty input and a lone byte reach every target's first branch.
TEST(FuzzTargets, TakeEmptyAndTinyInputs) {
    engine::Log::SetStderr(false);
    const std::uint8_t one[1] = {0x7b};
    for (const fuzz::Target& t : fuzz::kTargets) {
        EXPECT_EQ(t.run(nullptr, 0), 0) << t.name;
        EXPECT_EQ(t.run(one, 1), 0) << t.name;
    }
    engine::Log::SetStderr(true);
}

} // namespace

// Found by fuzzing: a number beyond any type (1e400) made the JSON reader throw an
// error the loaders did not expect, which ended the program. Each loader now calls
// it bad JSON, names the file, and loads nothing.
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "game/LevelFile.h"
#include "persistence/Const.h"

namespace {

TEST(HugeNumbers, AreBadJsonForEveryLoader) {
    engine::Log::SetStderr(false);
    const std::string huge = R"({"events": [{"time": 1e400, "type": "quit"}]})";
    std::string error;

    engine::ScriptPlayer script;
    EXPECT_FALSE(script.Parse(huge, "play.json", &error));
    EXPECT_EQ(error.rfind("play.json: not valid JSON", 0), 0u) << error;

    nlohmann::json doc;
    error.clear();
    EXPECT_FALSE(game::LevelFile::ParseText(R"({"track": [[0, 0, 1e400]]})", "level_09.json", &doc, &error));
    EXPECT_EQ(error.rfind("level_09.json: not valid JSON", 0), 0u) << error;

    engine::World world;
    error.clear();
    EXPECT_EQ(game::Const::LoadText(R"({"Materials": 1e400})", "config/const.json", &error, &world), nullptr);
    EXPECT_EQ(error.rfind("config/const.json: ", 0), 0u) << error;
    EXPECT_TRUE(world.FindAssets<game::Const>().empty());
    engine::Log::SetStderr(true);
}

} // namespace
