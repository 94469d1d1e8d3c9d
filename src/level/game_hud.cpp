// The level's head-up display: the widgets the session and the board use, looked up by name in
// "res/ui/gameLayer.ExportJson". Should the layout be missing or broken, the same widgets (same names,
// same parents) are built here from the interface art, so a level still plays.
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_bmfont.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cstdio>

using namespace engine;
using namespace engine::ui;

namespace {

// The labels built in code share this one font, because label() passes it to each text it makes.
const char* const kNumberFont = "res/number.fnt";

// Makes a bare widget with no art of its own: a parent that moves and hides its children together,
// or an empty node that only keeps a name findable. The parent's child list keeps it alive, as
// nothing here retains the returned pointer.
Widget* group(Node* parent, const std::string& name, Vec2 at)
{
    Widget* w = Widget::create();
    w->setName(name);
    w->setPosition(at);
    parent->addChild(w);
    return w;
}

// Returns a type that fits the same Text members the layout path fills by cast, so setLabel
// updates either display. The default "0" stands until the level writes a value.
TextBMFont* label(Node* parent, const std::string& name, Vec2 at, const std::string& text = "0")
{
    TextBMFont* t = TextBMFont::create(text, kNumberFont);
    t->setName(name);
    t->setPosition(at);
    parent->addChild(t);
    return t;
}

// The size goes to ensureFrame only and is not applied to the view, so a caller that wants a
// smaller picture scales the result itself.
ImageView* image(Node* parent, const std::string& name, const std::string& frame, Vec2 at, float size = 48)
{
    ImageView* v = ImageView::create(ensureFrame(frame, size));
    v->setName(name);
    v->setPosition(at);
    parent->addChild(v);
    return v;
}

// Gives the button its art and place but no behaviour; the caller adds that through onTouch.
Button* button(Node* parent, const std::string& name, const std::string& frame, Vec2 at)
{
    Button* b = Button::create(ensureFrame(frame, 64));
    b->setName(name);
    b->setPosition(at);
    parent->addChild(b);
    return b;
}

// The percent is the starting fill on a scale of 100: the score and energy bars begin at 1, the
// time bar begins full.
LoadingBar* bar(Node* parent, const std::string& name, const std::string& frame, Vec2 at, float percent)
{
    LoadingBar* b = LoadingBar::create(ensureFrame(frame, 200), ImageSource::FRAME, percent);
    b->setName(name);
    b->setPosition(at);
    parent->addChild(b);
    return b;
}

// Wires a button's "ended" touch to a layer operation taking (sender, touch event).
template <class F>
void onTouch(Widget* w, F fn)
{
    // Optional widgets may be absent from a layout, so a null is skipped here and callers need not
    // check first.
    if (!w) return;
    w->setTouchEnabled(true);
    // No event is filtered out here: fn also hears of touches that begin or move, so a caller that
    // wants a completed tap must test for ENDED. The callback keeps its own copy of fn.
    w->setTouchCallback([fn](Widget* sender, TouchEventType type) { fn(sender, int(type)); });
}

} // namespace

// Tries the layout first. wireHudLayout attaches nothing to the layer until its required widgets
// are found, so after a refusal the code-built display starts without leftovers.
void GameLayer::buildHud()
{
    if (Widget* root = LayoutReader::load("res/ui/gameLayer.ExportJson")) {
        if (wireHudLayout(root)) return;
        log("gameLayer layout lacks widgets the level needs; the display is built in code");
    }
    // Reached when the layout does not load and also when it loads but is refused; only the second
    // case is logged above.
    buildHudInCode();
}

