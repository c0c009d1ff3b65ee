// libFuzzer entry: see harnesses.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string fault = fuzz::highScores(data, size);
    if (!fault.empty()) {
        // stdout: run.sh closes stderr against libpng's chatter.
        printf("fuzz_highscores: %s\n", fault.c_str());
        fflush(stdout);
        abort();
    }
    return 0;
}
