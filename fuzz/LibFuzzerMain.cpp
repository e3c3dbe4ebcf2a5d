// The libFuzzer program of one fuzz target (TRACKLINE_FUZZ_TARGET names it), built by the fuzz
// preset that scripts/fuzz uses.

#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"
#include "platform/scene/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tl::fuzz::SetUpProcess();
    if (!tl::fuzz::Find(TRACKLINE_FUZZ_TARGET)) {
        std::fprintf(stderr, "no fuzz target named %s\n", TRACKLINE_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tl::fuzz::Entry run = tl::fuzz::Find(TRACKLINE_FUZZ_TARGET);
    const int result = run(data, size);
    // Lines kept from one input to the next would look like a leak to libFuzzer, which then
    // scans the whole heap after every input.
    tl::Log::ClearBuffer();
    return result;
}
