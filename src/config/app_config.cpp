#include "config/app_config.h"

#include "config/json_read.h"
#include "engine/log.h"

using namespace config_json;

int AppConfig::init() {
    bwConfig::init();
    rows = 7;
    cols = 7;
    offsetX = 25.0f;
    offsetY = 150.0f;
    elementWidth = 0.0f;
    elementHeight = 0.0f;
    if (!document.isNull()) {
        // A loaded document is taken as it stands: an absent key reads as 0.
        rows = readIntIn(document, "row", 0, kMaxGridSide, 0);
        // A board needs columns: without them a level never leaves its entrance.
        cols = readIntIn(document, "col", 1, kMaxGridSide, 7);
        offsetX = readFloatIn(document, "OffsetX", -10000, 10000, 0);
        offsetY = readFloatIn(document, "OffsetY", -10000, 10000, 0);
        elementWidth = readFloatIn(document, "elementWidth", 0, 1000, 0);
        elementHeight = readFloatIn(document, "elementHeight", 0, 1000, 0);
    }
    return 0;
}
