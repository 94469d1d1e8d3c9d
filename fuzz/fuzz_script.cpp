// Input scripts of the command line: read and checked step by step as a run does before it starts.
#include "app/cli/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script;
    std::string error;
    loadScript(fuzz::writeInput("script.json", data, size), script, error);
    fuzz::endRun();
    return 0;
}
