// Building the level map.
#include "menus/bw_select_layer.h"

#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text.h"
#include "menus/menu_helpers.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using engine::ui::Widget;

namespace {
constexpr const char* kMarkerFile = "res/anim/NewAnimation.ExportJson";
} // namespace

// The order of the later steps matters: buildLevelButtons() fills levelButtons and sets
// reachedLevel, which centring, marker and fog then read. A missing layout or "page0" still
// returns true and leaves page null, so methods that run later, such as update() and
// setTutorialText(), test page first.
bool bwSelectLayer::init() {
    if (!bwScreenLayer::init()) return false;
    setTag(TAG_LEVEL_MAP);
    viewHeight = menus::screenViewHeight(this);
    scheduleUpdate();
    dragging = busy = false;
    giftOnEnter = true;
    menus::onKeyReleased(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });

    root = ui::LayoutReader::load("res/ui/levelMapLayer.ExportJson");
    if (!root) {
        log("bwSelectLayer: no level map layout, the map stays empty");
        return true;
    }
    addChild(root);
    page = ui::findWidget(root, "page0");
    top = ui::findWidget(root, "top");
    if (!page) {
        log("bwSelectLayer: the layout has no page0");
        return true;
    }
    layBackgrounds();

    // The button moves from the layout to this layer at order 100, above the map. It passes 0
    // instead of the back key's code, so back() sends no back-key counter for a tap.
    if (Widget* backBtn = ui::findWidget(root, "backBtn")) {
        menus::reparentKeepingPlace(backBtn, this, 100);
        menus::onTouchEnd(backBtn, [this](Widget*) { back(0); });
    }

    mapStart = page->getPosition();
    Size win = Director::getInstance()->getWinSize();
    Size pageSize = page->getContentSize();
    // The page's position runs from 0 down to this negative limit. A page 10400 high in a window
    // 800 high gives -9600, where the page's top edge meets the window's top.
    scrollMin = Size(win.width - pageSize.width, win.height - pageSize.height);
    page->setTouchEnabled(true);
    page->setTouchCallback([this](Widget* s, ui::TouchEventType t) { mapTouch(s, t); });

    buildLevelButtons();
    buildPanel();
    centreOnReachedLevel();
    placeMarker();
    placeFog();
    // The tutorial and the starter gift do not share one entry: a shown step turns the offer off
    // before onEnter() checks it.
    if (setTutorialText()) giftOnEnter = false;
    return true;
}

// Stacks the pictures upwards from the page's bottom, repeating a cycle of five. Kinds 0 to 3 are
// sprite frames ditu_1 to ditu_4; kind 4 is loaded from its own file and drawn one order higher,
// over its neighbours.
void bwSelectLayer::layBackgrounds() {
    for (int i = 0; i < kBackgroundCount; ++i) {
        // Picture 7 has kind 2, so it uses ditu_3.png and stands at height 5600.
        int kind = i % 5;
        Sprite* bg = kind == 4 ? Sprite::create("res/ditu_5.png")
                               : Sprite::createWithSpriteFrameName(menus::numbered("ditu_%d.png", kind + 1));
        if (!bg) continue;  // a missing picture is logged by the loader; the map still works
        bg->setAnchorPoint(Vec2(0, 0));
        bg->setPosition(0, kBackgroundHeight * i);
        // Sampling is nearest-neighbour already, so the seams between pictures stay sharp.
        page->addChild(bg, kind == 4 ? 1 : 0);
    }
}

// An index outside the list gives null instead of reading past it, so callers test the result.
ui::Button* bwSelectLayer::levelButton(int i) const {
    if (i < 0 || i >= levelButtonCount()) return nullptr;
    return levelButtons[static_cast<size_t>(i)];
}

