#pragma once
#include <string_view>

namespace game {

// The game's two log calls: D only while DEBUG is on (the editor turns it on), I always.
class Logs {
public:
    static inline bool DEBUG = false;
    static void D(std::string_view message);
    static void I(std::string_view message);
};

} // namespace game
