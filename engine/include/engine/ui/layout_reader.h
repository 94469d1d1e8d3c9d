#pragma once
// Reads a UI layout file (JSON, res/ui/*.ExportJson, described in res/ui/README.md) into a widget tree.
#include "engine/math.h"

#include <string>

namespace engine::ui {

class Widget;

// Builds widget trees from layout files.
class LayoutReader {
public:
    // The root widget of the layout at `path` (found through the search paths), auto-released; null, with a
    // log line, when the file is missing or is not a layout. Unknown widget types and fields of the wrong
    // type are logged and skipped. `designSize`, when given, receives the layout's design size.
    static Widget* load(const std::string& path, Size* designSize = nullptr);
    // The same from JSON text; `sourceName` names it in log lines.
    static Widget* loadFromString(const std::string& json, const std::string& sourceName,
                                  Size* designSize = nullptr);
};

} // namespace engine::ui