// Buttons are found by name, counting up from levelBtn0 until a name is missing, so a gap in the
// numbering ends the map there. levelBtn0 is also the template whose children are cloned onto the
// others, which is why its own children are never removed here.
void bwSelectLayer::buildLevelButtons() {
    GameConfig* config = GameConfig::getInst();
    auto* templ = ui::findWidgetAs<ui::Button>(page, "levelBtn0");
    if (!templ) return;
    Widget* templLabel = ui::findWidget(templ, "label");
    Vec2 templCentre(templ->getContentSize().width / 2, templ->getContentSize().height / 2);
    int starsEarned = 0;
    for (int i = 0;; ++i) {
        auto* btn = ui::findWidgetAs<ui::Button>(page, menus::numbered("levelBtn%d", i));
        if (!btn) break;
        levelButtons.push_back(btn);
        // Defaults for the query below: unlocked, no stars, and the one-based number as the label.
        int locked = 0, stars = 0, number = i + 1;
        config->getChooseDisplayInfo(i, locked, stars, number);
        Vec2 centre(btn->getContentSize().width / 2, btn->getContentSize().height / 2);
        // Copies of the template's children keep their place relative to the button's centre.
        auto copyOnto = [&](Widget* child) {
            Widget* copy = child->clone();
            // Buttons may differ in size, so the offset from the centre is kept, not the raw
            // position. A child at (50, 60) in a template centred on (60, 60) lands at (30, 40) on
            // a button centred on (40, 40).
            copy->setPosition(child->getPosition() - templCentre + centre);
            btn->addChild(copy, child->getLocalZOrder());
        };
        if (locked) {
            // The template keeps its own children (level 0 is locked only with a broken store).
            if (btn != templ) {
                btn->removeAllChildren();
                // A locked button keeps just the label, so it shows its number but no stars.
                if (templLabel) copyOnto(templLabel);
            }
            btn->setBright(false);
            std::string icon = config->getUnlockIconName(i + 1);
            if (!icon.empty()) {
                if (Sprite* s = Sprite::createWithSpriteFrameName(icon)) {
                    // The icon is a child of the page, not of the button, so it needs the button's
                    // map position plus an offset. It still scrolls with the map.
                    s->setPosition(btn->getPosition() + Vec2(35, -10));
                    // Brings large and small pictures to a similar size: one 120 high shrinks to
                    // 36, one 60 high to 48.
                    s->setScale(s->getContentSize().height > 100 ? 0.3f : 0.8f);
                    page->addChild(s, 4);
                }
            }
        } else {
            // Overwritten by each unlocked level in turn, so after the loop it holds the highest
            // unlocked index.
            reachedLevel = i;
            if (i > 0) {
                btn->removeAllChildren();
                for (Node* child : templ->getChildren())
                    if (auto* w = dynamic_cast<Widget*>(child)) copyOnto(w);
            }
            // With 2 stars, star0 and star1 show and star2 is hidden.
            for (int s = 0; s < 3; ++s)
                if (Widget* star = ui::findWidget(btn, menus::numbered("star%d", s))) star->setVisible(s < stars);
            starsEarned += stars;
        }
        // Must follow the cloning: the copied label carries the template's text until it is set
        // here.
        if (auto* label = ui::findWidgetAs<ui::Text>(btn, "label")) label->setString(std::to_string(number));
        btn->setTag(i);
        // The index is captured by value, so each button keeps its own level after the loop moves
        // on.
        btn->setTouchCallback([this, i](Widget* s, ui::TouchEventType t) { levelTouch(i, s, t); });
    }
    if (top) {
        if (auto* total = ui::findWidgetAs<ui::Text>(top, "total_stars"))
            total->setString(std::to_string(3 * levelButtonCount()));
        if (auto* have = ui::findWidgetAs<ui::Text>(top, "have_stars")) have->setString(std::to_string(starsEarned));
    }
}

Vec2 bwSelectLayer::clampToMap(Vec2 p) const {
    // A page smaller than the window makes scrollMin positive. Taking the minimum with 0 keeps the
    // lower bound at or below the upper one, as std::clamp requires, and pins such a page at 0.
    // With a limit of -9600, a y of 50 becomes 0 and -10000 becomes -9600.
    return Vec2(std::clamp(p.x, std::min(scrollMin.width, 0.0f), 0.0f),
                std::clamp(p.y, std::min(scrollMin.height, 0.0f), 0.0f));
}

void bwSelectLayer::centreOnReachedLevel() {
    ui::Button* btn = levelButton(reachedLevel);
    if (!btn) return;
    Vec2 at = btn->getPosition();
    // Moves the page the opposite way to bring the button to the middle of the view. For a button
    // at (100, 2000) and a view 800 high this asks for (140, -1600); the clamp then turns x into
    // 0.
    page->setPosition(clampToMap(Vec2(-(at.x - 240), -(at.y - viewHeight / 2))));
}

void bwSelectLayer::bobMarker() {
    if (!marker) return;
    // Without this, a second call would add another bob on top of the running one. Both moves
    // cancel out, so the marker does not drift.
    marker->stopAllActions();
    marker->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.3f, Vec2(0, 10)), MoveBy::create(0.3f, Vec2(0, -10))})));
}

