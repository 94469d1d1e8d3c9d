// BMFont text-format reader. A .fnt file is a list of lines "tag key=value key="quoted value" ...";
// the tags used are common, page, char and kerning. Anything else (info, chars, kernings) is skipped.
#include "engine/bmfont.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// One parsed line: its tag and its key/value pairs in order.
struct FntLine {
    std::string tag;
    // A list, not a map: repeated keys are kept, and the readers let the last one win.
    std::vector<std::pair<std::string, std::string>> pairs;
};

// For example, page id=0 file="a b.png" gives the tag page and the pairs (id, 0) and (file, a
// b.png). A blank line gives an empty tag, which parseBMFont passes over. False means an
// unterminated quote.
bool splitLine(const std::string& line, FntLine& out) {
    size_t i = 0, n = line.size();
    auto skipSpace = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    out.tag = line.substr(start, i - start);
    // After skipSpace a character that is no separator is left, and each pass consumes at least
    // that one, so the loop ends.
    while (true) {
        skipSpace();
        if (i >= n) break;
        start = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(start, i - start);
        if (i >= n || line[i] != '=') {
            out.pairs.emplace_back(key, "");  // a bare word: kept, ignored by the readers
            continue;
        }
        ++i;  // '='
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;  // unterminated quote
            // The value runs to the next quote, spaces included; there is no escape for a quote
            // inside it.
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        out.pairs.emplace_back(key, value);
    }
    return true;
}

// The text must be a decimal number to its very end: "12px" and "" are refused, so an empty width=
// fails its line. `out` is written only on success.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // errno reports a number too big for long; the comparisons matter where long is wider than
    // int, as 3000000000 fits 64 bits but not an int. strtol does not clear errno, hence the reset
    // above.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads the integer keys of a line into the given slots; false names the first bad key.
bool readInts(const FntLine& line, std::initializer_list<std::pair<const char*, int*>> slots, std::string& bad) {
    // Keys without a slot are ignored. Slots whose key is absent keep the caller's value, which is
    // how an id preset to -1 reveals a missing one.
    for (const auto& [key, value] : line.pairs) {
        for (const auto& [name, slot] : slots) {
            if (key == name && !toInt(value, *slot)) {
                bad = key;
                return false;
            }
        }
    }
    return true;
}

// Keeps the slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The cache shares ownership, so a loaded font stays alive until clearCache even when nothing else
// uses it.
std::unordered_map<std::string, std::shared_ptr<BMFont>>& fontCache() {
    static std::unordered_map<std::string, std::shared_ptr<BMFont>> cache;
    return cache;
}

} // namespace

// The order of the pair matters: (A, V) and (V, A) are separate entries. A pair that is not listed
// needs no adjustment.
int BMFontData::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

