/*
 * Drives the account dialog through showState: 2 accepts input, kWaiting means a sign-in is under
 * way, and 0 means the dialog is leaving. setPlayerUIType builds the fields of one form, and
 * editBoxTextChanged keeps typed text within the limits that buyCallback then checks. A sign-in is
 * started in buyCallback and finished in update, which polls the service each frame until the
 * request ends. A phone change does not wait: it closes the dialog at once, or shows the notice
 * when the service is already known to be unavailable.
 */
#include "meta/bw_player_helper_layer.h"

#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "meta/meta_outside.h"
#include "meta/player_input.h"

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

// Entry i of the "duihuantext" texts of res/gameconfig, empty when missing.
std::string placeholderText(int i) {
    GameConfig* c = GameConfig::getInst();
    // Each JSON type is tested before it is used, because Json::Value accepts a string key or an
    // index just on a fitting type. A damaged config gives an empty placeholder instead of an
    // error.
    if (!c || !c->document2.isObject()) return "";
    const Json::Value& texts = c->document2["duihuantext"];
    if (!texts.isArray() || static_cast<int>(texts.size()) <= i || !texts[i].isString()) return "";
    return texts[i].asString();
}
} // namespace

bool bwPlayerHelperLayer::init() {
    style = DialogStyle::Board;
    if (!bwDialog::init()) return false;
    // The layout is scaled down on views lower than 800 units: a height of 720 gives 0.9. Taller
    // views keep their size.
    if (viewHeight < 800) setScale(viewHeight / 800);
    board = nullptr;
    nameField = phoneField = nullptr;
    spinner = nullptr;
    notice = nullptr;

    listenForKeys();

    root = ui::LayoutReader::load("res/ui/playerHelpUI.ExportJson");
    if (!root) {
        log("bwPlayerHelperLayer: no layout, the dialog shows no form");
        // The dialog still counts as created, and the back key can close it because the listener
        // is already in place. Without a board no form is built.
        return true;
    }
    addChild(root);
    board = ui::findWidget(root, "m_board");
    if (Widget* close = ui::findWidget(board, "closebtn"))
        close->setTouchCallback([this](Widget* s, TouchEventType t) { closeCallback(s, t); });
    if (Widget* ok = ui::findWidget(board, "queding"))
        ok->setTouchCallback([this](Widget* s, TouchEventType t) { buyCallback(s, t); });
    return true;
}

void bwPlayerHelperLayer::placeBoardAt(const Vec2& p) {
    if (board) board->setPosition(p);
}

// Replaces a marker widget of the layout with an editable field at the same spot. The marker is
// used up by this, so a second call for it finds nothing and returns null, and each form should be
// built once per dialog.
ui::TextField* bwPlayerHelperLayer::buildField(Widget* form, const char* marker, int placeholderIndex, bool phone) {
    Widget* mark = ui::findWidget(form, marker);
    if (!mark || !mark->getParent()) return nullptr;
    // The position is read before the marker is removed, since the removal may free it.
    const Vec2 at = mark->getPosition();
    mark->removeFromParent();
    auto* field = ui::TextField::create(placeholderText(placeholderIndex));
    field->setFontSize(22);  // one line fits the field's 33 units
    field->setContentSize(Size(155, 33));
    field->setColor(Color3B::WHITE);
    field->setTag(10);
    field->setMaxLength(static_cast<int>(player_input::kMaxBytes));
    field->setAnchorPoint(Vec2(0, 0.5f));
    field->setPosition(at);
    // The `phone` flag sets just this name. Which filter applies to typed text is decided in
    // editBoxTextChanged by comparing with phoneField.
    field->setName(phone ? "phonefield" : "namefield");
    field->setEventCallback([this](ui::TextField* f, ui::TextFieldEventType e) {
        // Deletions are checked as well as insertions, so the rules hold after every edit of the
        // text.
        if (e == ui::TextFieldEventType::INSERT_TEXT || e == ui::TextFieldEventType::DELETE_BACKWARD)
            editBoxTextChanged(f, f->getString());
    });
    form->addChild(field, 2);
    return field;
}

// Both forms are hidden first, then the one that fits the type is shown. The phone-change form
// builds no name field, so nameField stays null there and buyCallback does not ask for it.
void bwPlayerHelperLayer::setPlayerUIType(PLAYER_UI t) {
    type = t;
    Widget* signIn = ui::findWidget(board, "denglu");
    Widget* change = ui::findWidget(board, "changename");
    if (signIn) signIn->setVisible(false);
    if (change) change->setVisible(false);
    if (t == PLAYER_UI_DENGLU && signIn) {
        signIn->setVisible(true);
        nameField = buildField(signIn, "name", 0, false);
        // The suggested name passes the same byte limit as a typed one, so a long suggestion does
        // not start outside what the field allows.
        if (nameField) nameField->setString(player_input::cutToBytes(metaPlayerRandomName(), player_input::kMaxBytes));
        phoneField = buildField(signIn, "phone", 1, true);
    } else if (t == PLAYER_UI_CHANGENAME && change) {
        change->setVisible(true);
        if (auto* old = dynamic_cast<ui::Text*>(ui::findWidget(change, "oldphone"))) old->setString(metaPlayerMyPhone());
        phoneField = buildField(change, "newphone", 1, true);
    }
}

void bwPlayerHelperLayer::editBoxTextChanged(ui::TextField* field, const std::string& text) {
    if (!field) return;
    // Phone characters are filtered before the cut, so characters that are dropped anyway do not
    // use up the byte limit.
    std::string kept = field == phoneField ? player_input::phoneCharacters(text) : text;
    kept = player_input::cutToBytes(kept, player_input::kMaxBytes);
    // The field is written just when something was removed, so text that already fits is left
    // alone.
    if (kept != field->getString()) field->setString(kept);
}