void bwSelectLayer::placeMarker() {
    ui::Button* btn = levelButton(reachedLevel);
    marker = ui::findWidget(page, "arcView");
    if (marker && btn) {
        marker->setLocalZOrder(100);
        marker->setPosition(btn->getPosition());
        bobMarker();
        // Tapping the marker is tapping the reached level.
        marker->setTouchEnabled(true);
        // reachedLevel is read at the time of the tap, unlike the level buttons' captured index.
        marker->setTouchCallback([this](Widget* s, ui::TouchEventType t) { levelTouch(reachedLevel, s, t); });
    }
    if (!btn) return;
    // The armature data has to be registered before Armature::create() can find it by name.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kMarkerFile);
    markerAnim = Armature::create("NewAnimation");
    if (markerAnim) {
        markerAnim->setPosition(btn->getContentSize().width / 2, btn->getContentSize().height / 2);
        // A child of the button, so this animation stays on its level when "arcView" walks away.
        btn->addChild(markerAnim, 10);
        markerAnim->getAnimation()->play("Animation1", -1, 1);
    }
}

void bwSelectLayer::placeFog() {
    // The fog begins 350 above the reached level. Its soft lower edge ("yunwudi") stands on that line and
    // thins out downwards to nothing there; the even veil ("yunwu") hangs from the top of the map down to
    // the top of the edge, so the two meet without a seam and nothing below the line is veiled.
    Widget* fog = ui::findWidget(page, "yunwu");
    Widget* fogEdge = ui::findWidget(page, "yunwudi");
    ui::Button* btn = levelButton(reachedLevel);
    float height = page->getContentSize().height;
    // The height left for fog. With a page 10400 high and the reached button at 2000, the line is
    // at 2350 and 8050 remain above it.
    float excess = height - (btn ? btn->getPositionY() : 0) - 350;
    if (excess > 0) {
        float edge = 0;
        if (fogEdge) {
            const float h = fogEdge->getContentSize().height;
            fogEdge->setPosition(0, height - excess);
            fogEdge->setVisible(true);
            fogEdge->setOpacity(128);
            // Squeezed when there is less room than its own height: 120 left for an edge 200 high
            // gives scale 0.6. The edge then takes the whole 120 and the veil is hidden.
            fogEdge->setScaleY(h > excess ? excess / h : 1);
            edge = std::min(h, excess);
        }
        if (fog) {
            const float h = fog->getContentSize().height;
            fog->setPosition(0, height);
            fog->setVisible(excess > edge);
            fog->setOpacity(128);
            // Stretches the veil over what the edge leaves free; the test avoids dividing by a
            // zero height.
            fog->setScaleY(h > 0 ? (excess - edge) / h : 1);
        }
    } else {
        // The reached level is within 350 of the map's top, so no fog fits above it.
        if (fog) fog->setVisible(false);
        if (fogEdge) fogEdge->setVisible(false);
    }
}

// Called from init() and again at the start of each drag. From index 0, the first call shows text
// 0 and stores 1, the second shows text 1 and stores 2, and the third removes the widget and
// returns false.
bool bwSelectLayer::setTutorialText() {
    if (!page) return false;
    Widget* tutorial = ui::findWidget(page, "tutorial");
    if (!tutorial) return false;
    GameConfig* config = GameConfig::getInst();
    int step = config->mapTutorialIndex;
    if (step > 1) {
        tutorial->removeFromParent();
        return false;
    }
    tutorial->setVisible(true);
    // Lets drags pass through the tutorial to the map, which is what moves it on.
    tutorial->setTouchEnabled(false);
    if (Widget* text = ui::findWidget(tutorial, "textpic")) {
        auto* pic = ui::ImageView::create(menus::numbered("tutorialtext%d.png", step));
        pic->setPosition(text->getPosition());
        // The new picture takes over the name, so the next step finds it and replaces it in turn.
        pic->setName("textpic");
        text->removeFromParent();
        tutorial->addChild(pic, 5);
    }
    // Advanced when the step is shown, not when it is dismissed.
    config->setMapTutorialIndex(step + 1);
    if (Widget* catimg = ui::findWidget(tutorial, "catimg")) {
        // Picks one of the indices 0 to 4. Without data or an armature, the layout's still picture
        // stays.
        const CatData* cat = config->getCatData(static_cast<int>(lrand48() % 5));
        if (cat) ArmatureDataManager::getInstance()->addArmatureFileInfo(cat->animFile);
        if (Armature* anim = cat ? Armature::create(cat->animName) : nullptr) {
            anim->setPosition(catimg->getPosition());
            // Nothing takes over this name, so the second step finds no "catimg" and keeps the cat
            // chosen for the first.
            catimg->removeFromParent();
            tutorial->addChild(anim, 10);
            anim->getAnimation()->play("wait", -1, 1);
        }
    }
    return true;
}
