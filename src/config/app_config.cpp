#include "config/app_config.h"

#include "config/json_read.h"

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
        offsetX = readFloat(document, "OffsetX");
        offsetY = readFloat(document, "OffsetY");
        elementWidth = readFloat(document, "elementWidth");
        elementHeight = readFloat(document, "elementHeight");
    }
    return 0;
}