void bwPlayerHelperLayer::onDisplayed() { scheduleUpdate(); }

void bwPlayerHelperLayer::closeCallback(Widget*, TouchEventType t) {
    if (t != TouchEventType::ENDED) return;
    click();
    // Closing during a sign-in turns kWaiting into 2, which also stops update from watching for
    // the answer.
    if (showState != 0) showState = 2;  // a dialog already leaving does not start again
    playRemoveAnim();
}

void bwPlayerHelperLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    click();
    // This counts actions on the layer itself. The spinner and the notice run theirs on their own
    // nodes, so neither keeps the back key from closing the dialog.
    if (getNumberOfRunningActions() > 0) return;
    if (event) event->stopPropagation();
    if (showState != 0) showState = 2;
    playRemoveAnim();
}

void bwPlayerHelperLayer::buyCallback(Widget*, TouchEventType t) {
    if (t != TouchEventType::ENDED) return;
    click();
    // A tap counts just while the dialog is open and idle, so a second tap during a waiting
    // sign-in sends no second request.
    if (showState != 2) return;
    if (type == PLAYER_UI_DENGLU) {
        if (!nameField || !phoneField) return;
        const std::string name = nameField->getString();
        const std::string phone = phoneField->getString();
        // Both values must pass before anything is sent. After a refusal showState is still 2, so
        // the player can correct the text and confirm again.
        if (!player_input::isValidName(name) || !player_input::isValidPhone(phone)) {
            // The values themselves stay out of the log.
            log("bwPlayerHelperLayer: sign-in refused, name %s, phone %s",
                player_input::isValidName(name) ? "ok" : "not accepted",
                player_input::isValidPhone(phone) ? "ok" : "not accepted");
            return;
        }
        // From here update watches the request. Even an answer that comes at once is handled
        // there, in a later frame, and not inside this tap.
        showState = kWaiting;
        metaPlayerLogin(name, phone);
        showLoadingPic(true);
    } else if (type == PLAYER_UI_CHANGENAME) {
        if (!phoneField) return;
        const std::string phone = phoneField->getString();
        if (!player_input::isValidPhone(phone)) {
            log("bwPlayerHelperLayer: phone change refused, phone not accepted");
            return;
        }
        metaPlayerChangePhone(phone);
        // A service that is not there answers at once: the player is told before the dialog goes.
        if (!metaPlayerIsRequesting() && metaPlayerIsUnavailable()) showNotAvailable();
        else playRemoveAnim();
    }
}

void bwPlayerHelperLayer::update(float) {
    if (showState != kWaiting) return;
    if (metaPlayerIsRequesting()) return;
    // The spinner goes first, which brings the confirm button back. showNotAvailable hides that
    // button again, so the reverse order would leave it visible under the notice.
    showLoadingPic(false);
    showState = 2;
    // A sign-in that ended without success, with the service present, matches neither case: the
    // dialog stays open with its button back for another try.
    if (type == PLAYER_UI_DENGLU && metaPlayerIsUnavailable()) showNotAvailable();
    else if (type == PLAYER_UI_DENGLU && metaPlayerIsLogin()) playRemoveAnim();
}

void bwPlayerHelperLayer::showNotAvailable() {
    // One notice is enough, so further calls change nothing. With no board to write on, the dialog
    // closes straight away.
    if (notice || !board) {
        if (!board) playRemoveAnim();
        return;
    }
    log("bwPlayerHelperLayer: the player-account service is not available");
    Widget* ok = ui::findWidget(board, "queding");
    if (ok) {
        ok->setVisible(false);
        ok->setEnabled(false);
    }
    auto* text = ui::Text::create(kNotAvailableText, "res/fonts/ui_text.fnt", 26);
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setColor(Color3B(140, 17, 19));
    notice = text;
    // A hidden button keeps its position, so the notice can take its place. Without the button it
    // stands at the middle of the board's width, 60 units up.
    notice->setPosition(ok ? ok->getPosition() : Vec2(board->getContentSize().width / 2, 60));
    board->addChild(notice, 40);
    // The notice stays long enough to be read, then the dialog closes as after the close button.
    notice->runAction(Sequence::create({DelayTime::create(2.0f), CallFunc::create([this] {
                                            // The player may have closed the dialog during the two
                                            // seconds. State 0 is then left as it is, so a
                                            // departure under way is not restarted.
                                            if (showState != 0) showState = 2;
                                            playRemoveAnim();
                                        })}));
}

void bwPlayerHelperLayer::showLoadingPic(bool show) {
    Widget* ok = ui::findWidget(board, "queding");
    if (show) {
        // The spinner is built once and later just hidden, so repeated sign-ins reuse it.
        if (!spinner && board) {
            spinner = ui::ImageView::create("yuanhuan.png");
            spinner->setPosition((ok ? ok->getPosition() : Vec2()) + Vec2(0, 10));
            board->addChild(spinner, 40);
        }
        if (spinner) {
            spinner->setVisible(true);
            // The old rotation is stopped before a new one starts. Otherwise showing the spinner
            // twice would run two rotations at once and turn it faster than one round per second.
            spinner->stopAllActions();
            spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        }
        if (ok) ok->setVisible(false);
    } else {
        if (spinner) {
            spinner->setVisible(false);
            spinner->stopAllActions();
        }
        if (ok) ok->setVisible(true);
    }
}
