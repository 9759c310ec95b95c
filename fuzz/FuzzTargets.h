#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Entry points shared by the libFuzzer programs (fuzz preset) and the regression
// suite (tests/fuzz), which replays every kept input through the same code in the
// ordinary and sanitizer builds. Each takes arbitrary bytes and must neither crash
// nor trip a sanitizer, whatever they hold.
namespace fuzz {

int LevelFile(const std::uint8_t* data, std::size_t size);
int LevelIndex(const std::uint8_t* data, std::size_t size);
int Config(const std::uint8_t* data, std::size_t size);
int Script(const std::uint8_t* data, std::size_t size);
int Properties(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name; // also the folder of its corpus and regressions
    int (*run)(const std::uint8_t*, std::size_t);
};

inline constexpr Target kTargets[] = {
    {"level_file", &LevelFile}, {"level_index", &LevelIndex}, {"config", &Config},
    {"script", &Script},        {"properties", &Properties},
};

} // namespace fuzz
