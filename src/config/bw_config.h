#pragma once
// The application configuration: the parsed "res/config" document, the values the menus share
// (design size, the picked level and chapter, the play mode), the ad spans, the play-service
// ids and the sprite-sheet list. Base of AppConfig and GameConfig; one object exists.
#include <json/json.h>

#include <string>
#include <vector>

class bwConfig {
public:
    // Last story level index; maxLevel never goes beyond it.
    static constexpr int kLastLevel = 209;

    bwConfig();
    virtual ~bwConfig();

    // Reads the stored progress, loads "res/config", the ad spans and the play-service ids.
    virtual int init();
    // Stars from a score against a target: 0 to 3.
    virtual int getStarsByScore(int score, int target);
    // Data shown by the finish dialog.
    virtual int getFinishDisplayData(int) = 0;
    // The score sent to the play service for a leaderboard mode.
    virtual int getBestRecordForGoogle(int mode) = 0;
    // Lock, stars and shown number of a level button.
    virtual int getChooseDisplayInfo(int level, int& locked, int& stars, int& number) = 0;
    // Remembers the level the player picked.
    virtual void setChooseClickInfo(int level);
    // Remembers the chapter the player picked.
    virtual void setChapterClickInfo(int chapter);
    // Events of an advertisement type (an EADTYPE value) that make one advertisement; 1 beyond the list.
    virtual int getAdSpan(int type);

    // Loads and parses "res/config" into `document` and reads its menu values; 0, or -1 on failure.
    int loadConfig();
    // Fills adSpans from "adspans", or the built-in spans when the document is missing.
    void readAdConfig();
    // Appends the "leaderboards" and "achievements" ids.
    void readGooglePlayConfig();
    // Adds every sprite sheet of `plists` to the sprite-frame cache, in list order.
    void preLoadPlist();
    // Adds sheet `i` and returns true; false (nothing loaded) when `i` is past the list.
    bool preLoadPlist(int i);

    Json::Value document;         // the parsed "res/config"
    int umeng = 0;                // statistics SDK switch, held for the host
    std::string umengId;          // statistics SDK id
    std::string umengChanel;      // statistics channel
    int debug = 0;                // "debug"
    int gameMode = 0;             // mode of the current play (GameMode)
    int gameType = 0;             // "gameType"
    float defaultWidth = 480.0f;  // design width
    float defaultHeight = 800.0f; // design height
    std::string bgSoundPath0;     // first background music ("res/gameconfig")
    std::string bgSoundPath1;     // second background music ("res/gameconfig")
    int signState = 1;            // 0 signed in to the play service, 1 signed out
    int currentLevel = 0;         // level index the player last picked
    int maxLevel = 0;             // highest unlocked level index, 0..209
    int scoreAmount = 0;          // stored "_scoreAmount"
    int choosePages = 0;          // "choosePages"
    int pageItems = 0;            // "pageItems"
    int currentChapter = 0;       // chapter picked in the chapter scene
    float elementScale = 1.0f;    // "elementScale", only when present
    std::vector<std::string> plists;       // sprite sheets to preload
    std::vector<std::string> leaderboards; // play-service leaderboard ids by index
    std::vector<std::string> achievements; // play-service achievement ids by index
    std::vector<int> adSpans;              // events per advertisement, by EADTYPE
};
