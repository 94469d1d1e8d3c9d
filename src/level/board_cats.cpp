// The trapped little cats on the board: placing them at set-up, freeing them when their bubble
// bursts or drops (a copy flies to the counter, the cat falls to the ground), moving them with their
// bubbles, and bursting the whole board once the last one is free.
#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/log.h"
#include "engine/ui/widget.h"
#include "level/game_layer.h"
#include "level/little_cat.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {
// Deletes every cat of a list, taking its animation off the layer first.
void dropAll(std::vector<LittleCat*>& list)
{
    for (LittleCat* cat : list) {
        cat->removeCat();
        cat->release();
    }
    list.clear();
}
} // namespace

void GameLayer::clearLittleCats()
{
    dropAll(cats);
    boardModel.clearCats();
    dropAll(freedCats);
}

LittleCat* GameLayer::getNeedMoveCat(int key) const
{
    for (LittleCat* cat : cats)
        if (cat->key == key) return cat;
    return nullptr;
}

bool GameLayer::ChangCatMapKey(int from, int to)
{
    LittleCat* cat = getNeedMoveCat(from);
    if (!cat) return false;
    boardModel.moveCat(from, to);
    cat->key = to;
    return true;
}

void GameLayer::removeKeyFromCat(std::vector<int>& list)
{
    for (LittleCat* cat : cats) {
        auto it = std::find(list.begin(), list.end(), cat->key);
        if (it != list.end()) list.erase(it);
    }
}

void GameLayer::loadAllLittleCat()
{
    dropAll(cats);
    boardModel.clearCats();
    if (catsToSave < 1) return;
    int lines = levelData ? levelData->totalLineNum : 0;
    lines = std::min(lines, boardRows);
    // Plain bubbles of the level's rows that can take a cat. A level that asks for more cats than
    // it has plain bubbles places what fits and asks for that many.
    int eligible = 0;
    for (int k = 0; k < lines * boardCols && k < int(board.size()); ++k)
        if (checkState(cellKind(k), 0, FILTER_PLAIN_COLOR)) ++eligible;
    if (eligible < catsToSave) {
        log("little cats: the level asks for %d cats but has %d plain bubbles for them", catsToSave, eligible);
        catsToSave = eligible;
        setLabel(needSaveNum, catsToSave);
        if (catsToSave < 1) return;
    }
    int step = lines / catsToSave;
    int row = 0, placed = 0;
    while (placed < catsToSave) {
        std::vector<int> candidates;
        for (int c = 0; c < boardCols; ++c) {
            int key = row * boardCols + c;
            if (key >= int(board.size())) break;
            if (checkState(cellKind(key), 0, FILTER_PLAIN_COLOR) && !getNeedMoveCat(key))
                candidates.push_back(key);
        }
        if (candidates.empty()) {
            row += 1;
        } else {
            int key = candidates[size_t(lrand48() % long(candidates.size()))];
            auto* cat = new LittleCat();
            if (Node* picture = cat->initCat(CAT_TRAPPED, key, board[size_t(key)]->pos)) addChild(picture, -4);
            cats.push_back(cat);
            boardModel.addCat(key);
            placed += 1;
            row += step;
        }
        if (row >= lines) row = 0;
    }
}

void GameLayer::removeCatByMapKey(int key, float delay)
{
    // The copy flies to the cats counter (its cat picture when the display has one).
    Vec2 counter(125, screenHeight - 15);
    if (catNumberUi) {
        ui::Widget* icon = ui::findWidget(catNumberUi, "catIcon");
        counter = convertToNodeSpace(icon ? icon->getWorldPosition() : catNumberUi->getWorldPosition());
    }
    boardModel.freeCats(key);
    for (size_t i = 0; i < cats.size();) {
        LittleCat* cat = cats[i];
        if (cat->key != key) {
            ++i;
            continue;
        }
        if (Armature* copy = Armature::create("littlecat")) {
            copy->getAnimation()->play("catboy_ing");
            copy->setPosition(cat->pos);
            copy->setScale(1.0f);
            copy->setVisible(false);
            addChild(copy, 50);
            copy->runAction(Sequence::create(
                {DelayTime::create(delay), Show::create(), ScaleTo::create(0.15f, 1.15f), ScaleTo::create(0.15f, 1.0f),
                 DelayTime::create(0.5f),
                 Spawn::create({MoveTo::create(0.5f, counter), ScaleTo::create(0.5f, 0.5f)}),
                 CallFunc::create([this, counter] { playCircleAction(counter, 0); }), RemoveSelf::create()}));
        }
        cat->playDownAction(delay, Vec2(cat->pos.x, 100));
        cats.erase(cats.begin() + long(i));
        freedCats.push_back(cat);
        catsSaved += 1;
        setLabel(saveCatNum, catsSaved);
    }
}

void GameLayer::updateLittleCats(float dt)
{
    for (LittleCat* cat : cats) {
        if (cat->key < 0 || cat->key >= int(board.size()) || cellKind(cat->key) <= 0) continue;
        cat->pos = board[size_t(cat->key)]->pos;
        cat->update(dt);
    }
    // The last cat is free: once the shot has resolved, every bubble left bursts and the bonus follows.
    // Only a level that had cats to free ends this way.
    if (!cats.empty() || catsToSave < 1 || shotInFlight || phase != PHASE_PLAYING) return;
    GameConfig* config = GameConfig::getInst();
    int mode = config ? config->gameMode : MODE_LEVEL;
    if (mode != MODE_LEVEL && mode != MODE_REWARD_LEVEL) return;
    phase = PHASE_CLEARING;
    getAllBublle(eraseList);
    eraseInterval = 0.08f;
    bonusCountdown = 0.08f * float(eraseList.size()) + 1.0f;
    doEraseBubble(1.0f, 0);
}

void GameLayer::updateSaveCats(float dt)
{
    for (LittleCat* cat : freedCats) cat->update(dt);
}
