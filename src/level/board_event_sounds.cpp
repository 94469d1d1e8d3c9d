// The sounds of what the board's rules do: a filler filling its cells and a row painter
// recolouring its row.
#include "app/qd_game_sound.h"
#include "level/game_layer.h"

void GameLayer::onBoardEvent(BoardEvent event, int)
{
    switch (event) {
    case BoardEvent::FillerFilled: qdGameSound::getInst()->playEffect("res/music/addball.mp3"); break;
    case BoardEvent::RowPainted: qdGameSound::getInst()->playEffect("res/music/linecolour.mp3"); break;
    }
}
