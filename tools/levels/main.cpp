// levelcheck FOLDER [--config FILE]: checks a folder of level files the way the
// game loads them, plus the rules that make a level playable. Prints one line per
// finding ("<file>: field '<field>': expected ..."), then a summary; exits 1 when
// any error was found, 2 when it could not run.
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "levels/LevelCheck.h"

int main(int argc, char** argv) {
    CLI::App cli{"levelcheck: checks every level file of a folder with the game's own level loader and the rules a "
                 "playable level keeps (known piece templates, solid parts tagged \"Ground\", a finish with room around "
                 "it, lane elements that line up with the racers, balloon piles in key levels)."};
    std::string dir;
    std::string config;
    bool quiet = false;
    cli.add_option("folder", dir, "The level folder (with its index.json), e.g. data/levels")->required();
    cli.add_option("--config", config, "The configuration asset the pieces are built with (default: <folder>/../config/const.json)");
    cli.add_flag("-q,--quiet", quiet, "Print only the findings, no summary line");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (config.empty()) config = (std::filesystem::path(dir) / ".." / "config" / "const.json").lexically_normal().string();

    // The loader's own error lines would repeat every finding on stderr.
    engine::Log::SetStderr(false);
    engine::Log::SetEnabled(false);
    engine::World world;
    std::string error;
    if (!tools::LoadPieceTemplates(config, world, &error)) {
        std::fprintf(stderr, "levelcheck: the piece templates could not be built: %s\n", error.c_str());
        return 2;
    }
    const tools::LevelCheckResult result = tools::CheckLevelFolder(dir, world);
    for (const tools::LevelFinding& f : result.findings) std::printf("%s\n", f.text.c_str());
    if (!quiet)
        std::printf("levelcheck: %d level files in %s, %d errors, %d warnings\n", result.levelsChecked, dir.c_str(),
                    result.Errors(), result.Warnings());
    return result.Errors() > 0 ? 1 : 0;
}
