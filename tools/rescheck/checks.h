#pragma once
// The resource check: the list of names, the report of problems and the checker that resolves each name
// through the engine (sprite-frame cache, texture cache, layout reader, bitmap fonts, particles, armatures).
#include <json/json.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine::ui {
class Widget;
}

namespace rescheck {

// One line of the list: what kind of resource, its name as the code spells it, and the detail the check
// needs (for widgets "layout; path; kind", for armatures the owner of a movement).
struct Entry {
    std::string kind, name, detail;
    int line = 0;
};

// What went wrong, one line each, and how many names were checked.
struct Report {
    std::vector<std::string> problems;
    size_t checked = 0;
    // Records a problem (printf style).
    void fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Prints every problem to standard output.
    void print() const;
};

// Reads the tab-separated list; false (with a problem) when it cannot be read.
bool readList(const std::string& path, std::vector<Entry>& out, Report& report);

// Expands one "%d" in `pattern` over first..last.
std::vector<std::string> expand(const std::string& pattern, int first, int last);

class Checker {
public:
    // A checker for the repository at `root`, recording into `report`.
    Checker(std::string root, Report& report);
    // Checks every entry of the list.
    void run(const std::vector<Entry>& entries);

private:
    // Reads res/gameconfig and loads the sprite sheets its "plists" names.
    void loadConfig();
    // A configuration file parses as JSON (comments allowed).
    void checkConfig(const Entry& e);
    // A frame is in a loaded sheet and its picture decodes; `why` says where the name came from.
    void checkFrame(const std::string& name, const std::string& why);
    // A picture file decodes through the texture cache.
    void checkTexture(const std::string& path, const std::string& why);
    // A layout loads and the reader logs nothing about it (unknown fields, missing pictures).
    void checkLayout(const std::string& path);
    // A widget is in its layout at its path, of its kind, and the game's path lookup reaches it.
    void checkWidget(const Entry& e);
    // A bitmap font loads.
    void checkFont(const std::string& path);
    // A sound file is there and not empty.
    void checkSound(const std::string& path, const std::string& why);
    // A particle file loads into a particle system.
    void checkParticle(const std::string& path);
    // An armature file registers, an armature exists (with its bone pictures), a movement exists.
    void checkArmature(const Entry& e);
    // Content-defined names ("{propIcon[i]}") resolved through res/gameconfig: every string of the list.
    std::vector<std::string> contentNames(const std::string& braced);
    // The armature names of the launcher cats (odd entries of "catAnimData").
    std::vector<std::string> catArmatures();
    // The loaded layout, or null (loaded once, kept for the widget checks).
    engine::ui::Widget* layout(const std::string& file);

    std::string root_;
    Report& report_;
    Json::Value gameconfig_;
    std::map<std::string, engine::ui::Widget*> layouts_;  // retained
};

} // namespace rescheck
