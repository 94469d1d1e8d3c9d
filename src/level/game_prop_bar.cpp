// The prop bar beside the board: one item per prop with its icon and the count owned. Touching an
// item selects an aimed prop, turns the loaded bubble into the prop's bubble or switches the aiming
// line on; a prop that is not owned is bought on the spot with gold. The bar slides in at the start
// of every level.
#include "app/qd_game_sound.h"
#include "board/bubble_kinds.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_bmfont.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/prop_bar_art.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;
using namespace engine::ui;

namespace {

// initPropList puts these tags on the two slide buttons, and showHidePropList tells the buttons
// apart by them alone, so they must stay different.
constexpr int kShowButtonTag = 100;
constexpr int kHideButtonTag = 101;

void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

// The prop's type decides what a touch does in propTouchCallback: an aimed prop waits for the
// board, an aim-line prop works at once, and other types go to the branch that converts the loaded
// bubble.
bool isAimedProp(int type) { return bubbleFilterTest(type, 0, FILTER_AIMED_PROP); }
bool isAimLineProp(int type) { return bubbleFilterTest(type, 0, FILTER_AIM_LINE_PROP); }

// Whether the tutorial step of type `step` points at the item of prop `i`.
bool marksItem(int step, int i)
{
    if (step == 3) return i == 0;
    // Step 6 marks item 1 and step 11 marks item 6. Steps 4 and 5 mark nothing, because the
    // smallest match here is 1 + 5.
    return i >= 1 && step == i + 5 && step <= 11;
}

// Statistics value of a prop bought during a level, by prop index 0..6.
const int kBuyCounterValue[] = {1, 2, 3, 4, 7, 5, 6};

// The bar's panel built in code, for a head-up display that was built without its layout.
Widget* buildPropBarInCode(Node* root)
{
    // The widget names set here are what initPropList and refreshPropNumber search for, so
    // renaming one means changing the lookup as well.
    Layout* view = Layout::create();
    view->setName("propview");
    view->setContentSize(Size(480, 76));
    view->setBackgroundColor(Color4B(40, 30, 20, 120));
    ListView* list = ListView::create();
    list->setName("proplist");
    list->setContentSize(Size(476, 68));
    list->setPosition(Vec2(2, 4));
    view->addChild(list);
    Layout* model = Layout::create();
    model->setName("propmodel");
    model->setContentSize(Size(68, 68));
    model->setBackgroundImage(ImageRef{ensureFrame("panel_item.png", 68)});
    TextBMFont* number = TextBMFont::create("0", "res/number.fnt");
    number->setName("propnumber");
    number->setScale(0.5f);
    number->setPosition(Vec2(56, 14));
    model->addChild(number);
    view->addChild(model);
    for (auto [name, frame, tag] : {std::tuple{"hidebtn", "btn_right.png", kHideButtonTag},
                                    std::tuple{"showbtn", "btn_left.png", kShowButtonTag}}) {
        Button* b = Button::create(ensureFrame(frame, 56));
        b->setName(name);
        b->setScale(0.6f);
        // Both buttons share one spot left of the panel's edge. When showHidePropList has moved
        // the panel to x = 480, they are still at 458 and can be reached.
        b->setPosition(Vec2(-22, 38));
        b->setTag(tag);
        view->addChild(b);
    }
    Widget* buttons = Widget::create();
    buttons->setName("btnview");
    view->addChild(buttons);
    root->addChild(view);
    return view;
}

} // namespace

float propIconScale(Node* icon)
{
    // Scales the icon to a height of 52 units (65 * 0.8) whatever its picture size: a height of 64
    // gives 0.8125, a height of 130 gives 0.4. A null icon or a height of zero gives 1, which
    // avoids the division.
    float h = icon ? icon->getContentSize().height : 0;
    return h > 0 ? 65.0f / h * 0.8f : 1.0f;
}

