/*
 * Central switchboard for startup, scene changes, dialogs and host messages, reached through one
 * shared instance. init() builds the configuration and the screen fit, then hands over to the
 * loading screen, or brings up the services and the start scene itself when that screen cannot
 * run. Scenes come from the subclass's create methods and go to the director. Dialogs go on the
 * running scene, most under a fixed tag, and that tag is how later calls find, reuse, update or
 * close them. Host messages land in the configuration, an open finish dialog or the list of
 * leaderboard players.
 */
#include "app/bw_main_control.h"

#include "app/bw_loading_layer.h"
#include "app/input_owner.h"
#include "app/bw_screen_layer.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/curl_tool_manager.h"
#include "bridge/qd_game_ad_control.h"
#include "bridge/qd_game_java_call_control.h"
#include "bridge/qd_game_plugin_service.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "level/bw_finish_layer.h"
#include "level/bw_game_layer.h"
#include "level/bw_pause_layer.h"
#include "level/bw_start_game_layer.h"
#include "menus/bw_rate_layer.h"
#include "menus/bw_select_layer.h"
#include "meta/bw_dayreward_ui.h"
#include "meta/bw_flower_garden.h"
#include "meta/bw_player_helper_layer.h"
#include "meta/bw_public_layer.h"
#include "meta/bw_shop_layer.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {
bwMainControl* g_inst = nullptr;
}

bwMainControl* bwMainControl::getInst() { return g_inst; }
// Only stores the pointer and deletes nothing. The destructor clears it again if it still names
// the object being destroyed.
void bwMainControl::setInst(bwMainControl* p) { g_inst = p; }

bwMainControl::~bwMainControl() {
    // The control owns the fit and the configuration, and the destructor also takes down the
    // shared services. Deleting a null pointer does nothing, so this also works when init() never
    // ran.
    delete autoFit;
    autoFit = nullptr;
    delete qdGameAdControl::getInst();
    qdGameAdControl::setInst(nullptr);
    delete qdGamePluginService::getInst();
    qdGamePluginService::setInst(nullptr);
    curlToolManager::destroyInst();
    Resource::destroyInstance();
    // The shared configuration pointer is dropped before the object goes, and only when it is this
    // control's own; another configuration set in the meantime stays in place.
    if (GameConfig::getInst() == config) GameConfig::setInst(nullptr);
    delete config;
    config = nullptr;
    clearAroundPlayers();
    // Pairs with addListener in initResourse(); without it the host side would keep a pointer to a
    // destroyed control.
    qdGameJavaCallControl::getInst()->removeListener(this);
    if (g_inst == this) g_inst = nullptr;
}

Scene* bwMainControl::runningScene() { return Director::getInstance()->getRunningScene(); }

// Calls createConfig(), which the subclass supplies, so it must run on a fully constructed object
// and not from this class's constructor.
void bwMainControl::init() {
    // The seed may be fixed for repeatable runs ($PAWPOP_SEED, set by --seed); otherwise the time.
    const char* seed = std::getenv("PAWPOP_SEED");
    // An unset or empty variable falls back to the device time. atol reads leading digits only, so
    // "12abc" seeds 12 and text without a number seeds 0.
    srand48(seed && *seed ? std::atol(seed) : static_cast<long>(clock::deviceTime()));
    config = createConfig();
    // Touches and keys reach only the live top dialog or screen of the running scene.
    inputOwner::install();
    autoFit = new qdAutoFitControl(0, 0, 1, 0, 0);
    autoFit->setMode(1);
    bwLoadingLayer* loading = bwLoadingLayer::create();
    // Once the loading screen has started, nothing more happens here. The three steps below run
    // only when it could not be created or shown.
    if (loading && loading->start()) return;
    // Needs the configuration made above, since the music path is taken from it.
    initResourse();
    config->preLoadPlist();
    start();
}

