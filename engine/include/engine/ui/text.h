#pragma once
// The text widget: a line (or lines) of text in the general UI bitmap font, at a chosen size.
#include "engine/label.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// The font texts use when a layout names none.
inline constexpr const char* kDefaultUiFont = "res/fonts/ui_text.fnt";

// A text label in the UI font.
class Text : public Widget {
public:
    // A text in the default UI font, auto-released.
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontPath = kDefaultUiFont, float fontSize = 0);
    ~Text() override;
    bool init() override;

    // The shown text ("\n" breaks lines).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The bitmap font file (.fnt). False (logged, the old font kept) when it cannot be loaded.
    bool setFontFile(const std::string& fntPath);
    const std::string& getFontFile() const { return fontPath_; }
    // The height of one line in design units; the font is scaled from its own line height (0: the font's size).
    virtual void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // How lines sit against each other and, with a custom size, inside the widget's width.
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment getTextHorizontalAlignment() const { return align_; }
    // The label that draws the text (not a child: clones and lookups never see it).
    Label* getLabel() const { return label_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "Text"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    Size naturalSize() const override;
    void onSizeChanged() override;
    // Scale from the font's own line height to the chosen size.
    float fontScale() const;
    // Lays the label out again after a change of text, font, size or alignment.
    void relayout();

    Label* label_ = nullptr;  // retained, drawn by this widget
    std::string text_;
    std::string fontPath_;
    float fontSize_ = 0;
    TextHAlignment align_ = TextHAlignment::CENTER;
};

} // namespace engine::ui
