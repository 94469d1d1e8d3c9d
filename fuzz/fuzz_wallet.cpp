// The wallet file: whatever bytes "ecruoseremag" holds, loading it gives amounts of at least 0 and
// a change writes a whole 64-byte file that reads back the same.
#include "config/resource.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("data/ecruoseremag", data, size);
    Resource::destroyInstance();
    Resource* wallet = Resource::getInstance();
    if (wallet->getGold() < 0 || wallet->getGem() < 0) std::abort();
    const int gold = wallet->addGold(1);
    Resource::destroyInstance();
    if (Resource::getInstance()->getGold() != gold) std::abort();
    Resource::destroyInstance();
    fuzz::endRun();
    return 0;
}
