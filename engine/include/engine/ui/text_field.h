#pragma once
// The text field widget: a tap attaches it to the keyboard (SDL text input in the window), typed text is
// appended up to a maximum length, backspace deletes, Enter or a tap elsewhere detaches it.
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

#include <functional>

namespace engine {
class EventListenerTextInput;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
} // namespace engine

namespace engine::ui {

// What a text field reports.
enum class TextFieldEventType { ATTACH, DETACH, INSERT_TEXT, DELETE_BACKWARD };

// A one-line input field for names and phone numbers.
class TextField : public Widget {
public:
    // The field event callback: the field and what happened.
    using EventCallback = std::function<void(TextField* sender, TextFieldEventType type)>;

    // An empty field in the default UI font (touchable), auto-released.
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontPath = kDefaultUiFont,
                             float fontSize = 0);
    ~TextField() override;
    bool init() override;

    // The typed text (cut to the maximum length when set).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Shown in the placeholder colour (grey by default) while the text is empty and the field is detached.
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return placeholder_; }
    void setPlaceholderColor(const Color3B& c) { placeholderColor_ = c; }
    // Most characters (UTF-8 code points) the field holds; 0 means no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setFontFile(const std::string& fntPath);
    void setFontSize(float size);

    // Takes the keyboard: typed text comes to this field until it detaches.
    void attach();
    // Gives the keyboard back.
    void detach();
    bool isAttached() const { return attached_; }
    // Engine use and tests: what the keyboard delivers while attached ("\b" deletes one character).
    void insertText(const std::string& text);
    void deleteBackward();

    void setEventCallback(EventCallback cb) { eventCallback_ = std::move(cb); }

    void draw(Renderer& renderer, const DrawState& state) override;
    void onExit() override;
    void handleTouchEnded(Touch* touch) override;
    std::string getDescription() const override { return "TextField"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void onSizeChanged() override { refreshShown(); }
    Size naturalSize() const override;

private:
    // Shows the text (with a caret while attached) or the placeholder.
    void refreshShown();
    // Calls the event callback, keeping the field alive while it runs.
    void fire(TextFieldEventType type);

    std::string text_;
    std::string placeholder_;
    Color3B placeholderColor_{160, 160, 160};
    int maxLength_ = 0;
    bool attached_ = false;
    Text* shown_ = nullptr;  // retained, drawn by the field
    EventListenerTextInput* textListener_ = nullptr;      // retained while attached
    EventListenerKeyboard* keyListener_ = nullptr;        // retained while attached
    EventListenerTouchOneByOne* outsideListener_ = nullptr;  // retained while attached
    EventCallback eventCallback_;
};

} // namespace engine::ui
