// One libFuzzer program per entry point; which one is fixed at build time.
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

namespace {
int (*Run())(const std::uint8_t*, std::size_t) {
    for (const fuzz::Target& t : fuzz::kTargets)
        if (t.name == std::string_view(HD_FUZZ_TARGET)) return t.run;
    std::abort();
}
} // namespace

// The loaders report bad input on the log; millions of runs must not flood the
// terminal, so lines are still formatted but go nowhere.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    engine::Log::SetErrorsToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* run = Run();
    return run(data, size);
}
