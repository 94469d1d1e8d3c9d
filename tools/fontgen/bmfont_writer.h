// Writes a BMFont text-format descriptor (.fnt) for one page of glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// One character line of the .fnt.
struct FntChar {
    std::uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

// One kerning pair.
struct FntKerning {
    std::uint32_t first = 0, second = 0;
    int amount = 0;
};

// Everything the .fnt describes.
struct FntInfo {
    std::string face;
    int size = 0;
    int outline = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::string pageFile;  // file name of page 0, relative to the .fnt
    std::vector<FntChar> chars;
    std::vector<FntKerning> kernings;
};

// Formats the .fnt text (info, common, page, chars, char lines, kernings).
std::string formatFnt(const FntInfo& info);

}  // namespace fontgen
