// The lottery: the rules, and the board's reel, lever and prize on the public dialog.
#include "meta/lottery_board.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/bw_public_layer.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace lottery {

// A count of zero or less is free. After that the price grows by 50 a pull until the cap: 3 pulls
// give 150, while 7 would give 350 but cost 200.
int pullCost(int pullsToday) { return pullsToday <= 0 ? 0 : std::min(50 * pullsToday, 200); }

int pullTable(int pullsToday) { return std::clamp(pullsToday, 0, kTableCount - 1); }

// Adds up the percentages of one table until the running sum passes r. The tables lie end to end
// in the configuration, so entry i of table 2 is number 34 + i. With percentages 5, 10, ... a roll
// of 4 gives prize 0 and a roll of 5 gives prize 1; an entry of 0 is never drawn.
int drawPrize(int r, int table, int previous) {
    GameConfig* c = GameConfig::getInst();
    if (!c) return previous;
    int sum = 0;
    for (int i = 0; i < kPrizeCount; ++i) {
        const int p = c->getChoujianggailv(kPrizeCount * table + i);
        if (r < sum + p) return i;
        sum += p;
    }
    return previous;
}

// Price and prize go to the wallet as one net amount: a pull of 100 that wins 19 changes the gold
// by -81. The callback refers to the prize without copying it, so it has to run before this
// function returns.
bool storePull(int cost, const Prize& prize) {
    GameConfig* c = GameConfig::getInst();
    return Resource::getInstance()->exchangeGold(prize.gold - std::max(0, cost), [c, &prize] {
        if (!c) return;
        c->useChoujiangTime();
        for (int p : prize.props)
            if (PropData* prop = c->getPropByIndex(p)) c->updatePropData(p, prop->count + 1);
    });
}

Prize prizeFor(int index) {
    // The first eight prizes are gold alone: index 0 pays 9, index 3 pays 39, index 7 pays 79.
    if (index >= 0 && index <= 7) return {10 * index + 9, {}};
    switch (index) {
    case 8: return {0, {0}};
    case 9: return {0, {1}};
    case 10: return {0, {3}};
    case 11: return {0, {2}};
    case 12: return {0, {5}};
    case 13: return {0, {6}};
    case 14: return {99, {0}};
    case 15: return {99, {1, 3}};
    case 16: return {99, {0, 1, 5}};
    default: return {};
    }
}

std::string prizeWords(const Prize& prize) {
    const int props = static_cast<int>(prize.props.size());
    const std::string gold = std::to_string(prize.gold) + " gold";
    // With no props this reads "0 props", but the branches below use it only when there is at
    // least one.
    const std::string things = props == 1 ? "a prop" : std::to_string(props) + " props";
    if (prize.gold > 0 && props > 0) return "You won " + gold + " and " + things + "!";
    if (prize.gold > 0) return "You won " + gold + "!";
    if (props > 0) return "You won " + things + "!";
    return "";
}

// The places are 80 apart and centred on 240. The default also covers a count of 0, so the list is
// never empty, and showChoujiangReward relies on that when it indexes it.
std::vector<float> flightXs(int pictures) {
    switch (pictures) {
    case 2: return {200, 280};
    case 3: return {160, 240, 320};
    case 4: return {120, 200, 280, 360};
    default: return {240};
    }
}

} // namespace lottery

namespace {
// The lever's resting place, shared by every lottery board.
Vec2 g_leverRest;
} // namespace

void bwPublicLayer::setupChoujiangBoard() {
    Widget* lever = ui::findWidgetByPath(choujiangBoard, "board/spinBtn");
    if (lever) {
        lever->setTouchEnabled(true);
        lever->setTouchCallback([this](Widget* s, TouchEventType t) { choujiangCallBack(s, t); });
    }
    loadChoujiangItems();
    resetChoujiangJiemian();
    wire(childNamed(choujiangBoard, "shuoming"), &bwPublicLayer::choujiangshuomingCallBack);
}

void bwPublicLayer::choujiangshuomingCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || !sender) return;
    clickSound();
    if (auto* m = bwMainControl::getInst())
        m->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_CHOUJIANGSHUOMING, 15, this, 0);
}

