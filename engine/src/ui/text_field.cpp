/*
 * An editable line of text. A tap attaches the field, which registers listeners for typed text,
 * keys and outside touches and asks the dispatcher for text input; Enter, a touch elsewhere or
 * leaving the scene detaches it and undoes all of that. Typed text goes through insertText() and
 * deleteBackward() into text_, and refreshShown() derives from it what the inner Text displays.
 * Lengths count UTF-8 code points, not bytes. Events are fired last, when the field's state is
 * already complete.
 */
#include "engine/ui/text_field.h"

#include "engine/bmfont.h"
#include "engine/director.h"
#include "engine/event.h"

namespace engine::ui {
namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Byte length of the first `count` code points of a UTF-8 string.
size_t prefixBytes(const std::string& s, size_t count) {
    // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a cut never splits a
    // character: in "aéb" a count of 2 gives 3 bytes. A count beyond the end gives the whole size.
    size_t i = 0, seen = 0;
    while (i < s.size() && seen < count) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++seen;
    }
    return i;
}

size_t codePoints(const std::string& s) { return decodeUtf8(s).size(); }

template <class L>
void dropListener(L*& l) {
    // Null is accepted and the pointer is cleared, so dropping the same listener twice does
    // nothing.
    if (!l) return;
    if (l->isRegistered()) dispatcher()->removeEventListener(l);
    l->release();
    l = nullptr;
}
} // namespace

TextField* TextField::create() { return createAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontPath, float fontSize) {
    TextField* f = create();
    if (!f) return nullptr;
    f->setFontFile(fontPath);
    f->setFontSize(fontSize);
    f->setPlaceholder(placeholder);
    return f;
}

TextField::~TextField() {
    // The listeners' lambdas hold a bare this, so they must be off the dispatcher before the field
    // goes. No DETACH event is fired from here.
    dropListener(textListener_);
    dropListener(keyListener_);
    dropListener(outsideListener_);
    if (attached_) dispatcher()->setTextInputWanted(false);
    if (shown_) shown_->release();
}

bool TextField::init() {
    Widget::init();
    touchEnabled_ = true;
    shown_ = Text::create();
    shown_->retain();
    shown_->setAnchorPoint(Vec2(0, 0.5f));
    shown_->setTextHorizontalAlignment(TextHAlignment::LEFT);
    return true;
}

void TextField::setString(const std::string& text) {
    // A limit of 0 means no limit. Text set from code is cut silently, without an event.
    text_ = maxLength_ > 0 ? text.substr(0, prefixBytes(text, static_cast<size_t>(maxLength_))) : text;
    refreshShown();
}

void TextField::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refreshShown();
}

void TextField::setMaxLength(int length) {
    maxLength_ = length > 0 ? length : 0;
    // Setting the text again cuts it to the new limit.
    setString(text_);
}

void TextField::setFontFile(const std::string& fntPath) {
    shown_->setFontFile(fntPath);
    refreshShown();
}

void TextField::setFontSize(float size) {
    shown_->setFontSize(size);
    refreshShown();
}

Size TextField::naturalSize() const { return shown_ ? shown_->getContentSize() : Size(); }

void TextField::refreshShown() {
    if (!shown_) return;
    bool empty = text_.empty();
    // An attached field shows its text with a "|" as the cursor, even when empty; the placeholder
    // appears only when the field is empty and not attached. The cursor never enters text_.
    shown_->setString(empty && !attached_ ? placeholder_ : attached_ ? text_ + "|" : text_);
    updateAutoSize();
    // Placed after updateAutoSize(), which may have changed the height; the label's anchor at half
    // height centres it.
    shown_->setPosition(0, size_.height / 2);
}

void TextField::fire(TextFieldEventType type) {
    if (!eventCallback_) return;
    // The callback may drop the last outside reference to the field or replace itself, hence the
    // reference and the copy.
    retain();
    EventCallback cb = eventCallback_;
    cb(this, type);
    release();
}

