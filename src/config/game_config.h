#pragma once
// The game's one configuration object: the board constants and level tables of "res/config",
// the content of "res/gameconfig" (cats, props, start props, tasks, tutorials, lottery, prices,
// music, stamina, sprite sheets), the reward and endless tables, and every piece of stored
// progress, kept in memory and written to the settings store by each setter at once.
#include "config/app_config.h"
#include "config/content_records.h"
#include "config/game_modes.h"
#include "config/level_data.h"
#include "engine/math.h"

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

class GameConfig : public AppConfig {
public:
    // Number of story levels, arcade levels, reward levels and endless levels.
    static constexpr int kLevelCount = 210;
    // Largest price or gold reward content may name; beyond it a value is a broken file.
    static constexpr int kMaxPrice = 1000000;
    // Most launchers, cats and the largest prop code content may name.
    static constexpr int kMaxShooters = 8;
    static constexpr int kMaxCats = 100;
    static constexpr int kMaxPropType = 9999;
    // Stamina cap used when the content names none that works.
    static constexpr int kDefaultMaxStamina = 500;
    static constexpr int kArcadeCount = 5;
    static constexpr int kRewardCount = 5;
    static constexpr int kEndlessCount = 5;
    // Flowers of the garden and lottery table sizes.
    static constexpr int kFlowerCount = 9;
    static constexpr int kLotteryOddsCount = 85;
    static constexpr int kLotteryIconCount = 17;

    // The configuration singleton (set by the main control when it creates the configuration).
    static GameConfig* getInst();
    // Makes `config` the singleton (null clears it).
    static void setInst(GameConfig* config);

    // Reads the contest record from the store.
    GameConfig();
    ~GameConfig() override;

    // AppConfig::init, then loadConfig and readPlistsConfig.
    int init() override;
    // Always 0.
    int getFinishDisplayData(int) override;
    // Mode 0: sum of best scores 1..99999 of the reached levels; mode 1: joyScore; else 0.
    int getBestRecordForGoogle(int mode) override;
    // Level button: number = level + 1; locked and 0 stars beyond maxLevel, else the stored stars.
    int getChooseDisplayInfo(int level, int& locked, int& stars, int& number) override;
    // Flag 0: sum of the stars 1..3 of the reached levels; any other flag: 0.
    virtual int getAllLevelStarsNumber(int flag);

    // ---- loading ----
    // Board constants and level tables, then "res/gameconfig" joined with the stored progress.
    int loadConfig();
    // Appends the "plists" of "res/gameconfig" to the sprite-sheet list.
    void readPlistsConfig();
    // The 210 story levels and 5 arcade levels of "res/config".
    int readLevelData(int unused = 0);
    // The 5 reward levels of "res/jiangliconfig"; 0, or -1 when the file fails.
    int getJiangliConfig();
    // The 5 endless levels of "res/wujinconfig"; 0, or -1 when the file fails.
    int getWujinConfig();

    // ---- level tables ----
    // Story level (arcade 0) or arcade level `index`; null when out of range.
    LevelData* getLevelData(int index, int arcade);
    // Reward level `index`, wrapping around; null when the table is empty.
    LevelData* getNewLevelData(int index);
    // Endless level `index`, wrapping around; null when the table is empty.
    LevelData* getWujinLevelData(int index);

    // ---- content tables (null, -1 or empty when out of range) ----
    CatData* getCatData(int i);              // launcher cat i
    PropData* getPropByIndex(int i);         // prop-bar prop i
    StartPropData* getStartPropList(int i);  // start prop i of the pre-level dialog
    RenwuData* getRenwuByIndex(int i);       // daily task i
    ProductData* getProductByIndex(int i);   // gold product i
    // Sets the state of cat i and stores it; false for a bad index.
    bool updateCatData(int i, int state);
    // Every locked cat whose unlock level is reached becomes unlocked (stored).
    void updateAllCatState();
    // Sets how many of prop i the player owns (negative stores 0); false for a bad index.
    bool updatePropData(int i, int n);
    // Buys cat state `state` or `n` props of index i for `price` gold, paid and stored whole or
    // not at all (Resource::buyWithGold); false, changing nothing, for a bad index or short gold.
    bool buyCatData(int i, int state, int price);
    bool buyPropData(int i, int n, int price);
    // Clears the selection mark of every prop.
    void clearPropChoose();
    // How many props carry the selection mark.
    int getPropChooseNumber();
    // Index of the first prop / cat that unlocks at `level`, else -1.
    int getUnlockProp(int level);
    int getUnlockCat(int level);
    // Icon of the first prop that unlocks at `level`, else empty.
    std::string getUnlockIconName(int level);
    // The first tutorial step not yet done whose level is `level`; null if none.
    TutoData* getTutorialTypeByLevel(int level);
    // Raises the tutorial progress to t (stored); a lower or equal t changes nothing.
    void setTutorialType(int t);
    // The player has rated or refused (stored "rateflag").
    void setRateFlag(bool flag);

