#pragma once
#include <string_view>

namespace engine {

// Reports a broken contract and stops the program. Used through HD_ASSERT only.
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line);

} // namespace engine

// A broken contract (a null where one is never allowed, a template that does not
// exist, a call in the wrong state) is a programmer's error: debug and test builds
// stop at it with the condition and the place. Release builds compile it out.
// Bad outside data (files, options, the saved game) is never checked with this:
// it is an error message and the game goes on or exits cleanly.
#ifdef NDEBUG
#define HD_ASSERT(cond, msg) ((void)0)
#else
#define HD_ASSERT(cond, msg) \
    ((cond) ? (void)0 : ::engine::AssertFailed(#cond, (msg), __FILE__, __LINE__))
#endif