void breatheIcon(Node* icon)
{
    if (!icon) return;
    float s = propIconScale(icon);
    // Running actions are stopped first so that repeated calls do not pile up loops that fight
    // over the scale.
    icon->stopAllActions();
    // The targets are absolute scales built from the icon's own base scale. The pause of up to 5
    // seconds is drawn once per call, so icons started together drift out of step.
    icon->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(1.0f, 0.95f * s, 1.05f * s), ScaleTo::create(1.0f, 1.05f * s, 0.95f * s),
         DelayTime::create(5.0f * float(drand48()))})));
}

// May run again for a new session: the view and the item template are looked up only while they
// are unset, while the items, their marks and the button states are set up anew.
void GameLayer::initPropList()
{
    GameConfig* config = GameConfig::getInst();
    removeTutorial();  // the marks below belong to this session's step
    if (!propView && layoutRoot) {
        propView = findWidget(layoutRoot, "propview");
        if (!propView) propView = buildPropBarInCode(layoutRoot);
        propListView = dynamic_cast<ListView*>(findWidget(propView, "proplist"));
        // Read only when the view is first found. The slide-in below moves the bar to y = -100, so
        // reading the position on a later call could take a moving bar's height as its resting
        // place.
        propViewY = propView->getPositionY();
    }
    // These pointers refer to list items that removeAllItems destroys further down, so they are
    // dropped first, before the early return too.
    tutorialPropItems.clear();
    if (!propView || !propListView || !config) return;

    for (int tag : {kHideButtonTag, kShowButtonTag}) {
        auto* b = dynamic_cast<Widget*>(propView->getChildByTag(tag));
        // The name is the fallback for a button that does not carry its tag yet; the tag is then
        // set, because showHidePropList and hidePropList search by tag only.
        if (!b) b = findWidget(propView, tag == kHideButtonTag ? "hidebtn" : "showbtn");
        if (!b) continue;
        b->setTag(tag);
        b->setTouchEnabled(true);
        b->setTouchCallback([this](Widget* s, TouchEventType t) { showHidePropList(s, int(t)); });
        // With the hide button disabled, hidePropList leaves the bar where it is.
        b->setEnabled(false);
    }
    if (Widget* buttons = findWidget(propView, "btnview")) buttons->setVisible(false);
    propListView->setDirection(ListDirection::HORIZONTAL);
    propListView->setTouchEnabled(false);
    propListView->setBounceEnabled(false);
    if (!propModel) {
        // The template leaves the layout and becomes the list's item model.
        if ((propModel = findWidget(propView, "propmodel"))) {
            // The extra reference keeps the template alive between leaving its parent and being
            // handed to the list.
            propModel->retain();
            propModel->removeFromParentAndCleanup(true);
            propListView->setItemModel(propModel);
            propModel->release();
        }
    }
    propListView->removeAllItems();
    if (!propModel) {
        log("prop bar: no item template \"propmodel\"; the bar stays empty");
        return;
    }

    bool tutorials = config->gameMode == MODE_LEVEL;
    // The first null entry ends the list, so prop indices must run without gaps from 0.
    for (int i = 0; PropData* prop = config->getPropByIndex(i); ++i) {
        // The tutorial step of this level may point at this item; a step for a prop the player has
        // none of is skipped (and counted as done) rather than shown.
        bool marked = false;
        if (tutorials)
            if (TutoData* step = config->getTutorialTypeByLevel(levelIndex); step && marksItem(step->index, i)) {
                // Example: step 8 points at item 3. With a count of 0 the tutorial moves on to 9
                // and the item gets no mark.
                if (prop->count < 1) config->setTutorialType(step->index + 1);
                else marked = true;
            }

        propListView->pushBackDefaultItem();
        Widget* item = propListView->getItems().back();
        // The tag is the prop index. propItem finds items by it and propTouchCallback reads it
        // back to know which prop was touched.
        item->setTag(i);
        Size size = item->getContentSize();
        Sprite* icon = boardSprite(prop->icon, 64);
        icon->setTag(kPropIconTag);
        icon->setPosition(Vec2(size.width / 2, size.height / 2));
        icon->setScale(propIconScale(icon));
        item->addChild(icon);
        auto* number = dynamic_cast<Text*>(findWidget(item, "propnumber"));
        // Keeps the count above the icon, which is added at the default order.
        if (number) number->setLocalZOrder(2);
        // A prop with unlockLevel 10 is locked at maxLevel 9 and open at 10. The locked branch
        // ends in continue, so such an item gets no touch callback, no breathing and no tutorial
        // mark.
        if (config->maxLevel < prop->unlockLevel) {
            if (number) number->setVisible(false);
            icon->setColor(Color3B(70, 70, 70));
            Sprite* lock = boardSprite("pic_lock.png", 40);
            lock->setPosition(icon->getPosition());
            lock->setScale(0.6f);
            lock->setTag(kPropLockTag);
            item->addChild(lock, 1);
            item->setTouchEnabled(false);
            continue;
        }
        breatheIcon(icon);
        item->setTouchEnabled(true);
        item->setTouchCallback([this](Widget* s, TouchEventType t) { propTouchCallback(s, int(t)); });
        refreshPropNumber(i);
        if (marked) tutorialPropItems.push_back(item);
    }

    // The bar rises into place from below the screen.
    propView->stopAllActions();
    // Setting x to 0 also brings back a bar that was slid aside, and the actions were stopped
    // first so that an unfinished slide cannot pull it away again.
    propView->setPosition(Vec2(0, -100));
    propView->runAction(MoveTo::create(1.0f, Vec2(0, propViewY)));
}

