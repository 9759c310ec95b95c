#include <string>

#include "engine/core/World.h"
#include "fuzz/FuzzTargets.h"
#include "persistence/Const.h"

namespace fuzz {

int Config(const std::uint8_t* data, std::size_t size) {
    // A fresh world each time: an accepted document adds its materials to it, and
    // they must go with it.
    engine::World world;
    std::string error;
    game::Const::LoadText(std::string(reinterpret_cast<const char*>(data), size), "config/const.json", &error,
                          &world);
    return 0;
}

} // namespace fuzz