void TextField::insertText(const std::string& text) {
    if (!attached_) return;
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r') clean += c;
    if (maxLength_ > 0) {
        size_t have = codePoints(text_);
        // With a limit of 5 and 3 characters present, room is 2 and "xyz" is cut to "xy"; a full
        // field gets room 0, and nothing changes or fires.
        size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : static_cast<size_t>(maxLength_) - have;
        clean = clean.substr(0, prefixBytes(clean, room));
    }
    if (clean.empty()) return;
    text_ += clean;
    refreshShown();
    fire(TextFieldEventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (!attached_ || text_.empty()) return;
    size_t n = codePoints(text_);
    // Removes one whole character: "aé" is 3 bytes and 2 code points, so it is cut to 1 byte.
    text_.resize(prefixBytes(text_, n - 1));
    refreshShown();
    fire(TextFieldEventType::DELETE_BACKWARD);
}

void TextField::attach() {
    // Only a running field can attach; onExit() relies on this to end every session.
    if (attached_ || !running_) return;
    attached_ = true;
    textListener_ = EventListenerTextInput::create();
    textListener_->retain();
    textListener_->onText = [this](const std::string& t, Event* e) {
        insertText(t);
        e->stopPropagation();
    };
    textListener_->onBackspace = [this](Event* e) {
        deleteBackward();
        e->stopPropagation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(textListener_, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->retain();
    keyListener_->onKeyReleased = [this](KeyCode k, Event*) {
        if (k == KeyCode::KEY_ENTER) detach();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
    // A touch that begins anywhere but on the field gives the keyboard back (it still goes where it goes).
    outsideListener_ = EventListenerTouchOneByOne::create();
    outsideListener_->retain();
    outsideListener_->onTouchBegan = [this](Touch* t, Event*) {
        // Returning false below leaves the touch unclaimed, so this listener only watches.
        if (!hitTest(t->getLocation())) detach();
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(outsideListener_, -1);
    dispatcher()->setTextInputWanted(true);
    refreshShown();
    fire(TextFieldEventType::ATTACH);
}

void TextField::detach() {
    if (!attached_) return;
    // Cleared first, so a nested detach() returns at once and refreshShown() leaves out the
    // cursor.
    attached_ = false;
    dropListener(textListener_);
    dropListener(keyListener_);
    dropListener(outsideListener_);
    dispatcher()->setTextInputWanted(false);
    refreshShown();
    fire(TextFieldEventType::DETACH);
}

void TextField::handleTouchEnded(Touch* touch) {
    // Worked out before the base handler, which clears both pressed_ and touchCancelled_. A touch
    // taken over by a scroller therefore does not open the keyboard.
    bool tap = !touchCancelled_ && pressed_ && hitTest(touch->getLocation());
    Widget::handleTouchEnded(touch);
    if (tap) attach();
}

void TextField::onExit() {
    // Detaches while the field is still in the running scene, so the DETACH callback runs before
    // the base clean-up.
    detach();
    Widget::onExit();
}

void TextField::draw(Renderer& renderer, const DrawState& state) {
    DrawState s = state;
    // The placeholder has its own colour, whatever colour the typed text has.
    if (text_.empty() && !attached_) s.color = placeholderColor_;
    shown_->visit(renderer, s);
}

Widget* TextField::createCloneInstance() const { return TextField::create(); }

void TextField::copySpecialProperties(const Widget* from) {
    auto* f = dynamic_cast<const TextField*>(from);
    if (!f) return;
    if (!f->shown_->getFontFile().empty()) shown_->setFontFile(f->shown_->getFontFile());
    shown_->setFontSize(f->shown_->getFontSize());
    placeholder_ = f->placeholder_;
    placeholderColor_ = f->placeholderColor_;
    maxLength_ = f->maxLength_;
    // Set after maxLength_, so the limit applies. The attached state is not copied: a clone starts
    // without listeners.
    setString(f->text_);
}

} // namespace engine::ui
