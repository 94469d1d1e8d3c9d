#pragma once
// What the board's rules tell the screen while they act. The rules change cells; how that looks and
// sounds is the level's business, so they report it here and the level layer shows it.

// Something a rule did on the board that the player sees or hears.
enum class BoardEvent {
    FillerFilled,  // a filler beside the landing shot filled the cells around it with the shot's colour
    RowPainted,    // a row painter beside the landing shot recoloured its row
};

class BoardEvents {
public:
    // `key` is the cell the event happened at.
    virtual void onBoardEvent(BoardEvent event, int key) = 0;

protected:
    ~BoardEvents() = default;
};
