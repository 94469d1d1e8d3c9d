/*
 * Builds the title screen from a layout file and turns taps on its buttons into calls on shared
 * singletons. init() finds the widgets by name, binds them to member functions and keeps the
 * pointers that display() and onEnter() use later; those pointers stay null when the layout cannot
 * be loaded, so both methods test them. Buttons that lead into play write the mode to GameConfig
 * before asking bwMainControl for the next scene. The sound switches report to qdGameSound, and
 * the exit, share and sign-in requests go to the host bridges.
 */
#include "menus/bw_start_scene.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/host_events.h"
#include "bridge/kt_play_control.h"
#include "bridge/qd_game_ad_control.h"
#include "bridge/qd_game_plugin_service.h"
#include "config/game_config.h"
#include "config/save_check.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text.h"
#include "menus/menu_helpers.h"

using namespace engine;
using engine::ui::Widget;

// Static, so a title screen built again later in the same process finds it already set and sends
// no second request.
bool bwStartScene::signInSent = false;

namespace {
// Scales between two shapes for ever, `half` seconds each way.
void breathe(Node* n, float half, float ax, float ay, float bx, float by) {
    // Lets callers pass a lookup result straight in, even when the layout lacks that widget.
    if (!n) return;
    // The scales are absolute, so any scale the layout gave the node is replaced. With half = 1.0
    // the play button reaches 1.03 by 0.98 after one second and 0.98 by 1.03 after two, then
    // repeats: it widens as it flattens.
    n->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(half, ax, ay), ScaleTo::create(half, bx, by)})));
}
} // namespace

bwStartScene::~bwStartScene() { log("bwStartScene delete!!!"); }

bool bwStartScene::init() {
    if (!bwScreenLayer::init()) return false;
    // Registered before the layout is loaded, so the back key can still leave the screen when
    // loading fails. The event is passed on as null, so onKeyReleased() must not dereference it.
    menus::onKeyReleased(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });

    root = ui::LayoutReader::load("res/ui/startLayer.ExportJson");
    if (!root) {
        log("bwStartScene: no start layout, the start screen stays empty");
        // Returning true with an empty screen still needs the per-frame update, since update()
        // drives KTPlayControl and not the widgets.
        scheduleUpdate();
        return true;
    }
    addChild(root);

    struct Wiring {
        const char* name;
        void (bwStartScene::*handler)(Widget*);
    };
    // The table holds no instance, so one static copy serves every screen object; the loop below
    // binds each handler to this one. A new button needs only a row here and a handler of the same
    // signature.
    static const Wiring kButtons[] = {
        {"puzzleBtn", &bwStartScene::puzzleCallback},   {"chapterBtn", &bwStartScene::chapterCallback},
        {"easyBtn", &bwStartScene::easyCallback},       {"normalBtn", &bwStartScene::normalCallback},
        {"accradeBtn", &bwStartScene::accradeCallback}, {"hardBtn", &bwStartScene::hardCallback},
        {"clearBtn", &bwStartScene::clearCallback},     {"bgSoundBtn", &bwStartScene::bgSoundEvent},
        {"effectSoundBtn", &bwStartScene::effectEvent}, {"likeBtn", &bwStartScene::likeCallback},
        {"shareBtn", &bwStartScene::shareCallback},     {"gengduo", &bwStartScene::gengduoCallback},
    };
    // The handler pointer is copied into the callback. A name missing from the layout comes back
    // as null, which onTouchEnd() skips.
    for (const Wiring& w : kButtons)
        menus::onTouchEnd(ui::findWidget(root, w.name), [this, h = w.handler](Widget* s) { (this->*h)(s); });
    musicButton = ui::findWidgetAs<ui::Button>(root, "bgSoundBtn");
    effectButton = ui::findWidgetAs<ui::Button>(root, "effectSoundBtn");
    for (const char* gone : {"googlePlusBtn", "leaderboardBtn", "bangzhu", "guanyu"})
        if (Widget* w = ui::findWidget(root, gone)) w->removeFromParent();

    breathe(ui::findWidget(root, "puzzleBtn"), 1.0f, 1.03f, 0.98f, 0.98f, 1.03f);
    if (Widget* title = ui::findWidget(root, "titlePic")) {
        auto* pic = ui::ImageView::create("res/yinxiaoui-7.png", ui::ImageSource::FILE);
        // Position, parent and draw order are all read before the old picture is removed, because
        // removal may destroy it. The replacement takes the same name, so later lookups of
        // titlePic still find a widget.
        pic->setPosition(title->getPosition());
        pic->setName("titlePic");
        Node* parent = title->getParent();
        int z = title->getLocalZOrder();
        title->removeFromParent();
        parent->addChild(pic, z);
        // One cycle takes 2.2 seconds against 2.0 for the play button, and it starts by narrowing
        // where the button starts by widening, so the two do not move in step.
        breathe(pic, 1.1f, 0.98f, 1.01f, 1.01f, 0.98f);
    }

    if (auto* snow = ParticleSystem::create("res/snowdown.plist")) {
        snow->setPosition(240, 700);
        // The negative order draws the snow behind the layout, which was added at the default
        // order.
        addChild(snow, -5);
    }

    // A saved game that is not being kept is told on the screen, not only in the log.
    if (std::string why; !savedGameIsKept(why)) {
        // The strip is 480 by 64, so the text at (240, 32) sits in its middle. Order 20 keeps it
        // above the layout.
        auto* strip = ColorLayer::create(Color4B(255, 250, 235, 220), 480, 64);
        strip->setName("saveWarning");
        strip->setPosition(Vec2(0, 8));
        auto* text = ui::Text::create(why, "res/fonts/ui_text.fnt", 20);
        text->setTextHorizontalAlignment(TextHAlignment::CENTER);
        text->setColor(Color3B(140, 17, 19));
        text->setPosition(Vec2(240, 32));
        strip->addChild(text);
        addChild(strip, 20);
    }

    if (Widget* list = ui::findWidget(root, "rewardlist")) {
        // The test looks one day ahead of the count: with day1 to day7 present it stops at 7, and
        // with day3 missing it stops at 2.
        for (rewardDays = 0; ui::findWidget(list, menus::numbered("day%d", rewardDays + 1));) ++rewardDays;
        list->setVisible(false);
    }
    scheduleUpdate();
    return true;
}