// The two ad events bracket the work: AD_APP_START goes out first, and AD_APP_READY once the
// listener, the plug-in service and the music are set up.
void bwMainControl::initResourse() {
    qdGameAdControl::getInst()->onAdEvent(AD_APP_START);
    qdGameJavaCallControl::getInst()->addListener(this);
    auto* plugin = new qdGamePluginService();
    // Registered before init(), so that anything init() calls can already reach the service
    // through getInst().
    qdGamePluginService::setInst(plugin);
    plugin->init(0);
    // The path has to be in place before playBgSound() on the next line.
    qdGameSound::getInst()->musicPath = config ? config->bgSoundPath0 : "";
    qdGameSound::getInst()->playBgSound();
    qdGameAdControl::getInst()->onAdEvent(AD_APP_READY);
    curlToolManager::getInst();
}

void bwMainControl::start() { Director::getInstance()->runWithScene(createStartScene()); }

// The add methods below open their dialogs through these virtual factories, so a subclass can
// supply its own kind of dialog while tags and opening order stay the same.
bwPauseLayer* bwMainControl::createPauseLayer() { return bwPauseLayer::create(); }
bwFinishLayer* bwMainControl::createFinishLayer() { return bwFinishLayerForGoogle::create(); }
bwStartGameLayer* bwMainControl::createStartGameLayer() { return bwStartGameLayer::create(); }
bwShopLayer* bwMainControl::createShopLayer() { return bwShopLayer::create(); }
bwRateLayer* bwMainControl::createRateLayer() { return bwRateLayer::create(); }

bool bwMainControl::wpKeyBackClick() {
    Scene* s = runningScene();
    // A child tagged TAG_START marks the start screen. False then tells the caller that the key
    // was not used here. With no running scene at all, the start scene is shown.
    if (s && s->getChildByTag(TAG_START)) return false;
    toStartScene();
    return true;
}

void bwMainControl::placeLayer(Scene* scene, bwScreenLayer* layer, int z, int tag) {
    if (!scene || !layer) return;
    // Here display() runs before the layer has its position or a parent, so a screen's entrance
    // must not rely on either. Dialogs work the other way round: they are added first and
    // displayed afterwards.
    layer->display();
    layer->setPosition(autoFit ? autoFit->getScreenCenterOffset() : Vec2());
    scene->addChild(layer, z, tag);
}

// --- scene changes ---

void bwMainControl::toStartScene() { showStartScene(buildStartScene()); }

Scene* bwMainControl::buildStartScene() {
    // The world time is asked for when the scene is built, not when it is shown, so a scene built
    // ahead has its request under way early.
    curlToolManager::getInst()->requestWorldTime();
    return createStartScene();
}

// Leaves the caller's references alone: whoever retained the scene while holding it ahead of time
// still has to release it.
void bwMainControl::showStartScene(Scene* built) { Director::getInstance()->replaceScene(built); }

Scene* bwMainControl::toChooseScene() {
    Scene* s = createMapChooseScene();
    Director::getInstance()->replaceScene(s);
    return s;
}

void bwMainControl::toChapterScene() { Director::getInstance()->replaceScene(createChapterScene()); }
void bwMainControl::toGameScene() { Director::getInstance()->replaceScene(createGameScene()); }
void bwMainControl::toGameEditorScene() { Director::getInstance()->replaceScene(creatGameEditorScene()); }

// --- dialogs ---

bwPauseLayer* bwMainControl::addPauseLayer() {
    Scene* s = runningScene();
    if (!s) return nullptr;
    // Asking again while a pause dialog is up returns that one, so repeated calls do not stack
    // dialogs.
    if (auto* shown = dynamic_cast<bwPauseLayer*>(s->getChildByTag(TAG_PAUSE))) return shown;
    bwPauseLayer* l = createPauseLayer();
    if (!l) return nullptr;
    s->addChild(l, 10, TAG_PAUSE);
    l->display();
    return l;
}

bwStartGameLayer* bwMainControl::addStartGameLayer(Vec2 startPos, int mode) {
    Scene* s = runningScene();
    if (!s) return nullptr;
    // A dialog already showing is returned as it is; the position and mode passed in this time are
    // not applied to it.
    if (auto* shown = dynamic_cast<bwStartGameLayer*>(s->getChildByTag(TAG_START_GAME))) return shown;
    bwStartGameLayer* l = createStartGameLayer();
    if (!l) return nullptr;
    l->setStartPosition(startPos);
    l->setGameMode(mode);
    s->addChild(l, 10, TAG_START_GAME);
    // Comes last, so the opening finds the start position, the mode and the parent scene already
    // set.
    l->display();
    return l;
}