bool parseBMFont(const std::string& text, BMFontData& out, std::string& error) {
    // Starts from a clean slate. When false is returned, `out` may be partly filled and must not
    // be used.
    out = BMFontData();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool haveCommon = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        FntLine line;
        if (!splitLine(raw, line)) {
            error = "line " + std::to_string(lineNo) + ": unterminated quote";
            return false;
        }
        std::string bad;
        // `bad` is captured by reference, so the message names the key that readInts has stored by
        // the time this runs.
        auto fail = [&] {
            error = "line " + std::to_string(lineNo) + ": bad value for " + bad;
            return false;
        };
        if (line.tag == "common") {
            if (!readInts(line, {{"lineHeight", &out.lineHeight}, {"base", &out.base}, {"scaleW", &out.scaleW},
                                 {"scaleH", &out.scaleH}}, bad))
                return fail();
            haveCommon = true;
        } else if (line.tag == "page") {
            int id = -1;
            std::string file;
            if (!readInts(line, {{"id", &id}}, bad)) return fail();
            for (const auto& [k, v] : line.pairs)
                if (k == "file") file = v;
            if (id < 0 || id > 255 || file.empty()) {
                error = "line " + std::to_string(lineNo) + ": page needs an id 0-255 and a file";
                return false;
            }
            // Page lines may come in any order: id 2 first makes three entries, with 0 and 1 empty
            // until their lines arrive. Gaps that remain are caught by the check after the loop.
            // The id limit keeps the list to 256 entries.
            if (out.pages.size() <= static_cast<size_t>(id)) out.pages.resize(id + 1);
            out.pages[id] = file;
        } else if (line.tag == "char") {
            BMGlyph g;
            int id = -1;
            if (!readInts(line, {{"id", &id}, {"x", &g.x}, {"y", &g.y}, {"width", &g.width}, {"height", &g.height},
                                 {"xoffset", &g.xoffset}, {"yoffset", &g.yoffset}, {"xadvance", &g.xadvance},
                                 {"page", &g.page}}, bad))
                return fail();
            // The page number is not compared with the page list, as page lines may still follow;
            // BMFont::page returns null for an index outside it.
            if (id < 0 || g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0 || g.page < 0) {
                error = "line " + std::to_string(lineNo) + ": char with a negative id, position or size";
                return false;
            }
            out.glyphs[static_cast<uint32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!readInts(line, {{"first", &first}, {"second", &second}, {"amount", &amount}}, bad)) return fail();
            // An incomplete pair is dropped without failing the font. A negative amount is valid
            // and draws the two glyphs closer together.
            if (first >= 0 && second >= 0)
                out.kernings[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] = amount;
        }
    }
    if (!haveCommon) {
        error = "no common line";
        return false;
    }
    if (out.lineHeight <= 0) {
        error = "lineHeight must be positive";
        return false;
    }
    if (out.pages.empty()) {
        error = "no page";
        return false;
    }
    for (size_t i = 0; i < out.pages.size(); ++i) {
        if (out.pages[i].empty()) {
            error = "page " + std::to_string(i) + " has no file";
            return false;
        }
    }
    if (out.glyphs.empty()) {
        error = "no char";
        return false;
    }
    return true;
}

std::shared_ptr<BMFont> BMFont::load(const std::string& fntPath) {
    auto& cache = fontCache();
    // Only complete fonts are cached, so a path that failed is tried again on the next call.
    if (auto it = cache.find(fntPath); it != cache.end()) return it->second;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(fntPath)) {
        log("bitmap font not found: %s", fntPath.c_str());
        return nullptr;
    }
    std::shared_ptr<BMFont> font(new BMFont());
    std::string error;
    if (!parseBMFont(fu->getStringFromFile(fntPath), font->data_, error)) {
        log("bitmap font %s is malformed: %s", fntPath.c_str(), error.c_str());
        return nullptr;
    }
    std::string dir = directoryOf(fntPath);
    // Page names are relative to the directory of the .fnt file. Textures are added in list order
    // without gaps, so a glyph's page number indexes pages_ as well.
    for (const std::string& file : font->data_.pages) {
        Texture* t = TextureCache::getInstance()->addImage(dir + file);
        if (!t) {
            log("bitmap font %s: page %s cannot be loaded", fntPath.c_str(), file.c_str());
            return nullptr;  // the pages taken so far are released by the destructor
        }
        // This reference is given back in the destructor, so the texture lasts as long as the
        // font.
        t->retain();
        font->pages_.push_back(t);
    }
    font->path_ = fntPath;
    cache[fntPath] = font;
    return font;
}

// Stays silent on errors, which load reports when the font is asked for. The parsed data only
// serves to find the page names and is then dropped, so load parses the text again.
void BMFont::prefetch(const std::string& fntPath) {
    if (fontCache().count(fntPath)) return;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(fntPath)) return;
    BMFontData data;
    std::string error;
    if (!parseBMFont(fu->getStringFromFile(fntPath), data, error)) return;
    std::string dir = directoryOf(fntPath);
    for (const std::string& file : data.pages) TextureCache::getInstance()->prefetch(dir + file);
}

// Drops only the cache's share: a font still held by a label lives on, and the next load of its
// path builds a new object.
void BMFont::clearCache() { fontCache().clear(); }

BMFont::~BMFont() {
    for (Texture* t : pages_) t->release();
}

Texture* BMFont::page(int index) const {
    return index >= 0 && static_cast<size_t>(index) < pages_.size() ? pages_[index] : nullptr;
}

// Example: the bytes E2 82 AC have a lead byte for length 3. Its low bits give 2, adding 82 makes
// 0x82, and adding AC makes 0x20AC.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            // Moves on by one byte only, so intact characters after a bad byte are kept. A cut-off
            // E2 82 at the end of the text gives two replacement characters.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

} // namespace engine
