#pragma once
// The main control: owns the configuration and the screen fit, builds every scene, changes scenes,
// adds dialogs to the running scene under fixed tags and takes them off, and listens to the host.
#include "app/bw_game_jave_callback_interface.h"
#include "app/ld_player.h"
#include "engine/math.h"
#include "meta/player_ui_type.h"
#include "meta/public_ui_type.h"

#include <vector>

namespace engine { class Node; class Scene; }
class bwConfig;
class bwGameLayer;
class bwPauseLayer;
class bwFinishLayer;
class bwStartGameLayer;
class bwShopLayer;
class bwRateLayer;
class bwPublicLayer;
class bwPlayerHelperLayer;
class bwScreenLayer;
class qdAutoFitControl;

// Tags of what the main control puts on the running scene.
enum MainControlTag : int {
    TAG_PAUSE = 111,
    TAG_START = 112,
    TAG_FINISH = 113,
    TAG_LEVEL_MAP = 115,
    TAG_START_GAME = 116,
    TAG_SHOP = 117,
    TAG_RATE = 118,
    TAG_DAY_REWARD = 120,
    TAG_FLOWER_GARDEN = 121,
};

class bwMainControl : public bwGameJaveCallbackInterface {
public:
    static bwMainControl* getInst();
    static void setInst(bwMainControl* p);
    ~bwMainControl() override;

    // Seeds the random generator, creates the configuration and the screen fit, starts the loading screen.
    virtual void init();
    // Ad events, host listeners, plug-in service, music and the HTTP tool.
    virtual void initResourse();
    // Runs the start scene (launch without a loading screen).
    virtual void start();
    virtual bwConfig* createConfig() = 0;
    virtual engine::Scene* createStartScene() = 0;
    virtual engine::Scene* createGameScene() = 0;
    virtual engine::Scene* creatGameEditorScene() = 0;
    virtual engine::Scene* createChooseScene() = 0;
    virtual engine::Scene* createChapterScene() = 0;
    virtual engine::Scene* createMapChooseScene() = 0;
    virtual bwPauseLayer* createPauseLayer();
    virtual bwFinishLayer* createFinishLayer();
    virtual bwStartGameLayer* createStartGameLayer();
    virtual bwShopLayer* createShopLayer();
    virtual bwRateLayer* createRateLayer();
    // Back to the start scene unless it is showing; true when it went.
    virtual bool wpKeyBackClick();

    // --- scene changes ---
    void toStartScene();
    // A start scene built ahead (the loading screen builds it frames before it shows it), with the world
    // time asked for as toStartScene does; showStartScene then shows it.
    engine::Scene* buildStartScene();
    void showStartScene(engine::Scene* built);
    engine::Scene* toChooseScene();
    void toChapterScene();
    void toGameScene();
    void toGameEditorScene();

    // --- dialogs on the running scene ---
    bwPauseLayer* addPauseLayer();
    bwStartGameLayer* addStartGameLayer(engine::Vec2 startPos, int mode);
    bwShopLayer* addShopLayer(engine::Vec2 startPos, int shopIndex);
    bwFinishLayer* addFinishLayer();
    bwRateLayer* addRateLayer(engine::Scene* scene);
    engine::Node* addDayRewardUI();
    engine::Node* addFlowerGarden();
    bwPublicLayer* addPublicLayer(engine::Vec2 startPos, PUBLIC_UI_TYPE type, int zOrder, engine::Node* owner,
                                  int extra);
    bwPlayerHelperLayer* addPlayerHelperLayer(engine::Vec2 startPos, PLAYER_UI type, int zOrder);
    void removePauseLayer();
    void removeStartGameLayer();
    void removeShopLayer();
    void removeRateLayer();
    void removeFinishLayer();
    void removeDayRewardUI();

    // --- level map helpers ---
    // Refreshes the map's gold label (and plays the coin sound unless silent); false when no map is there.
    bool refreshLevelMapGoldText(bool silent);
    // Passes the community-message count to the map's badge; false when no map is there.
    bool refreshLevelMapShequBtn(int count);

    // --- meta-game queries (each forwards to the meta-game piece that keeps the state) ---
    // Current stamina, regeneration included.
    int getTiliNumber();
    // Spends n stamina when more than n is there (a negative n gives stamina back); whether it did.
    bool useTili(int n);
    // Whether the star reward can be claimed.
    bool getXingxingReward();
    // Whether (1 or more) a daily reward is due.
    int getDayReward();
    // Advances the garden's flowers to now.
    void refreshFlowerGarden();
    // The daily reset on the first call of a new local day; true when it reset.
    bool refreshMeiriRenwu();

    // --- rate prompt ---
    bool addRateNumber(bool reset);
    bool isNeedRate();

    // --- host listener ---
    int onJavaCall(int type, int value, int extra) override;
    int onJavaCallLeaderBoard(const char* name, const char* url, const char* score, const char* key,
                              int index) override;
    void clearAroundPlayers();

    bwConfig* getConfig() const { return config; }
    qdAutoFitControl* getAutoFit() const { return autoFit; }
    bwGameLayer* getGameLayer() const { return gameLayer; }

    bwGameLayer* gameLayer = nullptr;
    bwConfig* config = nullptr;
    qdAutoFitControl* autoFit = nullptr;
    int rateCounter = 0;
    std::vector<ldPlayer*> aroundPlayers;
    engine::Scene* gameScene = nullptr;

protected:
    // The running scene (the one dialogs go on).
    static engine::Scene* runningScene();
    // Adds a screen layer to a scene at the screen-centre offset after display().
    void placeLayer(engine::Scene* scene, bwScreenLayer* layer, int z, int tag);
};