bwShopLayer* bwMainControl::addShopLayer(Vec2 startPos, int shopIndex) {
    Scene* s = runningScene();
    if (!s) return nullptr;
    // As with the start dialog, an open shop keeps its own position and page, and the arguments
    // are ignored.
    if (auto* shown = dynamic_cast<bwShopLayer*>(s->getChildByTag(TAG_SHOP))) return shown;
    bwShopLayer* l = createShopLayer();
    if (!l) return nullptr;
    l->setStartPosition(startPos);
    l->setToShopIndex(shopIndex);
    s->addChild(l, 10, TAG_SHOP);
    l->display();
    return l;
}

bwFinishLayer* bwMainControl::addFinishLayer() {
    Scene* s = runningScene();
    if (!s) return nullptr;
    bwFinishLayer* l = createFinishLayer();
    if (!l) return nullptr;
    s->addChild(l, 10, TAG_FINISH);
    l->display();
    return l;
}

// Takes the scene as an argument instead of using the running one, so the prompt can also go on a
// scene that is not showing yet.
bwRateLayer* bwMainControl::addRateLayer(Scene* scene) {
    if (!scene) return nullptr;
    if (auto* shown = dynamic_cast<bwRateLayer*>(scene->getChildByTag(TAG_RATE))) return shown;
    bwRateLayer* l = createRateLayer();
    if (!l) return nullptr;
    // Order 11 puts the prompt above the pause, start, shop and finish dialogs at 10. The daily
    // reward at 12 covers it, and the flower garden at 9 lies below them all.
    scene->addChild(l, 11, TAG_RATE);
    l->display();
    return l;
}

Node* bwMainControl::addDayRewardUI() {
    Scene* s = runningScene();
    if (!s) return nullptr;
    bwDayrewardUI* l = bwDayrewardUI::create();
    if (!l) return nullptr;
    s->addChild(l, 12, TAG_DAY_REWARD);
    l->display();
    return l;
}

Node* bwMainControl::addFlowerGarden() {
    Scene* s = runningScene();
    if (!s) return nullptr;
    bwFlowerGarden* l = bwFlowerGarden::create();
    if (!l) return nullptr;
    s->addChild(l, 9, TAG_FLOWER_GARDEN);
    l->display();
    return l;
}

bwPublicLayer* bwMainControl::addPublicLayer(Vec2 startPos, PUBLIC_UI_TYPE type, int zOrder, Node* owner,
                                             int extra) {
    Scene* s = runningScene();
    bwPublicLayer* l = bwPublicLayer::create();
    if (!s || !l) return nullptr;
    // Added without a tag, so closeByTag() cannot reach it and several public dialogs can be open
    // at once; the caller works through the returned pointer.
    s->addChild(l, zOrder);
    l->setPublicType(type);
    l->setStartPosition(startPos);
    l->placeBoardAt(startPos);
    l->display();
    l->coverOwner(owner);
    // Stored after display(), so the opening cannot depend on this value.
    l->extra = extra;
    return l;
}

bwPlayerHelperLayer* bwMainControl::addPlayerHelperLayer(Vec2 startPos, PLAYER_UI type, int zOrder) {
    Scene* s = runningScene();
    bwPlayerHelperLayer* l = bwPlayerHelperLayer::create();
    if (!s || !l) return nullptr;
    s->addChild(l, zOrder);
    l->setPlayerUIType(type);
    l->setStartPosition(startPos);
    l->placeBoardAt(startPos);
    l->display();
    return l;
}

namespace {
// A missing child, or one that is not a bwDialog, makes the cast null and nothing happens, so the
// remove methods can be called with no dialog open.
void closeByTag(int tag) {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return;
    if (auto* d = dynamic_cast<bwDialog*>(s->getChildByTag(tag))) d->playRemoveAnim();
}
} // namespace