    // ---- accessors ----
    int getShooters() const { return shooters; }              // launcher positions
    float getGround() const { return ground; }                // "ground"
    float getElasticTime() const { return elasticTime; }      // "elasticTime"
    int getElasticNum() const { return elasticNum; }          // "elasticNum"
    float getBubbleRadius() const { return bubbleRadius; }    // bubble radius in design units
    std::vector<engine::Vec2> getShootersPos() const { return shootersPos; } // a copy of the launcher points
    int getJoyLevel() const { return joyLevel; }              // level number of contest and endless
    int getJoyScore() const { return joyScore; }              // best contest score
    int getJoyMove() const { return joyMove; }                // moves of the best contest run
    // Lottery weight i (0..84), 0 out of range.
    int getChoujianggailv(int i) const;
    // Lottery prize picture i (0..16), empty out of range.
    std::string getchoujiangItemsIcon(int i) const;

    // ---- level progress ----
    // Records the end of a level in the current mode; true only when a story level got its first stars.
    bool setPassedData(int level, int score, int stars, bool passed);
    // Contest record: level, best score and its moves (stored).
    void setJoyData(int level, int score, int moves);

    // ---- daily counters ----
    void useChoujiangTime();       // one more lottery draw today
    void resetChoujiang();         // no draws today
    int getChoujiangTime() const { return lotteryCount; } // draws used today
    void useZhengbasaiTime();      // one contest entry spent, not below 0
    void addZhengbasaiTime(int n); // n more entries, not below 0
    void resetZhengbasai();        // 3 entries
    int getZhengbasaiTime() const { return contestTickets; } // contest entries left today
    void setWujinCishu(int n);     // endless runs used
    int getWujinCishu() const { return endlessCount; }    // endless runs used
    void setlastWujinRewardTime(int64_t t); // time of the last endless run
    int64_t getlastWujinRewardTime() const { return lastEndlessTime; } // time of the last endless run
    void resetWujinCishu();        // count and time 0
    // A run of `mode` (MODE_ENDLESS or MODE_CONTEST) paid for at a gate and not started yet:
    // stored, so that neither a closed pre-level dialog nor a restart asks for its gold again.
    static constexpr const char* kPaidEndlessRunKey = "paidEndlessRun";
    static constexpr const char* kPaidContestRunKey = "paidContestRun";
    bool hasPaidRun(int mode) const;
    void setPaidRun(int mode, bool paid);
    // An endless or contest run starts: the day's count goes up by one, the last start becomes
    // `now` and a paid run of `mode` is used up, in one write of the store.
    void countEndlessRun(int mode, int64_t now);
    void finishRenwu(int i);       // task i one step further, up to its target
    void clearRenwu(int i);        // reward of a finished task i taken
    void resetRenwu();             // every task back to 0
    // Kind 0: unfinished tasks; kind 1: claimable tasks; else 0.
    int getRenwuNumber(int kind);
    void setHuayuanRewardTime(int n); // garden counter
    int getHuayuanRewardTime() const { return gardenTime; } // garden counter
    void resetHuayuanRewardTime();    // garden counter back to 3
    // Start time / growth state of flower i (0..8); get gives 0 and set does nothing outside.
    int64_t getHuayuanRewardTimeByIndex(int i) const;
    void setHuayuanRewardTimeByIndex(int i, int64_t t);
    int getHuayuanRewardStateByIndex(int i) const;
    void setHuayuanRewardStateByIndex(int i, int s);
    // Ready flowers (state 100) among the unlocked ones.
    int getHuayuanNumber() const;
    int getUnlockHuayuanNumber() const { return gardenUnlocked; } // flowers unlocked
    void setUnlockHuayuanNumber(int n);                           // flowers unlocked (stored)
    int getxingxingjiangliLevel() const { return starRewardLevel; } // star-reward steps taken
    void setxingxingjiangliLevel(int n);                            // star-reward steps (stored)

