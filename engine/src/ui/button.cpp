#include "engine/ui/button.h"

#include "engine/sprite_frame.h"
#include "ui_draw.h"

namespace engine::ui {
namespace {
constexpr Color3B kPressedTint{200, 200, 200};
}

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       ImageSource source) {
    Button* b = create();
    if (!b) return nullptr;
    b->loadTextureNormal({normal, source});
    if (!pressed.empty()) b->loadTexturePressed({pressed, source});
    if (!disabled.empty()) b->loadTextureDisabled({disabled, source});
    return b;
}

Button::~Button() {
    for (Picture* p : {&normalImage_, &pressedImage_, &disabledImage_})
        if (p->frame) p->frame->release();
    if (title_) title_->release();
}

bool Button::init() {
    Widget::init();
    touchEnabled_ = true;
    return true;
}

bool Button::loadPicture(Picture& p, const ImageRef& image) {
    SpriteFrame* f = nullptr;
    if (!image.empty()) {
        f = resolveImage(image);
        if (!f) return false;
        f->retain();
    }
    if (p.frame) p.frame->release();
    p.frame = f;
    p.ref = image;
    return true;
}

void Button::copyPicture(Picture& to, const Picture& from) {
    if (from.frame) from.frame->retain();
    if (to.frame) to.frame->release();
    to.frame = from.frame;
    to.ref = from.ref;
}

bool Button::loadTextureNormal(const ImageRef& image) {
    bool ok = loadPicture(normalImage_, image);
    updateAutoSize();
    onSizeChanged();
    return ok;
}
bool Button::loadTexturePressed(const ImageRef& image) { return loadPicture(pressedImage_, image); }
bool Button::loadTextureDisabled(const ImageRef& image) { return loadPicture(disabledImage_, image); }

Size Button::naturalSize() const { return normalImage_.frame ? normalImage_.frame->getOriginalSize() : Size(); }

SpriteFrame* Button::getShownFrame() const {
    switch (getVisualState()) {
    case VisualState::PRESSED: return pressedImage_.frame ? pressedImage_.frame : normalImage_.frame;
    case VisualState::DISABLED: return disabledImage_.frame ? disabledImage_.frame : normalImage_.frame;
    case VisualState::NORMAL: break;
    }
    return normalImage_.frame;
}

Text* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Text::create();
        title_->retain();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) { getTitleRenderer()->setString(text); }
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
    copyPicture(normalImage_, b->normalImage_);
    copyPicture(pressedImage_, b->pressedImage_);
    copyPicture(disabledImage_, b->disabledImage_);
    titleColor_ = b->titleColor_;
    if (b->title_) {
        Text* t = static_cast<Text*>(b->title_->clone());
        t->retain();
        if (title_) title_->release();
        title_ = t;
    }
}

} // namespace engine::ui
