/*
 * Feeds the raw bytes as text to a fresh ScriptPlayer's Parse; accepted or refused, the run
 * returns 0.
 */
#include <string>

#include "engine/app/Script.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

int Script(const std::uint8_t* data, std::size_t size) {
    engine::ScriptPlayer player;
    std::string error;
    player.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    return 0;
}

} // namespace fuzz