    // ---- stamina and other single stored values ----
    int getMaxTiliNum() const { return maxStamina; } // stamina cap
    // Stores the stamina count; below 0 or above the maximum stores the maximum.
    void setTiliNumber(int n);
    // Moves the stamina clock forward to t (stored); an earlier or equal t is ignored.
    void setLastTiliRewardTime(int64_t t);
    void setCurrentCat(int cat);          // launcher cat ("currectCat")
    void setLastRewardIndex(int day);     // daily-reward day ("lastRewardIndex")
    void setLastRewardTime(int64_t t);        // time of the last daily reward ("lastRewardTime")
    void setLastRenwuTime(int64_t t);         // time of the last daily reset ("LastRenwuTime")
    void setMapTutorialIndex(int step);   // level-map tutorial step ("mapTutorialIndex")
    void setRewardLevelIndex(int index);  // reward entry last started ("jiangliguan")
    void setNewbieGift(bool taken);       // starter gift taken ("hasxinshoulibao")

    // ---- fields ----
    int kind = 0;                      // "kind" of "res/config"
    int joyLevel = 0;                  // level number shown in contest and endless
    int joyMove = 10;                  // moves of the best contest run
    int joyScore = 0;                  // best contest score
    int shooters = 0;                  // launcher positions
    std::vector<engine::Vec2> shootersPos; // launcher positions
    float bubbleRadius = 0.0f;         // bubble radius in design units
    float ground = 0.0f;               // "ground"
    float elasticTime = 0.0f;          // "elasticTime"
    int elasticNum = 0;                // "elasticNum"
    Json::Value rewardDocument;        // the parsed "res/jiangliconfig"
    std::vector<LevelData> levels;        // 210 story levels
    std::vector<LevelData> arcadeLevels;  // 5 arcade levels
    std::vector<LevelData> rewardLevels;  // 5 reward levels
    std::vector<LevelData> endlessLevels; // 5 endless levels
    int currentCat = 0;                // launcher cat
    int catCount = 0;                  // "catCount"
    std::vector<CatData> cats;         // launcher cats, in file order
    std::vector<PropData> props;       // prop-bar props
    std::vector<ProductData> products; // gold products
    std::vector<TutoData> tutorials;   // tutorial steps
    int tutorialType = 0;              // tutorial steps already done
    int usePhysics = 1;                // bubbles follow their physics bodies
    int add9BubblePrice = 0;           // gold price of nine more bubbles
    int skipLevelPrice = 0;            // gold price of skipping a level
    bool rateFlag = false;             // no more rate prompts
    Json::Value document2;             // the parsed "res/gameconfig"
    int64_t worldTime = 0;             // world time once the time service answered
    int64_t lastRewardTime = 0;        // time of the last daily reward
    int lastRewardIndex = 0;           // day of the daily-reward cycle
    int64_t lastStaminaTime = 0;       // stamina refill clock
    int64_t lastTaskTime = 0;          // daily reset clock
    int stamina = 0;                   // stored stamina count
    int maxStamina = 0;                // stamina cap
    int staminaInterval = 0;           // seconds per refilled stamina unit
    int mapTutorialIndex = 0;          // level-map tutorial step
    unsigned char rewardTimeFresh = 0; // the world time just gave lastRewardTime its first value
    std::vector<StartPropData> startProps; // start props of the pre-level dialog
    std::vector<RenwuData> tasks;          // daily tasks
    int rewardLevelIndex = 0;          // reward entry last started
    unsigned char rewardLevelPending = 0; // the map's reward button was pressed
    int contestTickets = 3;            // contest entries left today
    int lotteryCount = 0;              // lottery draws today
    int continueScore = 0;             // written by the game layer's continue offer
    int gardenTime = 3;                // garden counter
    std::vector<int64_t> gardenTimes = std::vector<int64_t>(kFlowerCount, 0);   // flower start times
    std::vector<int> gardenStates = std::vector<int>(kFlowerCount, 100);  // flower states, 100 ready
    int gardenUnlocked = 3;            // flowers unlocked
    int endlessCount = 0;              // endless runs used
    int64_t lastEndlessTime = 0;       // time of the last endless run
    bool paidEndlessRun = false;       // an endless run is paid for and waits to be started
    bool paidContestRun = false;       // the same for a contest run
    int newYearGift = 0;               // read, not used
    std::vector<int> lotteryOdds;          // 85 lottery weights, 5 tables of 17
    std::vector<std::string> lotteryIcons; // 17 prize pictures
    int starRewardLevel = 0;           // star-reward steps taken
    bool newbieGift = false;           // starter gift taken

private:
    // Loads one table of `count` levels from the "level" array of a document.
    void readLevelTable(const Json::Value& doc, int count, std::vector<LevelData>& table, bool withProgress);
    // The "res/gameconfig" half of loadConfig, joined with the stored progress; 0 or -1.
    int readGameContent();
};
