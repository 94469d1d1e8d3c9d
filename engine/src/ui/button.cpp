/*
 * Draws a push button as one picture picked by visual state, with an optional title centred over
 * it. The three pictures load independently, and the normal one alone gives the natural size.
 * Where the pressed or disabled picture is missing, draw tints the normal one instead. The title
 * is a Text made on first use by the title setters and held by the button until its destructor.
 */
#include "engine/ui/button.h"

#include "ui_draw.h"

namespace engine::ui {
namespace {
// Multiplies the normal picture to about 78% brightness (200 / 255) while pressed.
constexpr Color3B kPressedTint{200, 200, 200};
}

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       ImageSource source) {
    Button* b = create();
    if (!b) return nullptr;
    b->loadTextureNormal({normal, source});
    // An empty name leaves the picture unloaded, which is what makes getShownFrame fall back to
    // the normal one.
    if (!pressed.empty()) b->loadTexturePressed({pressed, source});
    if (!disabled.empty()) b->loadTextureDisabled({disabled, source});
    return b;
}

Button::~Button() {
    if (title_) title_->release();
}

bool Button::init() {
    Widget::init();
    touchEnabled_ = true;
    return true;
}

bool Button::loadTextureNormal(const ImageRef& image) {
    bool ok = normalImage_.load(image);
    updateAutoSize();
    onSizeChanged();
    return ok;
}
bool Button::loadTexturePressed(const ImageRef& image) { return pressedImage_.load(image); }
bool Button::loadTextureDisabled(const ImageRef& image) { return disabledImage_.load(image); }

Size Button::naturalSize() const { return normalImage_.size(); }

SpriteFrame* Button::getShownFrame() const {
    const Picture* p = &normalImage_;
    if (getVisualState() == VisualState::PRESSED && pressedImage_.frame) p = &pressedImage_;
    if (getVisualState() == VisualState::DISABLED && disabledImage_.frame) p = &disabledImage_;
    return p->frame.get();
}

Text* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Text::create();
        // This retain is the button's own hold on the title, paired with the release in the
        // destructor or in copySpecialProperties.
        title_->retain();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) { getTitleRenderer()->setString(text); }
// Reading the text does not create the title, so a button without one stays without.
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontFile(const std::string& fntPath) { getTitleRenderer()->setFontFile(fntPath); }
void Button::setTitleFontSize(float size) { getTitleRenderer()->setFontSize(size); }

void Button::draw(Renderer& renderer, const DrawState& state) {
    Rect all(0, 0, size_.width, size_.height);
    VisualState look = getVisualState();
    Color3B tint = Color3B::WHITE;
    if (look == VisualState::PRESSED && !pressedImage_.frame) tint = kPressedTint;
    if (look == VisualState::DISABLED && !disabledImage_.frame) tint = kGreyTint;
    drawFrame(renderer, state, getShownFrame(), all, tint);
    if (title_ && !title_->getString().empty()) {
        title_->setColor(titleColor_);
        title_->setPosition(size_.width / 2, size_.height / 2);
        // The picture's tint does not reach the title, so a disabled button greys it through a
        // copied state. A channel of 255 becomes kGreyTint's own value and 0 stays 0; a pressed
        // button leaves its title undimmed.
        DrawState inner = state;
        if (look == VisualState::DISABLED)
            inner.color = {static_cast<uint8_t>(state.color.r * kGreyTint.r / 255),
                           static_cast<uint8_t>(state.color.g * kGreyTint.g / 255),
                           static_cast<uint8_t>(state.color.b * kGreyTint.b / 255)};
        title_->visit(renderer, inner);
    }
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* from) {
    auto* b = dynamic_cast<const Button*>(from);
    if (!b) return;
    normalImage_ = b->normalImage_;
    pressedImage_ = b->pressedImage_;
    disabledImage_ = b->disabledImage_;
    titleColor_ = b->titleColor_;
    if (b->title_) {
        Text* t = static_cast<Text*>(b->title_->clone());
        // The clone is retained before the old title is released, so title_ goes straight from one
        // held object to another.
        t->retain();
        if (title_) title_->release();
        title_ = t;
    }
}

} // namespace engine::ui
