// One content table ("res/config", "res/gameconfig", "res/jiangliconfig" or "res/wujinconfig", named
// by PAWPOP_FUZZ_TABLE) read by the game's configuration exactly as a launch reads it, then asked
// for every level, cat, prop and task the game shows.
#include "config/game_config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    // The other tables are absent, so each run reads only the one under test.
    for (const char* t : {"res/config", "res/gameconfig", "res/jiangliconfig", "res/wujinconfig"})
        engine::FileUtils::getInstance()->addFilenameAlias(t, fuzz::scratch() + (t == std::string(PAWPOP_FUZZ_TABLE) ? "table" : "absent"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("table", data, size);
    {
        GameConfig config;
        GameConfig::setInst(&config);
        config.init();
        for (int i = 0; i < GameConfig::kLevelCount; ++i) {
            if (LevelData* l = config.getLevelData(i, 0)) (void)config.getStarsByScore(l->bestScore, l->targetScore);
            config.getNewLevelData(i);
            config.getWujinLevelData(i);
        }
        for (int i = 0; CatData* c = config.getCatData(i); ++i) (void)c->getPrice();
        (void)config.getAllLevelStarsNumber(0);
        (void)config.getBestRecordForGoogle(0);
        (void)config.getRenwuNumber(0);
        GameConfig::setInst(nullptr);
    }
    fuzz::endRun();
    return 0;
}
