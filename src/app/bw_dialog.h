#pragma once
// The dialog protocol every dialog follows: created ready (showState 1), shown by display() (2),
// taken off by playRemoveAnim() (0) with its own closing animation, and reporting removeAnimEnd().
#include "engine/event.h"
#include "engine/math.h"
#include "engine/scene.h"

#include <string>

// How a dialog opens and closes.
enum class DialogStyle {
    Board,        // the board pops in; closing shrinks the board back to the start position, then removes
    BoardShrink,  // the board pops in; closing shrinks the whole layer towards the start position
    Slide,        // the layer drops in from above and slides back up
    Rate,         // the board scales to 1 with no overshoot; closes like Board
    DayReward,    // pops in without checking the state; closing shrinks the layer
    Flower,       // shown at once at (240, 400); closing removes it at once
};

class bwDialog : public engine::Layer {
public:
    // Builds the layer: showState 1, viewHeight from the screen fit, the layer placed and scaled.
    bool init() override;
    // Shows the dialog in its style (only when showState is 1, except the daily reward).
    virtual void display();
    // Starts the closing animation (only when showState is 2); the layer removes itself at its end.
    virtual void playRemoveAnim();
    // Logs "<class>::removeAnimEnd".
    virtual void removeAnimEnd();
    // Whether the dialog takes touches and keys now: open (showState 2) and done opening. A dialog
    // that is opening, leaving or in a waiting state of its own (the lottery reel) takes nothing.
    virtual bool isLive() const { return showState == 2 && !opening; }
    // Whether the opening animation still runs.
    bool isOpening() const { return opening; }
    // The class name, used by dumps and by the removeAnimEnd line.
    std::string getDescription() const override { return dialogName(); }
    virtual std::string dialogName() const { return "bwDialog"; }

    // Where the board flies back to when the dialog closes.
    void setStartPosition(const engine::Vec2& p) { startPosition = p; }
    const engine::Vec2& getStartPosition() const { return startPosition; }

    int showState = 0;        // 1 created, 2 open, 0 leaving
    float viewHeight = 800;   // logical screen height
    engine::Vec2 startPosition;

protected:
    // The widget that pops in and out (null while a dialog has no layout).
    engine::Node* board = nullptr;
    DialogStyle style = DialogStyle::Board;
    // Called when display() has opened the dialog (pre-level, public and account dialogs start updates).
    virtual void onDisplayed() {}
    // Marks the dialog as opening for the given seconds (its opening animation), on a timer of its own
    // that no action of the dialog's stops.
    void markOpening(float seconds);
    // Takes the dialog out of play at once while it goes away in its own way (a claimed reward that
    // removes the dialog later): showState 0, so it takes no more input.
    void markLeaving() { showState = 0; }
    // Sends released keys (the back key) to onKeyReleased while the dialog is on the scene.
    void listenForKeys();
    // Dims the whole window behind the dialog, wherever the dialog itself sits.
    void addVeil(uint8_t opacity);
    // A node at the screen-centre offset holding a plain layer for the layout; sets both, returns the layer.
    engine::Node* addCentredHolder(engine::Node*& container);
    // A released key; dialogs that answer the back key override it.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event) {}

private:
    engine::Vec2 slideHome;
    bool opening = false;
};

// Declares create() and the dialog name for a dialog class.
#define BW_DIALOG_CLASS(Name)                                                                       \
public:                                                                                             \
    static Name* create() { return engine::createAutoreleased<Name>(); }                            \
    std::string dialogName() const override { return #Name; }