void bwMainControl::removePauseLayer() { closeByTag(TAG_PAUSE); }
void bwMainControl::removeStartGameLayer() { closeByTag(TAG_START_GAME); }
void bwMainControl::removeShopLayer() { closeByTag(TAG_SHOP); }
void bwMainControl::removeRateLayer() { closeByTag(TAG_RATE); }
void bwMainControl::removeDayRewardUI() {}

void bwMainControl::removeFinishLayer() {
    // Logged for each request, while the second message appears only when a finish dialog was
    // found, which tells the two cases apart.
    log("removeFinishLayer ");
    Scene* s = runningScene();
    if (!s) return;
    if (auto* d = dynamic_cast<bwDialog*>(s->getChildByTag(TAG_FINISH))) {
        log("removeFinishLayer playRemoveAnim");
        d->playRemoveAnim();
    }
}

// --- level map helpers ---

bool bwMainControl::refreshLevelMapGoldText(bool silent) {
    Scene* s = runningScene();
    auto* map = s ? dynamic_cast<bwSelectLayer*>(s->getChildByTag(TAG_LEVEL_MAP)) : nullptr;
    if (!map) return false;
    map->refreshGoldText();
    // Reached only when the level map is on the running scene, so elsewhere the call stays silent
    // whatever the flag says.
    if (!silent) qdGameSound::getInst()->playEffect("res/music/coin_add.mp3");
    return true;
}

bool bwMainControl::refreshLevelMapShequBtn(int count) {
    Scene* s = runningScene();
    auto* map = s ? dynamic_cast<bwSelectLayer*>(s->getChildByTag(TAG_LEVEL_MAP)) : nullptr;
    if (!map) return false;
    map->setShequMessgeNum(count);
    return true;
}

// --- rate prompt ---

bool bwMainControl::addRateNumber(bool reset) {
    GameConfig* c = GameConfig::getInst();
    // Once rateFlag is set, calls neither count nor reset, and the answer stays false.
    if (c && c->rateFlag) return false;
    if (reset) {
        rateCounter = 0;
        return false;
    }
    ++rateCounter;
    // The first five counted calls give false and the sixth gives true, since 6 > 5. It stays true
    // on later calls until a reset puts the counter back to 0.
    return rateCounter > 5;
}

// Asks the same question as addRateNumber() without counting, so it can be called freely. Keep the
// limit of 5 equal in both.
bool bwMainControl::isNeedRate() {
    GameConfig* c = GameConfig::getInst();
    if (c && c->rateFlag) return false;
    return rateCounter > 5;
}

// --- host listener ---

int bwMainControl::onJavaCall(int type, int value, int extra) {
    if (type != 0) return 0;
    // Saved before looking for a scene, so the sign state is kept even when no finish dialog is
    // there to show it.
    if (config) config->signState = value;
    Scene* s = runningScene();
    if (!s) return 0;
    if (auto* finish = dynamic_cast<bwFinishLayer*>(s->getChildByTag(TAG_FINISH))) finish->setSign(value);
    // The start layer keeps no sign-in button, so there is nothing to light there.
    return 0;
}

int bwMainControl::onJavaCallLeaderBoard(const char* name, const char* url, const char* score, const char* key,
                                         int index) {
    // Null strings from the host become empty text here and below, because printf's %s must not be
    // given a null pointer.
    std::printf("name = %s\n", name ? name : "");
    auto* p = new ldPlayer;
    p->name = name ? name : "";
    p->iconUrl = url ? url : "";
    p->score = score ? score : "";
    p->key = key ? key : "";
    p->index = index;
    // The list owns the player from here on. Entries add up over calls until clearAroundPlayers()
    // frees them.
    aroundPlayers.push_back(p);
    return 0;
}

// Pointers taken from the list earlier are invalid after this. Emptying the list keeps a second
// call, such as the destructor's, from deleting a player twice.
void bwMainControl::clearAroundPlayers() {
    for (ldPlayer* p : aroundPlayers) delete p;
    aroundPlayers.clear();
}
