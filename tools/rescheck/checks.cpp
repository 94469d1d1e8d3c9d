/*
 * Checks that the resources named in a tab-separated list can be found and loaded through the
 * engine, and gathers every failure as a line of text in a shared Report. A run loads the JSON
 * game configuration and its sprite sheets first, then registers the armature files, and only then
 * walks the list, because frames, armatures and movements are looked up in what those steps
 * registered. Names in braces are expanded through the configuration, and widget paths with groups
 * or numbers become many concrete paths. Engine failures are explained by clearing the log before
 * a call and quoting what was logged after it. Loaded layouts are cached for the length of a run
 * and released at its end.
 */
#include "checks.h"

#include "engine/armature_data.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_bmfont.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace engine;

namespace rescheck {

// The message is formatted into a fixed buffer, so anything past 1023 characters is cut off; long
// engine logs quoted in a problem can lose their end this way. Failing does not stop anything:
// callers decide themselves whether to return or go on.
void Report::fail(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    problems.emplace_back(buf);
}

void Report::print() const {
    for (const std::string& p : problems) std::printf("PROBLEM %s\n", p.c_str());
}

// Malformed lines are reported and skipped, but the result is still true; false means only that
// the file could not be opened. Entries are appended, so whatever `out` already held stays.
bool readList(const std::string& path, std::vector<Entry>& out, Report& report) {
    std::ifstream in(path);
    if (!in) {
        report.fail("%s: the resource list cannot be read", path.c_str());
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that Entry::line matches the line
        // number in the file.
        ++n;
        if (line.empty() || line[0] == '#') continue;
        Entry e;
        e.line = n;
        std::stringstream cols(line);
        // A column that is not there leaves its string empty. The detail may be empty, kind and
        // name may not; text after a third tab is ignored.
        std::getline(cols, e.kind, '\t');
        std::getline(cols, e.name, '\t');
        std::getline(cols, e.detail, '\t');
        if (e.kind.empty() || e.name.empty()) {
            report.fail("%s:%d: a line needs a kind and a name", path.c_str(), n);
            continue;
        }
        out.push_back(e);
    }
    return true;
}

// Only the first "%d" is replaced. For "day%d" with 1..3 the result is day1, day2, day3; a range
// with last below first gives an empty list, and a pattern without "%d" is repeated unchanged for
// each number.
std::vector<std::string> expand(const std::string& pattern, int first, int last) {
    std::vector<std::string> out;
    size_t at = pattern.find("%d");
    for (int i = first; i <= last; ++i)
        out.push_back(at == std::string::npos ? pattern
                                              : pattern.substr(0, at) + std::to_string(i) + pattern.substr(at + 2));
    return out;
}

namespace {

// Reads a JSON file that may hold comments; false with the reason.
bool readJson(const std::string& path, Json::Value& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    // JsonCpp's default reader settings accept comments; its strict mode would reject them.
    Json::CharReaderBuilder b;
    if (!Json::parseFromStream(b, in, &out, &error)) {
        // The parser's message spans several lines, while the report prints each problem on one.
        for (char& c : error)
            if (c == '\n') c = ' ';
        return false;
    }
    return true;
}

// Every line the engine logged since the last clearLog, joined for a report.
std::string loggedSinceClear() {
    std::string all;
    for (const std::string& l : logLines()) all += (all.empty() ? "" : " | ") + l;
    return all;
}

// A directory or an empty file counts as missing, so existence alone is not enough.
bool fileHasBytes(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The names of the widgets above `w` (itself included, the layout's root excluded), top down. Nodes that
// are not widgets (the inner holder of a list) are skipped.
std::vector<std::string> widgetChain(Node* w, Node* root) {
    std::vector<std::string> chain;
    // Walks from the widget up to the root and inserts each name at the front, which turns the
    // bottom-up walk into a top-down path. A null parent also ends the walk.
    for (Node* n = w; n && n != root; n = n->getParent())
        if (dynamic_cast<ui::Widget*>(n)) chain.insert(chain.begin(), n->getName());
    return chain;
}

// Depth first, a parent before its children, so `out` keeps the order in which the widgets are
// met. The search goes on below a match and through nodes that are not widgets; `n` itself is not
// tested.
void collect(Node* n, const std::string& name, std::vector<ui::Widget*>& out) {
    for (Node* c : n->getChildren()) {
        if (auto* w = dynamic_cast<ui::Widget*>(c); w && w->getName() == name) out.push_back(w);
        collect(c, name, out);
    }
}

std::string joinPath(const std::vector<std::string>& segs) {
    std::string s;
    for (const std::string& p : segs) s += (s.empty() ? "" : "/") + p;
    return s;
}

// The widget class a kind of the list asks for, and whether `w` is of it.
bool kindMatches(const std::string& kind, ui::Widget* w, std::string& want) {
    // Kinds are compared by prefix, so extra words after the kind in the list do no harm. It also
    // makes the order matter: "label (bitmap font)" has to be tested before "label", which would
    // match it too.
    auto starts = [&](const char* p) { return kind.rfind(p, 0) == 0; };
    if (starts("button")) return want = "Button", dynamic_cast<ui::Button*>(w) != nullptr;
    if (starts("image")) return want = "ImageView", dynamic_cast<ui::ImageView*>(w) != nullptr;
    if (starts("label (bitmap font)")) return want = "TextBMFont", dynamic_cast<ui::TextBMFont*>(w) != nullptr;
    if (starts("label") || starts("text label")) return want = "Text or TextBMFont", dynamic_cast<ui::Text*>(w) != nullptr;
    if (starts("loading bar")) return want = "LoadingBar", dynamic_cast<ui::LoadingBar*>(w) != nullptr;
    if (starts("list view")) return want = "ListView", dynamic_cast<ui::ListView*>(w) != nullptr;
    if (starts("page view")) return want = "PageView", dynamic_cast<ui::PageView*>(w) != nullptr;
    if (starts("layout")) return want = "Layout", dynamic_cast<ui::Layout*>(w) != nullptr;
    // An unrecognised kind accepts whatever widget is at the path, so only its presence is
    // checked.
    want = "any widget";
    return true;
}

// Names the class for a problem message. The first cast that succeeds wins, so a class derived
// from another in this chain has to be tested before its base.
std::string kindOf(ui::Widget* w) {
    if (dynamic_cast<ui::Button*>(w)) return "Button";
    if (dynamic_cast<ui::ImageView*>(w)) return "ImageView";
    if (dynamic_cast<ui::TextBMFont*>(w)) return "TextBMFont";
    if (dynamic_cast<ui::Text*>(w)) return "Text";
    if (dynamic_cast<ui::LoadingBar*>(w)) return "LoadingBar";
    if (dynamic_cast<ui::ListView*>(w)) return "ListView";
    if (dynamic_cast<ui::PageView*>(w)) return "PageView";
    if (dynamic_cast<ui::Layout*>(w)) return "Layout";
    if (dynamic_cast<ui::TextField*>(w)) return "TextField";
    return "Widget";
}

// Groups the list names in parentheses, with the widgets they stand for.
const std::map<std::string, std::vector<std::string>>& namedGroups() {
    // Built once and returned by reference, so iterators from separate calls belong to the same
    // map and can be compared. A group name must fill a whole path segment to be recognised.
    static const std::map<std::string, std::vector<std::string>> g{
        {"(meta-game button)", {"renwu", "xingxingjiangli", "qiandao", "wujin", "xinyunbtn", "huayuan", "loginbtn"}},
        {"(sub-board)",
         {"goumaimao", "shuoming", "bangzhu", "kefu", "cishuyongjin", "gulidenglu", "mianfeiyongwan", "huanmanhuifu",
          "meirirenwu", "paihangbang", "huayuanshuoming", "tiantishuoming", "xinnianlibao", "xingxingjiangli",
          "xinshoulibao"}},
    };
    return g;
}

// Numbered widgets whose range the game fixes; the others are counted "while present" from `first`.
struct Range {
    int first, last;  // last -1: while present
};
// `leaf` tells whether the segment is the last of its path. "levelBtn%d" at the end stands for 210
// buttons, 0 to 209, while "levelBtn%d/x" is checked under levelBtn0 only.
Range rangeOf(const std::string& segment, bool leaf) {
    if (segment == "levelBtn%d") return leaf ? Range{0, 209} : Range{0, 0};  // the children sit in the template
    if (segment == "tili_%d" && !leaf) return {0, 0};                          // only the first icon refills
    if (segment == "day%d") return {1, -1};
    return {0, -1};
}

// Movements the game poses frame by frame need that many frames.
int framesNeeded(const std::string& movement) { return movement == "sight" ? 61 : 1; }

} // namespace

// The root is put in front of paths this class opens itself (configuration files and sounds).
// Paths handed to the engine go without it, so the engine has to resolve them on its own. The
// report is held by reference and must outlive the checker.
Checker::Checker(std::string root, Report& report) : root_(std::move(root)), report_(report) {}

// Has to run before any frame check, since frames are looked up in the sheets added here, and
// before contentNames, which reads the parsed document.
void Checker::loadConfig() {
    std::string error;
    if (!readJson(root_ + "/res/gameconfig", gameconfig_, error)) {
        report_.fail("res/gameconfig: not readable JSON (%s); content-defined names and sheets are not checked",
                     error.c_str());
        return;
    }
    const Json::Value& sheets = gameconfig_["plists"];
    if (!sheets.isArray() || sheets.empty()) report_.fail("res/gameconfig: \"plists\" should list the sprite sheets");
    for (const Json::Value& s : sheets) {
        // Cleared for each sheet, so that a failure quotes only the messages of that sheet.
        clearLog();
        if (!s.isString() || !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(s.asString()))
            report_.fail("res/gameconfig \"plists\": sheet %s does not load: %s", s.asString().c_str(),
                         loggedSinceClear().c_str());
    }
}

// Turns a braced name into the strings stored under its key. Finding none is reported here, so
// callers can simply loop over the result, which is then empty.
std::vector<std::string> Checker::contentNames(const std::string& braced) {
    // "{propIcon[i]}" -> key propIcon; "{catAnimData[2i+1]}" -> odd entries; "{bgSoundPath0}" -> one string.
    std::string inner = braced.substr(1, braced.size() - 2);
    // Without a bracket the search gives npos and substr keeps the whole text, so "{bgSoundPath0}"
    // has the key bgSoundPath0.
    std::string key = inner.substr(0, inner.find('['));
    // The defaults take every entry, as for "[i]". With "[2i+1]" and six entries the loop visits
    // 1, 3 and 5; with "[2i]" it visits 0, 2 and 4. Entries that are not strings are passed over
    // silently.
    int step = 1, offset = 0;
    if (inner.find("[2i]") != std::string::npos) step = 2;
    if (inner.find("[2i+1]") != std::string::npos) step = 2, offset = 1;
    std::vector<std::string> out;
    // A key that is absent yields a null value, which is neither string nor array, so it ends in
    // the report below.
    const Json::Value& v = gameconfig_[key];
    if (v.isString()) out.push_back(v.asString());
    if (v.isArray())
        for (Json::ArrayIndex i = offset; i < v.size(); i += step)
            if (v[i].isString()) out.push_back(v[i].asString());
    if (out.empty()) report_.fail("%s: res/gameconfig has no \"%s\" names", braced.c_str(), key.c_str());
    return out;
}

std::vector<std::string> Checker::catArmatures() { return contentNames("{catAnimData[2i+1]}"); }

void Checker::checkConfig(const Entry& e) {
    ++report_.checked;
    Json::Value doc;
    std::string error;
    if (!readJson(root_ + "/" + e.name, doc, error))
        report_.fail("config %s: %s; fix the file so that it is JSON (comments are allowed)", e.name.c_str(),
                     error.c_str());
}

// Two separate things can fail: the name may be in no loaded sheet, or the frame may be known
// while the picture behind it does not load. `why` is appended straight after the quoted name, so
// it is either empty or starts with a space.
void Checker::checkFrame(const std::string& name, const std::string& why) {
    ++report_.checked;
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        report_.fail("sprite frame '%s'%s is in none of the sheets of res/gameconfig \"plists\"; add it to a sheet",
                     name.c_str(), why.c_str());
        return;
    }
    clearLog();
    if (!f->getTexture())
        report_.fail("sprite frame '%s'%s: its picture does not load (%s)", name.c_str(), why.c_str(),
                     loggedSinceClear().c_str());
}

void Checker::checkTexture(const std::string& path, const std::string& why) {
    ++report_.checked;
    clearLog();
    if (!TextureCache::getInstance()->addImage(path))
        report_.fail("texture %s%s: missing or not a picture that decodes (%s)", path.c_str(), why.c_str(),
                     loggedSinceClear().c_str());
}

// The reader runs, and logs, only on the first call for a file; later calls return the stored
// pointer. A null result is stored as well, so a broken layout is not read again for each of its
// widgets. The retain keeps the tree alive between checks and is paired with the release at the
// end of run.
ui::Widget* Checker::layout(const std::string& file) {
    auto it = layouts_.find(file);
    if (it != layouts_.end()) return it->second;
    ui::Widget* w = ui::LayoutReader::load(file);
    if (w) w->retain();
    layouts_[file] = w;
    return w;
}

// A layout that loads can still yield several problems, one for each logged line. One that does
// not load yields a single problem with all its messages joined.
void Checker::checkLayout(const std::string& path) {
    ++report_.checked;
    clearLog();
    ui::Widget* w = layout(path);
    if (!w) {
        report_.fail("layout %s does not load: %s", path.c_str(), loggedSinceClear().c_str());
        return;
    }
    // Whatever the reader logged is a fault of the file (an unknown field, a picture that is not there).
    for (const std::string& l : logLines()) report_.fail("layout %s: %s", path.c_str(), l.c_str());
}

// Works in three steps: split the detail, expand the path into every concrete path it stands for,
// then test each of those for presence, lookup and class. Each concrete path counts as one checked
// name; an entry rejected before that counts as none.
void Checker::checkWidget(const Entry& e) {
    // detail: "<layout>.ExportJson; path a/b/c; kind"
    std::vector<std::string> fields;
    std::stringstream ss(e.detail);
    for (std::string f; std::getline(ss, f, ';');) {
        // Trims spaces around each field. A field of spaces only becomes empty instead of handing
        // npos to substr.
        size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
        fields.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
    }
    // As the field is trimmed, a match on "path " with its space means at least one character
    // follows. `segs` therefore holds at least one segment, which front() and back() below rely
    // on.
    if (fields.size() < 3 || fields[1].rfind("path ", 0) != 0) {
        report_.fail("list line %d: widget '%s' needs \"layout; path ...; kind\"", e.line, e.name.c_str());
        return;
    }
    std::string file = "res/ui/" + fields[0];
    ui::Widget* root = layout(file);
    if (!root) {
        report_.fail("widget '%s': layout %s does not load", e.name.c_str(), file.c_str());
        return;
    }
    std::vector<std::string> segs;
    std::stringstream ps(fields[1].substr(5));
    for (std::string s; std::getline(ps, s, '/');) segs.push_back(s);

    // Expand group names and %d segments into concrete paths.
    std::vector<std::vector<std::string>> paths{{}};
    // Each round extends every path built so far by every option of the segment, giving the full
    // product. It starts from one empty path; "(meta-game button)/x" grows to 7 paths in the first
    // round and keeps 7 in the second.
    for (size_t i = 0; i < segs.size(); ++i) {
        std::vector<std::string> options;
        auto group = namedGroups().find(segs[i]);
        if (group != namedGroups().end()) {
            options = group->second;
        } else if (segs[i].find("%d") != std::string::npos) {
            Range r = rangeOf(segs[i], i + 1 == segs.size());
            int last = r.last;
            if (last < 0) {  // while present: count them, at least the first must be there
                // The first number is taken without looking, so it stays in the list and is
                // reported if absent. With day1 to day7 in the layout the count goes from 1 up to
                // 7 and stops as day8 is not found; it also stops at the first gap. The lookup
                // covers the whole layout, not just the parent named in the path.
                last = r.first;
                while (ui::findWidget(root, expand(segs[i], last + 1, last + 1)[0])) ++last;
            }
            options = expand(segs[i], r.first, last);
        } else {
            options = {segs[i]};
        }
        std::vector<std::vector<std::string>> next;
        for (const auto& p : paths)
            for (const std::string& o : options) {
                next.push_back(p);
                next.back().push_back(o);
            }
        paths.swap(next);
    }

    for (const auto& path : paths) {
        ++report_.checked;
        std::vector<ui::Widget*> found;
        // Gathers every widget with the last name of the path, wherever it sits. Those at other
        // places are kept for the message, to show where the name does occur.
        collect(root, path.back(), found);
        std::vector<ui::Widget*> matches;
        for (ui::Widget* w : found) {
            // The path has to equal the end of the widget's chain, compared from the back: "b/c"
            // accepts a widget at "a/b/c" but not one at "b/a/c". A listed path may thus start
            // below the top of the layout.
            std::vector<std::string> chain = widgetChain(w, root);
            if (chain.size() >= path.size() && std::equal(path.rbegin(), path.rend(), chain.rbegin()))
                matches.push_back(w);
        }
        // When several widgets fit, the first one met depth first stands for the path, and only
        // its class is checked.
        ui::Widget* match = matches.empty() ? nullptr : matches.front();
        std::string where = joinPath(path);
        // The game looks the path up step by step, taking the first widget of each name (depth first). When
        // the path starts at a widget whose name is unique in the layout, that lookup must land on this path.
        std::vector<ui::Widget*> starts;
        collect(root, path.front(), starts);
        // With several widgets of the starting name the lookup is not judged, as the list does not
        // say which one the path starts from.
        if (match && starts.size() == 1) {
            ui::Widget* looked = ui::findWidgetByPath(root, where);
            // Any of the matching widgets is an acceptable result, not just the first. A null
            // result is never among them, so a failed lookup is reported too.
            if (std::find(matches.begin(), matches.end(), looked) == matches.end()) {
                report_.fail("layout %s: looking up %s finds %s first; rename or reorder so that the path leads "
                             "to it", file.c_str(), where.c_str(),
                             looked ? joinPath(widgetChain(looked, root)).c_str() : "nothing");
                continue;
            }
        }
        if (!match) {
            std::string seen;
            for (ui::Widget* w : found) seen += (seen.empty() ? " (found at " : ", ") + joinPath(widgetChain(w, root));
            if (!seen.empty()) seen += ")";
            report_.fail("layout %s: no widget '%s' at path %s%s; add it there", file.c_str(), path.back().c_str(),
                         where.c_str(), seen.c_str());
            continue;
        }
        std::string want;
        if (!kindMatches(fields[2], match, want))
            report_.fail("layout %s: widget %s is a %s, the code needs a %s (%s)", file.c_str(), where.c_str(),
                         kindOf(match).c_str(), want.c_str(), fields[2].c_str());
    }
}

// Only a null label counts as a failure; messages logged while a label is still created are not
// reported.
void Checker::checkFont(const std::string& path) {
    ++report_.checked;
    clearLog();
    if (!Label::createWithBMFont(path, "0123456789"))
        report_.fail("font %s does not load: %s", path.c_str(), loggedSinceClear().c_str());
}

// Tests the file on disk and does not decode it, so there is no engine log to quote.
void Checker::checkSound(const std::string& path, const std::string& why) {
    ++report_.checked;
    if (!fileHasBytes(root_ + "/" + path))
        report_.fail("sound %s%s: no such file (or it is empty); add it under res/music", path.c_str(), why.c_str());
}

void Checker::checkParticle(const std::string& path) {
    ++report_.checked;
    clearLog();
    ParticleSystem* p = ParticleSystem::create(path);
    if (!p) report_.fail("particle file %s does not load: %s", path.c_str(), loggedSinceClear().c_str());
}

// The detail selects one of three checks: "file" registers an armature file, "armature" looks one
// up with its pictures, and "movement of X" looks for a movement in X. The last two find only what
// a "file" entry registered earlier.
void Checker::checkArmature(const Entry& e) {
    ArmatureDataManager* m = ArmatureDataManager::getInstance();
    bool braced = !e.name.empty() && e.name[0] == '{';
    if (e.detail == "file") {
        for (const std::string& file : braced ? contentNames(e.name) : std::vector<std::string>{e.name}) {
            ++report_.checked;
            clearLog();
            if (!m->addArmatureFileInfo(file))
                report_.fail("armature file %s does not load: %s", file.c_str(), loggedSinceClear().c_str());
        }
        return;
    }
    if (e.detail == "armature") {
        for (const std::string& name : braced ? catArmatures() : std::vector<std::string>{e.name}) {
            ++report_.checked;
            auto data = m->getArmatureData(name);
            if (!data) {
                report_.fail("armature '%s' is in no registered armature file", name.c_str());
                continue;
            }
            // Every picture a bone shows must be a sprite frame.
            std::set<std::string> images;
            for (const BoneData& b : data->bones)
                if (!b.rest.image.empty()) images.insert(b.rest.image);
            for (const MovementData& mv : data->movements)
                for (const auto& [bone, keys] : mv.bones)
                    for (const BoneKeyframe& k : keys)
                        if (!k.image.empty()) images.insert(k.image);
            for (const std::string& img : images) checkFrame(img, " (a bone picture of armature " + name + ")");
        }
        return;
    }
    const std::string prefix = "movement of ";
    if (e.detail.rfind(prefix, 0) != 0) {
        report_.fail("list line %d: armature entry '%s' has no detail the check knows", e.line, e.name.c_str());
        return;
    }
    // The owner is an armature name, or the word "cats" for all armatures of the configuration; in
    // that case the movement must exist in each of them.
    std::string owner = e.detail.substr(prefix.size());
    for (const std::string& name : owner == "cats" ? catArmatures() : std::vector<std::string>{owner}) {
        ++report_.checked;
        auto data = m->getArmatureData(name);
        // An unknown armature and an unknown movement both end up as null here and share one
        // message.
        const MovementData* mv = data ? data->movement(e.name) : nullptr;
        if (!mv)
            report_.fail("armature '%s' has no movement '%s'; add it to its file", name.c_str(), e.name.c_str());
        else if (mv->frameCount < framesNeeded(e.name))
            report_.fail("armature '%s': movement '%s' has %d frames, the game poses frames 0..%d", name.c_str(),
                         e.name.c_str(), mv->frameCount, framesNeeded(e.name) - 1);
    }
}

// Runs the whole check. Problems do not stop it, so one run reports on all entries. Frames,
// textures and sounds may be given in braces and are then checked once per configured name.
void Checker::run(const std::vector<Entry>& entries) {
    loadConfig();
    // Armature files first: names and movements refer to them.
    for (const Entry& e : entries)
        if (e.kind == "armature" && e.detail == "file") checkArmature(e);
    for (const Entry& e : entries) {
        bool braced = e.name[0] == '{';
        if (e.kind == "config") {
            checkConfig(e);
        } else if (e.kind == "sprite_frame") {
            if (braced) {
                for (const std::string& n : contentNames(e.name)) checkFrame(n, " (res/gameconfig " + e.name + ")");
            } else if (e.name == "bubble_%d.png") {
                // Power codes of the cats (catAbility + upgrade level - 1) and the bubble kinds among the props.
                std::set<int> codes;
                // A base code of 10 adds 10, 11 and 12, one for each of three levels. The set
                // drops codes that cats and props share, so no bubble is checked twice.
                for (const Json::Value& a : gameconfig_["catAbility"])
                    if (a.isInt())
                        for (int lv = 0; lv < 3; ++lv) codes.insert(a.asInt() + lv);
                // Only prop codes from 1 to 999 count as bubbles; the others in the list are
                // passed over.
                for (const Json::Value& p : gameconfig_["propList"])
                    if (p.isInt() && p.asInt() > 0 && p.asInt() < 1000) codes.insert(p.asInt());
                for (int c : codes) checkFrame(expand(e.name, c, c)[0], " (a power or prop bubble)");
            } else if (e.name == "unlockcattext%d.png") {
                // The number of cats comes from the configuration: five armature names ask for the
                // pictures 0 to 4. With no names the range is 0 to -1, which expands to nothing.
                int cats = static_cast<int>(catArmatures().size());
                for (const std::string& n : expand(e.name, 0, cats - 1)) checkFrame(n, " (one per cat)");
            } else {
                checkFrame(e.name, "");
            }
        } else if (e.kind == "texture") {
            for (const std::string& n : braced ? contentNames(e.name) : std::vector<std::string>{e.name})
                checkTexture(n, braced ? " (res/gameconfig " + e.name + ")" : "");
        } else if (e.kind == "ui_layout") {
            checkLayout(e.name);
        } else if (e.kind == "widget") {
            checkWidget(e);
        } else if (e.kind == "font") {
            checkFont(e.name);
        } else if (e.kind == "sound") {
            for (const std::string& n : braced ? contentNames(e.name) : std::vector<std::string>{e.name})
                checkSound(n, braced ? " (res/gameconfig " + e.name + ")" : "");
        } else if (e.kind == "particle") {
            checkParticle(e.name);
        } else if (e.kind == "armature") {
            // Entries of detail "file" were handled in the first pass; taking them again would
            // register and count them twice.
            if (e.detail != "file") checkArmature(e);
        } else {
            report_.fail("list line %d: unknown kind '%s'", e.line, e.kind.c_str());
        }
    }
    // Gives back the reference taken in layout(). Clearing the map as well keeps a later run from
    // using the released pointers. Null entries stand for layouts that did not load.
    for (auto& [file, w] : layouts_)
        if (w) w->release();
    layouts_.clear();
}

} // namespace rescheck