void bwStartScene::display() {
    qdGameSound* sound = qdGameSound::getInst();
    if (effectButton) effectButton->setBright(sound->effectsOff == 0);
    if (musicButton) musicButton->setBright(sound->musicOff == 0);
}

void bwStartScene::onEnter() {
    bwScreenLayer::onEnter();
    // This waits for onEnter() because the helper measures the layer's place in world space. The
    // flag matters because the helper adds an offset to the current positions, so a second run
    // would shift the row again.
    if (!keptToEdge && root) {
        // On a tall screen the row of switches keeps to the screen's top edge.
        keptToEdge = true;
        std::vector<Widget*> row;
        for (const char* name : {"bgSoundBtn", "effectSoundBtn", "likeBtn", "shareBtn", "gengduo"})
            row.push_back(ui::findWidget(root, name));
        menus::keepToScreenEdge(this, row, true);
    }
    if (signInSent) return;
    signInSent = true;
    if (qdGamePluginService* plugin = qdGamePluginService::getInst()) plugin->onGameEvent(PLUGIN_SIGN_IN, 0, 1);
}

void bwStartScene::update(float) { KTPlayControl::getInstance()->update(); }

void bwStartScene::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) menuCloseCallback();
}

void bwStartScene::menuCloseCallback() {
    menus::playClick();
    log("close step 1");
    // A non-zero answer means the game is to end here; zero leaves it running.
    if (qdGameAdControl::getInst()->onAdEvent(AD_EXIT) != 0) {
        log("close step 6");
        retain();  // ending the director takes the scene that holds this layer
        Director::getInstance()->end();
        log("close step 7");
        // This may drop the last reference to the layer, so no member may be used after it.
        release();
        return;
    }
    log("close step 2");
    log("close step 4");
}

