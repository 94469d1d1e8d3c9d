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
        rows = readInt(document, "row");
        cols = readInt(document, "col");
        if (cols <= 0) {
            // A board needs columns: without them a level never leaves its entrance.
            engine::log("config \"col\" is missing or not above 0; the board uses 7 columns");
            cols = 7;
        }
        offsetX = readFloat(document, "OffsetX");
        offsetY = readFloat(document, "OffsetY");
        elementWidth = readFloat(document, "elementWidth");
        elementHeight = readFloat(document, "elementHeight");
    }
    return 0;
}
