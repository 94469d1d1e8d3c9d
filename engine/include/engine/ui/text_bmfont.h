#pragma once
// The bitmap-font text widget: text in a font file the layout picks, drawn at the font's own size
// (the score and counter labels).
#include "engine/ui/text.h"

namespace engine::ui {

// A number or score label in its own bitmap font.
class TextBMFont : public Text {
public:
    // A bitmap-font text; an unloadable font leaves it blank (logged). Auto-released.
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntPath);
    // Bitmap-font texts keep the font's own size: a size is ignored.
    void setFontSize(float size) override {}

    std::string getDescription() const override { return "TextBMFont"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
};

} // namespace engine::ui