void bwStartScene::puzzleCallback(Widget* sender) {
    menus::playClick();
    GameConfig::getInst()->gameMode = MODE_LEVEL;
    sender->setEnabled(false);  // no second tap while the map is built
    bwMainControl::getInst()->toChooseScene();
}

void bwStartScene::chapterCallback(Widget*) {
    menus::playClick();
    GameConfig::getInst()->gameMode = MODE_LEVEL;
    bwMainControl::getInst()->toChapterScene();
}

void bwStartScene::startGameInMode(int mode) {
    menus::playClick();
    // toGameScene() takes no mode, so the shared value has to be in place before the call.
    GameConfig::getInst()->gameMode = mode;
    bwMainControl::getInst()->toGameScene();
}

// This uses the same mode as the puzzle and chapter buttons but goes straight into a game. The
// normal and accrade buttons below share one mode as well.
void bwStartScene::easyCallback(Widget*) { startGameInMode(MODE_LEVEL); }
void bwStartScene::normalCallback(Widget*) { startGameInMode(MODE_CONTEST); }
void bwStartScene::accradeCallback(Widget*) { startGameInMode(MODE_CONTEST); }
void bwStartScene::hardCallback(Widget*) { startGameInMode(MODE_REWARD_LEVEL); }
void bwStartScene::clearCallback(Widget*) { menus::playClick(); }

void bwStartScene::bgSoundEvent(Widget* sender) {
    menus::playClick();
    // The button's brightness is the switch's state. A bright button turns dim here, and
    // applyToggle() then gets false for "on"; its first argument picks music (true) or effects
    // (false).
    sender->setBright(!sender->isBright());
    qdGameSound::getInst()->applyToggle(true, sender->isBright());
}

void bwStartScene::effectEvent(Widget* sender) {
    menus::playClick();
    sender->setBright(!sender->isBright());
    qdGameSound::getInst()->applyToggle(false, sender->isBright());
}

// Share events go to the host at once; more games is a counted advertisement event.
void bwStartScene::likeCallback(Widget*) {
    menus::playClick();
    qdGameAdControl::getInst()->onShareEvent(AD_RATE);
}

void bwStartScene::shareCallback(Widget*) {
    menus::playClick();
    qdGameAdControl::getInst()->onShareEvent(AD_SHARE);
}

void bwStartScene::gengduoCallback(Widget*) {
    menus::playClick();
    qdGameAdControl::getInst()->onAdEvent(AD_MORE_GAMES);
}

void bwStartScene::signCallback(Widget*) {
    menus::playClick();
    GameConfig* c = GameConfig::getInst();
    // Only a signState of 1 sends the sign-in event; any other value, or no config, sends
    // sign-out.
    int event = (c && c->signState == 1) ? PLUGIN_SIGN_IN : PLUGIN_SIGN_OUT;
    if (qdGamePluginService* plugin = qdGamePluginService::getInst()) plugin->onGameEvent(event, 0, 1);
}

void bwStartScene::leaderboardCallback(Widget*) {
    menus::playClick();
    if (qdGamePluginService* plugin = qdGamePluginService::getInst())
        plugin->onGameEvent(PLUGIN_SHOW_LEADERBOARDS, 0, 0);
}

void bwStartScene::achievementCallback(Widget*) {
    menus::playClick();
    if (qdGamePluginService* plugin = qdGamePluginService::getInst())
        plugin->onGameEvent(PLUGIN_SHOW_ACHIEVEMENTS, 0, 0);
}

void bwStartScene::bangzhuCallback(Widget* sender) {
    menus::playClick();
    // Unlike the handlers that leave their argument unnamed, this one and guanyuCallback()
    // dereference sender, so they need a real widget.
    bwMainControl::getInst()->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_BANGZHU, 12, this, 0);
}

void bwStartScene::guanyuCallback(Widget* sender) {
    menus::playClick();
    bwMainControl::getInst()->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_SHUOMING, 12, this, 0);
}