Widget* GameLayer::propItem(int index) const
{
    // A negative index means no prop, as in selectProp(-1), and gives null. Callers also get null
    // for an index without an item, so they must check the result.
    if (!propListView || index < 0) return nullptr;
    for (Widget* item : propListView->getItems())
        if (item->getTag() == index) return item;
    return nullptr;
}

Vec2 GameLayer::propItemCentre(Widget* item) const
{
    if (!item) return Vec2(240, 40);
    Size s = item->getContentSize();
    // The item sits inside the list and the bar, so its centre goes through world space to reach
    // this layer's coordinates, where the effects are placed. Without an item a fixed point near
    // the bottom is used.
    return convertToNodeSpace(item->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
}

void GameLayer::refreshPropNumber(int index)
{
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    Widget* item = propItem(index);
    auto* number = item ? dynamic_cast<Text*>(findWidget(item, "propnumber")) : nullptr;
    if (!prop || !number) return;
    char text[16];
    // The longest int takes 11 characters and the terminator, so 16 bytes are enough.
    std::snprintf(text, sizeof text, "%d", prop->count);
    number->setString(text);
}

// A touch first clears the old selection, then buys if none is owned, then uses the prop. The
// count is read again after the purchase, so a bought prop can be used by the same touch, and a
// refused purchase leaves nothing to use.
void GameLayer::propTouchCallback(Ref* sender, int touchEvent)
{
    if (touchEvent != int(TouchEventType::ENDED)) return;
    auto* item = dynamic_cast<Widget*>(sender);
    GameConfig* config = GameConfig::getInst();
    int i = item ? item->getTag() : -1;
    PropData* prop = config ? config->getPropByIndex(i) : nullptr;
    if (!prop) return;
    if (propTool) {
        propTool->removeFromParentAndCleanup(true);
        propTool = nullptr;
    }
    click();
    if (config->gameMode == MODE_CONTEST && propsUsed > 4) return;  // five props per contest
    // Touching the item that is already selected therefore selects it again below; it does not
    // switch it off.
    selectProp(-1);
    int k = prop->type;
    Vec2 centre = propItemCentre(item);

    // Must come before the purchase, or gold would be spent on a line that is already on.
    if (isAimLineProp(k) && aimLineActive) return;  // already on for this level
    if (prop->count < 1) {
        buyProp(centre, i);
        refreshPropNumber(i);
    }
    if (isAimedProp(k)) {
        // Selecting takes nothing from the count and does not call countPropUse.
        if (prop->count > 0) selectProp(i);  // used when the board is touched
        return;
    }
    if (isAimLineProp(k)) {
        if (prop->count > 0) {
            config->updatePropData(i, prop->count - 1);
            refreshPropNumber(i);
            switchAimLineOn();
            countPropUse(i);
        }
    } else if (prop->count > 0 && gunBubble && bubbleFilterTest(gunBubble->kind, 0, FILTER_PLAIN_COLOR)) {
        // A converting prop turns an ordinary loaded bubble into the prop's bubble.
        config->updatePropData(i, prop->count - 1);
        refreshPropNumber(i);
        if (k > 0) changeShootBubble(k);
        playCircleAction(centre, 0);
        countPropUse(i);
    }
    if (prop->count < 1) config->updatePropData(i, 0);
}

void GameLayer::countPropUse(int index)
{
    // Leaves the owned count alone; the callers above have already lowered it. The propsUsed total
    // raised here is what the contest limit in propTouchCallback checks.
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    if (!prop) return;
    qdGameAdControl::getInst()->onStatisticsEvent(STAT_PROP_USED, prop->icon.c_str(), levelIndex + 1);
    config->finishRenwu(0);
    propsUsed += 1;
    if (config->gameMode == MODE_LEVEL) qdGameAdControl::getInst()->onGameTongji(TONGJI_TUTORIAL_PROP, levelIndex + 1);
}

void GameLayer::switchAimLineOn()
{
    // Set before the search for an item, so the line is on even when the bar has no item to mark.
    aimLineActive = true;
    GameConfig* config = GameConfig::getInst();
    for (int i = 0; config && config->getPropByIndex(i); ++i) {
        Widget* item = propItem(i);
        if (!isAimLineProp(config->getPropByIndex(i)->type) || !item) continue;
        Sprite* mark = boardSprite("pic_select.png", 72);
        mark->setName("pic_select");
        mark->setPosition(Vec2(33, 13));
        // The mark is a child of the item, so it goes when initPropList rebuilds the list.
        item->addChild(mark, 5);
        playCircleAction(propItemCentre(item), 0);
        break;
    }
}

void GameLayer::selectProp(int index)
{
    // The old icon is restored before the new one grows, so passing the same index twice works. An
    // index of -1 only clears the selection.
    if (Widget* old = propItem(selectedProp)) {
        if (Node* icon = old->getChildByTag(kPropIconTag)) {
            Size s = old->getContentSize();
            icon->stopAllActions();
            icon->setScale(propIconScale(icon));
            icon->setPosition(Vec2(s.width / 2, s.height / 2));
            breatheIcon(icon);
        }
    }
    selectedProp = index;
    if (Widget* item = propItem(index)) {
        if (Node* icon = item->getChildByTag(kPropIconTag)) {
            icon->stopAllActions();
            // The action stopped above is the endless breathing, which would otherwise keep
            // overriding this scale. An icon 64 high grows from 0.8125 to about 1.06.
            icon->runAction(ScaleTo::create(0.1f, 1.3f * propIconScale(icon)));
        }
    }
    if (propTool) {
        propTool->removeFromParentAndCleanup(true);
        propTool = nullptr;
    }
}

void GameLayer::buyProp(Vec2 at, int index)
{
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    // The new count is set in the callback handed over with the payment, so props are not added
    // when payGold refuses for lack of gold. In that case it has dealt with the shop itself, and
    // the animation and statistics are skipped.
    if (!prop || !payGold(prop->price, [config, index, prop] {
            config->updatePropData(index, prop->count + prop->buyCount);
        }))
        return;

    // The bought lot rises from the item with its number.
    Sprite* icon = boardSprite(prop->icon, 64);
    icon->setPosition(at);
    icon->setScale(0.5f);
    icon->setOpacity(0);
    // Lets the number fade together with the icon, since only the icon runs the fade actions.
    icon->setCascadeOpacityEnabled(true);
    Size s = icon->getContentSize();
    char text[16];
    std::snprintf(text, sizeof text, "%d", prop->buyCount);
    TextBMFont* label = TextBMFont::create(text, "res/number.fnt");
    label->setAnchorPoint(Vec2(1, 0));
    label->setPosition(Vec2(s.width / 2, -s.height / 2));
    label->setScale(0.5f);
    icon->addChild(label);
    addChild(icon, 50);
    // The last spawn lasts as long as its longer part, the 1.1 second rise, so the icon removes
    // itself after 0.2 + 0.05 + 1.1 = 1.35 seconds.
    icon->runAction(Sequence::create({Spawn::create({FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.3f)}),
                                      ScaleTo::create(0.05f, 1.0f),
                                      Spawn::create({FadeOut::create(1.0f), MoveBy::create(1.1f, Vec2(0, 150))}),
                                      RemoveSelf::create()}));
    // The table has seven entries, so a prop with a higher index is sold without being reported.
    if (index <= 6) qdGameAdControl::getInst()->onGameTongji(TONGJI_LEVEL_BUY_PROP, kBuyCounterValue[index]);
}

