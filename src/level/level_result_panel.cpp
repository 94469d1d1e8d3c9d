/*
 * Builds the whole panel in one pass inside create: a fixed 480 by 800 layout filled with named
 * children at set positions. The result only picks pictures, the title's name and the button row,
 * and nothing here redraws the panel if its fields change later. The buttons hand control back to
 * the level layer through the raw pointer they capture, so the layer must outlive the panel.
 */
#include "level/level_result_panel.h"

#include "board/board_art.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_bmfont.h"
#include "level/game_layer.h"

#include <cstdio>

using namespace engine;
using namespace engine::ui;

LevelResultPanel* LevelResultPanel::create(GameLayer* layer, bool won, int level, int score, int stars)
{
    auto* p = new LevelResultPanel();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    // The caller gets an autoreleased panel and must add it to a parent or retain it to keep it.
    p->autorelease();
    p->won = won;
    p->level = level;
    p->score = score;
    p->stars = stars;
    p->setName("finishLayer");
    p->setContentSize(Size(480, 800));
    p->setTouchEnabled(true);  // the board below takes no touch while the panel is up

    ImageView* bg = ImageView::create(ensureFrame("panel_big.png", 320));
    bg->setName("finishbg");
    bg->setPosition(Vec2(240, 430));
    p->addChild(bg);
    ImageView* title = ImageView::create(ensureFrame(won ? "success_pic.png" : "fail_pic.png", 160));
    title->setName(won ? "wintitle" : "losetitle");
    title->setPosition(Vec2(240, 560));
    p->addChild(title);
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "star%d", i);
        // With 2 stars, star0 and star1 are lit and star2 is off; zero or less lights none.
        ImageView* star = ImageView::create(ensureFrame(i < stars ? "star_on.png" : "star_off.png", 48));
        star->setName(name);
        star->setPosition(Vec2(170 + 70 * i, 480));
        p->addChild(star);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", score);
    TextBMFont* scoreText = TextBMFont::create(text, "res/number.fnt");
    scoreText->setName("scoretext");
    scoreText->setPosition(Vec2(240, 420));
    p->addChild(scoreText);
    std::snprintf(text, sizeof text, "%d", level + 1);
    TextBMFont* levelText = TextBMFont::create(text, "res/number.fnt");
    levelText->setName("leveltext");
    levelText->setPosition(Vec2(240, 620));
    p->addChild(levelText);

    Button* retry = Button::create(ensureFrame("btn_restart.png", 64));
    retry->setName("retryBtn");
    // Alone, the button is centred at 240; after a win it moves to 180, mirroring the next button
    // at 300.
    retry->setPosition(Vec2(won ? 180 : 240, 330));
    retry->setTouchCallback([layer](Widget*, TouchEventType type) {
        if (type == TouchEventType::ENDED) layer->restart();
    });
    p->addChild(retry);
    if (won) {
        Button* next = Button::create(ensureFrame("btn_play.png", 64));
        next->setName("nextBtn");
        next->setPosition(Vec2(300, 330));
        next->setTouchCallback([layer](Widget*, TouchEventType type) {
            if (type == TouchEventType::ENDED) layer->nextGame();
        });
        p->addChild(next);
    }
    return p;
}
