/*
 * Turns a filled FntInfo into BMFont text in one pass through a string stream. The values are
 * written as the caller set them; only the two counts are worked out here, from the vector sizes.
 */
#include "bmfont_writer.h"

#include <sstream>

namespace fontgen {

std::string formatFnt(const FntInfo& f) {
    std::ostringstream o;
    o << "info face=\"" << f.face << "\" size=" << f.size << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100"
      << " smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=" << f.outline << "\n";
    o << "common lineHeight=" << f.lineHeight << " base=" << f.base << " scaleW=" << f.scaleW << " scaleH=" << f.scaleH
      << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    // The single page has id 0, which must agree with pages=1 above and page=0 on each char line.
    o << "page id=0 file=\"" << f.pageFile << "\"\n";
    o << "chars count=" << f.chars.size() << "\n";
    for (const FntChar& c : f.chars) {
        o << "char id=" << c.id << " x=" << c.x << " y=" << c.y << " width=" << c.width << " height=" << c.height
          << " xoffset=" << c.xoffset << " yoffset=" << c.yoffset << " xadvance=" << c.xadvance << " page=0 chnl=15\n";
    }
    // Without kerning pairs the whole block is left out, count line included.
    if (!f.kernings.empty()) {
        o << "kernings count=" << f.kernings.size() << "\n";
        for (const FntKerning& k : f.kernings)
            o << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << "\n";
    }
    return o.str();
}

}  // namespace fontgen