void GameLayer::catAddPropNumber(int index)
{
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    if (!prop) return;
    // Adds one prop without touching the wallet.
    config->updatePropData(index, prop->count + 1);
    refreshPropNumber(index);
    if (Widget* item = propItem(index)) {
        if (auto* number = dynamic_cast<Text*>(findWidget(item, "propnumber"))) {
            // The two factors cancel out, 1.25 * 0.8 = 1, so the number returns to the scale it
            // had.
            number->runAction(Sequence::create({ScaleBy::create(0.2f, 1.25f), ScaleBy::create(0.4f, 0.8f)}));
        }
        if (ParticleSystem* sparkle = ParticleSystem::create("res/starsflash.plist")) {
            Size s = item->getContentSize();
            // Without this, finished emitters would gather on the item with each gift.
            sparkle->setAutoRemoveOnFinish(true);
            sparkle->setPosition(Vec2(s.width / 2, s.height / 2));
            item->addChild(sparkle, 2);
        }
    }
    qdGameSound::getInst()->playEffect("res/music/changecolour.mp3");
}

void GameLayer::showHidePropList(Ref* sender, int touchEvent)
{
    if (touchEvent != int(TouchEventType::ENDED) || !propView) return;
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button) return;
    click();
    auto* hide = dynamic_cast<Widget*>(propView->getChildByTag(kHideButtonTag));
    auto* show = dynamic_cast<Widget*>(propView->getChildByTag(kShowButtonTag));
    float target;
    if (button->getTag() == kShowButtonTag) {
        if (hide) hide->setEnabled(true);
        button->setEnabled(false);
        const auto& items = propListView ? propListView->getItems() : std::vector<Widget*>{};
        float width = items.empty() ? 0 : items.front()->getContentSize().width;
        // Moves the bar left just far enough to show its items: seven items of width 68 give 480 -
        // 476 = 4, three give 276.
        target = 480 - float(items.size()) * width;
    } else if (button->getTag() == kHideButtonTag) {
        if (show) show->setEnabled(true);
        button->setEnabled(false);
        // The full width of 480 puts the panel past the right edge.
        target = 480;
    } else {
        return;
    }
    // The time follows the distance, so the bar moves at 600 units a second: from 4 to 480 takes
    // about 0.79 seconds.
    float time = std::fabs(target - propView->getPositionX()) / 600.0f;
    propView->stopAllActions();
    propView->runAction(MoveTo::create(time, Vec2(target, propView->getPositionY())));
}

void GameLayer::hidePropList()
{
    if (!propView) return;
    auto* hide = dynamic_cast<Widget*>(propView->getChildByTag(kHideButtonTag));
    // Acts as a press on the hide button, click sound included. The button is enabled only after
    // the show button was used, so a second call does nothing.
    if (hide && hide->isEnabled()) showHidePropList(hide, int(TouchEventType::ENDED));
}