// The old cells are dropped before the layout is checked, so a layout without a reel leaves the
// list empty; scrollChoujiangItems then reports a stop at once.
void bwPublicLayer::loadChoujiangItems() {
    reelCells.clear();
    Widget* item = childNamed(choujiangBoard, "item");
    auto* window = dynamic_cast<ui::Layout*>(childNamed(choujiangBoard, "itemlayer"));
    if (!item || !window) {
        log("bwPublicLayer: the lottery reel is missing from the layout");
        return;
    }
    // Holds the model alive after it leaves its parent, because every cell below is cloned from
    // it.
    RefPtr<Widget> model(item);
    item->removeFromParent();
    window->setClippingEnabled(true);
    const Size size = window->getContentSize();
    reelHeight = size.height;
    const Vec2 centre(size.width / 2, size.height / 2);
    GameConfig* c = GameConfig::getInst();
    for (int i = 0; i < lottery::kPrizeCount; ++i) {
        Widget* cell = model->clone();
        cell->setVisible(true);
        const std::string icon = c ? c->getchoujiangItemsIcon(i) : "";
        if (!icon.empty()) {
            auto* picture = ui::ImageView::create(icon);
            const Size cs = cell->getContentSize();
            picture->setPosition(cs.width / 2, cs.height / 2);
            cell->addChild(picture);
        }
        // Stacks the cells upwards from the middle: with cells 100 high, cell 0 starts in the
        // centre and cell 3 starts 300 above it. Clipping hides those outside the window.
        cell->setPosition(centre + Vec2(0, i * cell->getContentSize().height));
        window->addChild(cell, 0, i);
        // A cell's place in this list equals its prize index, which is how scrollChoujiangItems
        // finds the drawn cell.
        reelCells.push_back(cell);
    }
}

// Fixes the table and the price of the next pull from today's count. Both are set before the panel
// is looked up, so they hold even when the layout has no panel. Without a configuration the pull
// counts as the first of the day.
void bwPublicLayer::resetChoujiangJiemian() {
    GameConfig* c = GameConfig::getInst();
    const int n = c ? c->getChoujiangTime() : 0;
    choujiangTable = lottery::pullTable(n);
    choujiangCost = lottery::pullCost(n);
    Widget* panel = childNamed(choujiangBoard, "board");
    if (!panel) return;
    Widget* price = childNamed(panel, "price");
    Widget* gold = childNamed(panel, "gold");
    Widget* free = childNamed(panel, "free");
    const bool isFree = choujiangCost == 0;
    if (price) price->setVisible(!isFree);
    if (gold) gold->setVisible(!isFree);
    if (free) free->setVisible(isFree);
    if (auto* t = dynamic_cast<ui::Text*>(price); t && !isFree) t->setString(std::to_string(choujiangCost));
}

