/*
 * Prints the failed condition, its message and its source position to stderr, then aborts.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
    // The views may lack a terminating zero, so lengths are passed explicitly.
    std::fprintf(stderr, "%s:%d: broken contract: %.*s (%.*s)\n", file, line, static_cast<int>(message.size()),
                 message.data(), static_cast<int>(condition.size()), condition.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
