/*
 * Passes messages to the engine log, both calls at info level.
 */
#include "util/Logs.h"

#include "engine/core/Log.h"

namespace game {

void Logs::D(std::string_view message) {
    if (DEBUG) engine::Log::Info(message);
}

void Logs::I(std::string_view message) { engine::Log::Info(message); }

} // namespace game
