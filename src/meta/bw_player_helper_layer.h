#pragma once
// The player account dialog: sign in with a name and a phone number, or replace the phone number
// the player service holds. It collects the input, checks it, hands it to the service and, for the
// sign-in, waits for the answer. No screen of the game opens it.
#include "app/bw_dialog.h"
#include "engine/event.h"
#include "meta/player_ui_type.h"

#include <string>

namespace engine::ui {
class Widget;
class TextField;
enum class TouchEventType;
} // namespace engine::ui

class bwPlayerHelperLayer : public bwDialog {
    BW_DIALOG_CLASS(bwPlayerHelperLayer)
public:
    // showState while a sign-in waits for the service's answer.
    static constexpr int kWaiting = 3;

    // Builds the layer, scales it to a short screen, listens to the keys, loads the layout.
    bool init() override;
    // Selects the form and builds its text fields.
    virtual void setPlayerUIType(PLAYER_UI t);
    // Moves the board to the start position.
    void placeBoardAt(const engine::Vec2& p);
    // The close button.
    virtual void closeCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The confirm button: checks the fields and starts the sign-in or the phone change.
    virtual void buyCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The back key closes the dialog unless it is already leaving.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // Watches a waiting sign-in.
    void update(float dt) override;
    // Shows or hides the waiting spinner in place of the confirm button.
    void showLoadingPic(bool show);
    // The service answered that it is not there: says so in place of the confirm button, then
    // closes the dialog after two seconds.
    void showNotAvailable();
    // Typed text: cut to the field's length (and, in a phone field, to phone characters).
    void editBoxTextChanged(engine::ui::TextField* field, const std::string& text);
    // The other field events need nothing.
    void editBoxEditingDidBegin(engine::ui::TextField*) {}
    void editBoxEditingDidEnd(engine::ui::TextField*) {}
    void editBoxReturn(engine::ui::TextField*) {}

    PLAYER_UI type = PLAYER_UI_DENGLU;            // the form shown
    engine::ui::TextField* nameField = nullptr;   // the sign-in name (null when not built)
    engine::ui::TextField* phoneField = nullptr;  // the sign-in phone or the new phone
    engine::ui::Widget* spinner = nullptr;        // the waiting sign, made on first use
    engine::ui::Widget* notice = nullptr;         // the "not available" line, once shown

    // What the dialog says when there is no player-account service.
    static constexpr const char* kNotAvailableText = "Accounts are not available\non this computer";

protected:
    // Starts the per-frame update once the dialog is open.
    void onDisplayed() override;

private:
    // Builds a text field where a marker stands; null when the marker is missing.
    engine::ui::TextField* buildField(engine::ui::Widget* form, const char* marker, int placeholderIndex, bool phone);
    engine::ui::Widget* root = nullptr;  // the loaded layout
};