// Takes touches only while showState is 2. An accepted pull sets it to 5, so the lever stays dead
// until the state returns to 2.
void bwPublicLayer::choujiangCallBack(Widget* sender, TouchEventType type) {
    if (showState != 2 || !sender) return;
    switch (type) {
    case TouchEventType::BEGAN:
        g_leverRest = sender->getPosition();
        return;
    case TouchEventType::MOVED: {
        Vec2 d = sender->getTouchMovePosition() - sender->getTouchBeganPosition();
        d.x = 0;
        // Only a downward drag moves the lever: -85 is held at -60, and +30 becomes 0.
        d.y = std::clamp(d.y, -lottery::kLeverTravel, 0.0f);
        sender->setPosition(g_leverRest + d);
        return;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        break;
    }
    // A cancelled touch counts as a release too, and the distance pulled is not checked.
    sender->setPosition(g_leverRest);
    qdGameSound::getInst()->playEffect("res/music/push.mp3");
    const int cost = choujiangCost;
    Resource* wallet = Resource::getInstance();
    // The wallet is asked before anything is drawn. When the gold is short, the shop opens and
    // this dialog closes without a draw or a counted pull.
    if (cost > 0 && !wallet->canPay(cost)) {
        if (auto* m = bwMainControl::getInst()) m->addShopLayer(sender->getWorldPosition(), 2);
        playRemoveAnim();
        return;
    }
    if (auto* said = dynamic_cast<ui::Text*>(childNamed(choujiangBoard, "prizeText"))) said->setString("");
    // Stored whole at the pull; the gold counter shows the price and the prize when the reel stops.
    setChoujiangJieguo();
    showState = 5;
    // The reel's speed is worked out from tick, so each spin has to start from 0.
    tick = 0;
}

void bwPublicLayer::setChoujiangJieguo() {
    // lrand48 is never negative, so the roll lies in 0..99 as drawPrize expects.
    const int r = static_cast<int>(lrand48() % 100);
    choujiangResult = lottery::drawPrize(r, choujiangTable, choujiangResult);
    // The pull, its price and its prize are stored at once, whole or not at all; the reel only
    // shows the drawn prize. The next pull's price and the hint wait until the reel has stopped.
    lottery::storePull(choujiangCost, lottery::prizeFor(choujiangResult));
    showChoujiangPrice(false);
}

void bwPublicLayer::showChoujiangPrice(bool shown) {
    Widget* panel = childNamed(choujiangBoard, "board");
    if (Widget* hint = childNamed(choujiangBoard, "spinHint")) hint->setVisible(shown);
    if (shown) {
        // storePull has raised the day's count by now, so this yields the price and table of the
        // pull after it.
        resetChoujiangJiemian();  // the price, the gold mark or the free word, as the next pull has them
        return;
    }
    for (const char* name : {"price", "gold", "free"})
        if (Widget* w = panel ? childNamed(panel, name) : nullptr) w->setVisible(false);
}

// Moves the reel by one frame and returns true once the drawn cell rests in the middle. The speed
// starts at -2000 and eases by 500 a second; only after 3 seconds, when it creeps, may the reel
// stop.
bool bwPublicLayer::scrollChoujiangItems(float dt) {
    tick += dt;
    float v = 500 * tick - 2000;
    const bool creeping = v > -500;
    // Holds a steady crawl. Otherwise the speed would reach 0 at 4 seconds and then turn upwards,
    // perhaps before the drawn cell arrived.
    if (creeping) v = -499;
    float dy = v * dt;
    bool stopped = false;
    const float middle = reelHeight / 2;
    if (reelCells.empty()) return true;  // no reel to turn: the prize is still paid
    if (creeping && choujiangResult >= 0 && choujiangResult < static_cast<int>(reelCells.size())) {
        const float y = reelCells[static_cast<size_t>(choujiangResult)]->getPositionY();
        // Stops when the drawn cell reaches or crosses the middle from above, whatever the frame time.
        if (y > middle && y + dy <= middle) {
            // Shortens the step for the whole reel, so the spacing is kept. With the middle at
            // 100, a cell at 105 and a step of -10, all cells move by -5.
            dy = middle - y;
            stopped = true;
        }
    }
    for (Widget* cell : reelCells) {
        Vec2 p = cell->getPosition() + Vec2(0, dy);
        // A cell that has sunk below the window goes back on top by the height of the full stack,
        // which keeps the order and spacing: with cells 100 high, -105 becomes 1595.
        if (p.y < -middle) p.y += lottery::kPrizeCount * cell->getContentSize().height;
        cell->setPosition(p);
    }
    return stopped;
}

// Only shows the prize; setChoujiangJieguo has already stored it. prizeFor depends on the index
// alone, so it gives the same prize again here.
void bwPublicLayer::showChoujiangReward() {
    qdGameSound::getInst()->playEffect("res/music/choujiangwin.mp3");
    GameConfig* c = GameConfig::getInst();
    const lottery::Prize prize = lottery::prizeFor(choujiangResult);
    // Gold counts as one picture whatever its amount. Prize 15 makes three: gold at 160, props at
    // 240 and 320.
    const int pictures = (prize.gold > 0 ? 1 : 0) + static_cast<int>(prize.props.size());
    const std::vector<float> xs = lottery::flightXs(pictures);
    const float y = viewHeight * 0.618f;
    size_t slot = 0;
    if (auto* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(true);
    if (prize.gold > 0) {
        ProductData* pile = c ? c->getProductByIndex(1) : nullptr;
        showFlyPropIcon(pile ? pile->icon : "", prize.gold, Vec2(xs[slot++], y));
    }
    for (int p : prize.props) {
        PropData* prop = c ? c->getPropByIndex(p) : nullptr;
        // The index is held to the last place, so a prize with more pictures than places would
        // land the rest there.
        showFlyPropIcon(prop ? prop->icon : "", 1, Vec2(xs[std::min(slot++, xs.size() - 1)], y));
    }
    playRewardBurst(Vec2(240, y));
    showChoujiangPrice(true);
    if (auto* said = dynamic_cast<ui::Text*>(childNamed(choujiangBoard, "prizeText")))
        said->setString(lottery::prizeWords(prize));
}