// Takes over a loaded layout: checks it, fills the layer's widget members, connects the buttons
// and writes the prices. A false return comes before any member is changed.
bool GameLayer::wireHudLayout(Widget* root)
{
    // Passes a null start through as null, so lookups can be chained: without "addskipView" the
    // panel and its three buttons come out null too, and one test below catches them all.
    auto find = [](Node* from, const char* name) { return from ? findWidget(from, name) : nullptr; };
    Widget* top = find(root, "floor");
    Widget* view = find(root, "addskipView");
    Widget* panel = find(view, "addskipViewbg");
    Widget* add = find(panel, "addbtn");
    Widget* skip = find(panel, "skipbtn");
    Widget* close = find(panel, "closebtn");
    Widget* base = find(root, "taizi1");
    Widget* seatWidget = find(root, "seat1");
    Widget* pauseBtn = find(top, "pauseBtn");
    // These nine are required, and one missing widget refuses the whole layout. Widgets looked up
    // after this point are optional, so code that uses their members must expect null.
    if (!top || !view || !panel || !add || !skip || !close || !base || !seatWidget || !pauseBtn) return false;

    root->setName("gameLayer");
    addChild(root, 30);
    layoutRoot = root;
    floor = top;
    // A widget with the right name but another type gives null from the cast, just like a missing
    // one, and setLabel then ignores it.
    levelLabel = dynamic_cast<Text*>(find(top, "levelLabel"));
    targetLabel = dynamic_cast<Text*>(find(top, "targetLabel"));
    scoreLabel = dynamic_cast<Text*>(find(top, "scoreLabel"));
    catNumberUi = find(top, "cat_numberui");
    needSaveNum = dynamic_cast<Text*>(find(catNumberUi, "need_save_num"));
    saveCatNum = dynamic_cast<Text*>(find(catNumberUi, "save_cat_num"));
    goldIcon = find(top, "gold");
    goldText = dynamic_cast<Text*>(find(top, "goldtext"));
    scoreBar = dynamic_cast<LoadingBar*>(find(top, "scoreloadingbar"));
    clockImage = find(top, "clock");
    timeBar = find(top, "timebar");
    timeLoading = dynamic_cast<LoadingBar*>(find(timeBar, "timeloading"));
    lastbbtable = dynamic_cast<Text*>(find(find(root, "cattable"), "lastbbtable"));
    energyBar = dynamic_cast<LoadingBar*>(find(root, "energyBar"));
    swapBtn = find(root, "swapBtn");
    powerBtn = find(root, "powerbtn");
    gun = find(root, "gun");
    tutorialCat = find(root, "tutorialcat");
    continueView = view;
    continuePanel = panel;
    addBtn = add;
    skipBtn = skip;
    closeBtn = close;

    onTouch(pauseBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) pauseBtnClick(s, e); });
    // Swap and power receive the event type unfiltered, unlike the pause button above, so telling
    // a press from a release is left to those two methods.
    onTouch(swapBtn, [this](Ref* s, int e) { swap(s, e); });
    onTouch(powerBtn, [this](Ref* s, int e) { powerToucheCallback(s, e); });
    onTouch(find(root, "restartBtn"), [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) restartBtnClick(s, e); });
    onTouch(find(root, "menuBtn"), [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) mainMenuBtnClick(s, e); });
    onTouch(closeBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) closeContinueUI(s, e); });
    onTouch(addBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) continuiCallBack(s, e); });
    onTouch(skipBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) skipCallBack(s, e); });

    // The prices on the continue view come from the configuration.
    GameConfig* config = GameConfig::getInst();
    char text[32];
    // A missing configuration or a price of zero or less shows 1000 here, while the skip price
    // below falls back to 0. The text is display only: changing it does not change what is
    // charged.
    std::snprintf(text, sizeof text, "%d", config && config->add9BubblePrice > 0 ? config->add9BubblePrice : 1000);
    // The search starts at the button because "gold" is also the name of the icon in the top bar
    // and of the skip price.
    if (auto* price = dynamic_cast<Text*>(find(addBtn, "gold"))) price->setString(text);
    std::snprintf(text, sizeof text, "%d", config && config->skipLevelPrice > 0 ? config->skipLevelPrice : 0);
    if (auto* price = dynamic_cast<Text*>(find(skipBtn, "gold"))) price->setString(text);

    // The base and the seat leave the layout for the layer (tags 800 and 801).
    seat = seatWidget;
    for (auto [w, tag] : {std::pair<Widget*, int>{base, 800}, {seatWidget, 801}}) {
        // Removing a widget drops its parent's reference, which may be the last one. This extra
        // reference keeps it alive until the layer has taken it, and the release below gives it
        // back.
        w->retain();
        // Without cleanup, the widget's running actions and callbacks survive the move.
        w->removeFromParentAndCleanup(false);
        w->setVisible(true);
        // Order 0 puts the widget beneath the display, which sits at 30. Its position numbers are
        // not converted, so they now count from the layer's origin.
        addChild(w, 0, tag);
        w->release();
    }
    view->setVisible(false);
    return true;
}

