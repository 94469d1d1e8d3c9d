/*
 * Shows a string through a bitmap-font Label that the widget owns and draws itself. The label
 * works in the font's own units and is scaled to the wanted size, so setters that change text,
 * font, size or alignment end in relayout(), which recomputes wrapping, scale, widget size and
 * label position together. Both widget kinds here are built and cloned the same way.
 */
#include "engine/ui/text.h"

#include "engine/ui/text_bmfont.h"

namespace engine::ui {

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontPath, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontFile(fontPath);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

Text::~Text() {
    if (label_) label_->release();
}

bool Text::init() {
    Widget::init();
    label_ = Label::create();
    label_->retain();
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setAlignment(align_);
    // Every text starts in the general UI font; bitmap-font texts and layouts may pick another.
    if (label_->setBMFontFilePath(kDefaultUiFont)) fontPath_ = kDefaultUiFont;
    return true;
}

void Text::setString(const std::string& text) {
    text_ = text;
    label_->setString(text);
    relayout();
}

bool Text::setFontFile(const std::string& fntPath) {
    if (!label_->setBMFontFilePath(fntPath)) return false;
    fontPath_ = fntPath;
    relayout();
    return true;
}

void Text::setFontSize(float size) {
    // Zero, a negative size or NaN is stored as 0, which fontScale() treats as the font's own
    // size.
    fontSize_ = size > 0 ? size : 0;
    relayout();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    align_ = a;
    label_->setAlignment(a);
    relayout();
}

float Text::fontScale() const {
    float lh = label_->getLineHeight();
    // Size 24 in a font with line height 32 gives 0.75; a missing size or line height gives 1, so
    // relayout() never divides by zero here.
    return (fontSize_ > 0 && lh > 0) ? fontSize_ / lh : 1.f;
}

Size Text::naturalSize() const {
    float s = fontScale();
    return label_->getContentSize() * s;
}

// The wrap width goes in before the label is measured, in label units: a widget 150 wide at scale
// 0.75 wraps at 200. updateAutoSize() sets the size through Node, so it does not come back here
// through onSizeChanged().
void Text::relayout() {
    float s = fontScale();
    // With a custom size the text wraps at the widget's width.
    label_->setMaxLineWidth(autoSize_ ? 0 : size_.width / s);
    label_->setScale(s);
    updateAutoSize();
    Size ls = label_->getContentSize() * s;
    float x = 0;
    if (!autoSize_) {
        // A label 75 wide after scaling, in a widget 150 wide, starts at 37.5 when centred.
        if (align_ == TextHAlignment::CENTER) x = (size_.width - ls.width) / 2;
        else if (align_ == TextHAlignment::RIGHT) x = size_.width - ls.width;
    }
    float y = autoSize_ ? 0 : (size_.height - ls.height) / 2;
    label_->setPosition(x, y);
}

void Text::onSizeChanged() { relayout(); }

void Text::draw(Renderer& renderer, const DrawState& state) {
    // The label is drawn in this widget's space, with the widget's colour and opacity.
    label_->visit(renderer, state);
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* from) {
    auto* t = dynamic_cast<const Text*>(from);
    if (!t) return;
    if (!t->fontPath_.empty()) setFontFile(t->fontPath_);
    fontSize_ = t->fontSize_;
    align_ = t->align_;
    label_->setAlignment(align_);
    // Comes last because its relayout() also applies the size and alignment that were assigned
    // directly above.
    setString(t->text_);
}

TextBMFont* TextBMFont::create() { return createAutoreleased<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntPath) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFontFile(fntPath);
    t->setString(text);
    return t;
}

Widget* TextBMFont::createCloneInstance() const { return TextBMFont::create(); }

} // namespace engine::ui
