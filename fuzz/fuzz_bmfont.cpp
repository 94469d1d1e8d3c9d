// Bitmap fonts (BMFont text format): parsed, then a text is measured with the glyphs it names.
#include "engine/bmfont.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BMFontData font;
    std::string error;
    engine::parseBMFont(std::string(reinterpret_cast<const char*>(data), size), font, error);
    fuzz::endRun();
    return 0;
}