// Fills the same members as wireHudLayout and connects the same buttons, in a design space of 480
// by 800. A widget added to one path needs its counterpart in the other, or the two displays drift
// apart.
void GameLayer::buildHudInCode()
{
    Layout* root = Layout::create();
    root->setName("gameLayer");
    root->setContentSize(Size(480, 800));
    addChild(root, 30);
    layoutRoot = root;

    // Top bar: level, score, best score, cats, gold, score bar and stars, clock and time bar.
    Widget* top = group(root, "floor", Vec2(0, 800));
    floor = top;
    ImageView* backing = image(top, "floorbg", "counter_bg.png", Vec2(240, -52), 96);
    backing->setScale(4.8f, 1.0f);
    backing->setOpacity(150);  // the board's top row shows through
    levelLabel = label(top, "levelLabel", Vec2(36, -28), "1");
    targetLabel = label(top, "targetLabel", Vec2(190, -28));
    scoreLabel = label(top, "scoreLabel", Vec2(280, -28));
    catNumberUi = group(top, "cat_numberui", Vec2(360, -80));
    image(catNumberUi, "caticon", "icon_cat.png", Vec2(0, 0), 32)->setScale(0.6f);
    needSaveNum = label(catNumberUi, "need_save_num", Vec2(60, 0));
    saveCatNum = label(catNumberUi, "save_cat_num", Vec2(30, 0));
    goldIcon = image(top, "gold", "icon_gold.png", Vec2(350, -28), 32);
    goldIcon->setScale(0.7f);
    goldText = label(top, "goldtext", Vec2(395, -28));
    scoreBar = bar(top, "scoreloadingbar", "bar_fill_yellow.png", Vec2(190, -62), 1);
    // The left edge is half a width from the bar's centre, and the width is read from the art so
    // the stars follow it. With a bar 200 wide centred at 190, the edge is at 90 and the stars
    // stand at 190, 240 and 290.
    float barLeft = scoreBar->getPositionX() - scoreBar->getContentSize().width / 2;
    float barWidth = scoreBar->getContentSize().width;
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "star%d", i);
        // The stars sit where the bar is at a ratio of 1, 2 and 3 (50, 75 and 100 percent).
        image(top, name, "star_on.png", Vec2(barLeft + barWidth * (0.5f + 0.25f * i), -62), 32)->setScale(0.6f);
    }
    clockImage = image(top, "clock", "icon_clock.png", Vec2(36, -96), 32);
    clockImage->setScale(0.5f);
    // The fill is a child of this group, so showing or hiding the group, as the ready-go step does
    // for timed levels, covers both.
    timeBar = group(top, "timebar", Vec2(190, -96));
    timeLoading = bar(timeBar, "timeloading", "bar_fill_blue.png", Vec2(0, 0), 100);
    Button* pauseBtn = button(top, "pauseBtn", "btn_pause.png", Vec2(452, -28));
    pauseBtn->setScale(0.5f);
    onTouch(pauseBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) pauseBtnClick(s, e); });

    // Bottom: shots left, energy, swap and power, restart and menu.
    Widget* catTable = group(root, "cattable", Vec2(60, 40));
    image(catTable, "ballicon", "bubble_1.png", Vec2(-28, 0), 48)->setScale(0.5f);
    lastbbtable = label(catTable, "lastbbtable", Vec2(8, 0));
    energyBar = bar(root, "energyBar", "bar_fill_green.png", Vec2(330, 24), 1);
    energyBar->setScale(0.5f);
    swapBtn = button(root, "swapBtn", "btn_swap.png", Vec2(60, 150));
    swapBtn->setScale(0.7f);
    onTouch(swapBtn, [this](Ref* s, int e) { swap(s, e); });
    powerBtn = button(root, "powerbtn", "btn_power.png", Vec2(420, 150));
    powerBtn->setScale(0.7f);
    onTouch(powerBtn, [this](Ref* s, int e) { powerToucheCallback(s, e); });
    Button* restartBtn = button(root, "restartBtn", "btn_restart.png", Vec2(420, 60));
    restartBtn->setScale(0.5f);
    onTouch(restartBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) restartBtnClick(s, e); });
    Button* menuBtn = button(root, "menuBtn", "btn_menu.png", Vec2(460, 60));
    menuBtn->setScale(0.5f);
    onTouch(menuBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) mainMenuBtnClick(s, e); });

    // Launcher: base, seat, platform and the launcher itself.
    Widget* base = image(root, "taizi1", "launcher_seat.png", Vec2(240, 95), 64);
    seat = image(root, "seat1", "launcher_seat.png", Vec2(150, 75), 64);
    seat->setScale(0.8f);
    // No member points to this image; it stays hidden and can be reached by name alone.
    image(root, "paotai", "launcher_seat.png", Vec2(240, 105), 64)->setVisible(false);
    gun = image(root, "gun", "launcher_gun.png", Vec2(240, 130), 64);
    gun->setVisible(false);
    tutorialCat = group(root, "tutorialcat", Vec2(240, 400));
    // The base and the seat leave the layout for the layer (tags 800 and 801).
    for (auto [w, tag] : {std::pair<Widget*, int>{base, 800}, {seat, 801}}) {
        // Same hand-over as in wireHudLayout: the extra reference bridges the moment between two
        // parents. Both images had to hang on the root first because image() always attaches what
        // it makes.
        w->retain();
        w->removeFromParentAndCleanup(false);
        w->setVisible(true);
        addChild(w, 0, tag);
        w->release();
    }

    // The continue view: continue for gold, skip for gold, or give up.
    Layout* view = Layout::create();
    view->setName("addskipView");
    view->setContentSize(Size(480, 800));
    // Order 10 lifts the view above its siblings, which were added with the default order.
    root->addChild(view, 10);
    continueView = view;
    ImageView* panel = image(view, "addskipViewbg", "panel_medium.png", Vec2(240, 400), 300);
    continuePanel = panel;
    // The buttons are placed from the panel's real size. On a panel of 300 by 300, close sits at
    // (280, 280), continue at (90, 105) and skip at (210, 105).
    Size ps = panel->getContentSize();
    closeBtn = button(panel, "closebtn", "btn_close.png", Vec2(ps.width - 20, ps.height - 20));
    closeBtn->setScale(0.6f);
    onTouch(closeBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) closeContinueUI(s, e); });
    addBtn = button(panel, "addbtn", "btn_green.png", Vec2(ps.width * 0.3f, ps.height * 0.35f));
    onTouch(addBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) continuiCallBack(s, e); });
    Size as = addBtn->getContentSize();
    TextBMFont* price = label(addBtn, "gold", Vec2(as.width / 2, as.height / 2));
    GameConfig* config = GameConfig::getInst();
    char text[32];
    std::snprintf(text, sizeof text, "%d", config && config->add9BubblePrice > 0 ? config->add9BubblePrice : 1000);
    price->setString(text);
    // This group and the three icons after it start hidden; they exist so that a lookup by name
    // under the button finds them, and whoever needs one must make it visible.
    group(addBtn, "renminbi", Vec2(0, 0))->setVisible(false);
    image(addBtn, "bubble", "bubble_1.png", Vec2(-10, as.height / 2), 48)->setVisible(false);
    image(addBtn, "shijian", "icon_clock.png", Vec2(-10, as.height / 2), 32)->setVisible(false);
    image(addBtn, "chongjibo", "deadLine.png", Vec2(-10, as.height / 2), 48)->setVisible(false);
    skipBtn = button(panel, "skipbtn", "btn_orange.png", Vec2(ps.width * 0.7f, ps.height * 0.35f));
    onTouch(skipBtn, [this](Ref* s, int e) { if (e == int(TouchEventType::ENDED)) skipCallBack(s, e); });
    Size ss = skipBtn->getContentSize();
    std::snprintf(text, sizeof text, "%d", config && config->skipLevelPrice > 0 ? config->skipLevelPrice : 0);
    label(skipBtn, "gold", Vec2(ss.width / 2, ss.height / 2), text)->setVisible(true);
    group(panel, "dianjitiaoguo", Vec2(0, 0))->setVisible(false);
    // Hiding the view hides the panel and buttons inside it, so they need no hiding of their own.
    view->setVisible(false);
}

// Accepts null, which is what a label missing from the layout leaves in its member. The buffer
// holds any 32-bit int, whose longest form takes 11 characters with its sign.
void GameLayer::setLabel(Text* l, int value)
{
    if (!l) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    l->setString(text);
}

// Closes the view with two actions running side by side: the panel shrinks for 0.4 s, and the view
// hides at 0.45 s, once the panel has gone. The view then shrinks unseen for another 0.1 s. Both
// are left at a scale of 0.001, so showing the view again means restoring both scales.
void GameLayer::hideContinueView()
{
    if (!continueView) return;
    continueView->runAction(Sequence::create({DelayTime::create(0.45f), Hide::create(), ScaleTo::create(0.1f, 0.001f)}));
    if (continuePanel) continuePanel->runAction(ScaleTo::create(0.4f, 0.001f));
}
