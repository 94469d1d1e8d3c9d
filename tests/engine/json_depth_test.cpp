// Every JSON reader of the engine refuses a document nested thousands deep with a log line
// (the parser throws past its depth limit; no reader may let that escape).
#include "engine/armature_data.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout_reader.h"
#include "storage_test_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Repeats `open` `depth` times, then `close` as often: nested(2, "[", "]") gives "[[]]". With the
// object opener the innermost key gets no value, so that text is not complete JSON at its centre,
// and the depth error can only come from stopping on the way down.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonDepth, EveryReaderRefusesADocumentNestedTooDeep) {
    engine::setLogEcho(false);
    engine::clearLog();
    const std::string deepArrays = "{\"a\":" + nested(5000, "[", "]") + "}";
    const std::string deepObjects = nested(5000, "{\"k\":", "}");
    Json::Value v;
    std::string error;
    EXPECT_FALSE(engine::parseJson(deepArrays, v, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_TRUE(engine::parseJson("{\"a\":" + nested(100, "[", "]") + "}", v, error)) << "ordinary depth reads";

    for (const std::string& text : {deepArrays, deepObjects}) {
        engine::clearLog();
        EXPECT_EQ(engine::ui::LayoutReader::loadFromString(text, "deep.ExportJson", nullptr), nullptr);
        EXPECT_TRUE(engine::logContains("nested deeper"));

        std::vector<engine::ArmatureData> armatures;
        EXPECT_FALSE(engine::parseArmatureFile(text, armatures, error));
        EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

        storage_test::TempDir dir;
        // The unnamed stream is closed at the end of this statement, so the whole text is in the
        // file before the cache opens it.
        std::ofstream(dir.path() + "deep.json") << text;
        // Cleared again because the layout reader has already logged the same words, which would
        // satisfy the check below.
        engine::clearLog();
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.path() + "deep.json"));
        EXPECT_TRUE(engine::logContains("nested deeper"));
    }
    engine::setLogEcho(true);
}

} // namespace
