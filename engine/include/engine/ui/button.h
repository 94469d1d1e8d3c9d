#pragma once
// The button widget: normal, pressed and disabled pictures, an optional title, touchable from the start.
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A pressable picture with a title; the game wires its touch callback and acts on ENDED.
class Button : public Widget {
public:
    // A button without pictures (touchable), auto-released.
    static Button* create();
    // A button of three pictures (pressed and disabled may be empty), all from one source.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", ImageSource source = ImageSource::FRAME);
    ~Button() override;
    bool init() override;

    // The pictures of each look. An empty reference removes that picture: without a pressed picture the
    // normal one is drawn darker while pressed, without a disabled one it is drawn grey.
    // False (logged, the old picture kept) when the picture cannot be found.
    bool loadTextureNormal(const ImageRef& image);
    bool loadTexturePressed(const ImageRef& image);
    bool loadTextureDisabled(const ImageRef& image);
    const ImageRef& getNormalImage() const { return normalImage_.ref; }
    const ImageRef& getPressedImage() const { return pressedImage_.ref; }
    const ImageRef& getDisabledImage() const { return disabledImage_.ref; }
    // The picture the button draws in its current look (null when it has none).
    SpriteFrame* getShownFrame() const;

    // The title drawn in the middle of the button (empty: none).
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontFile(const std::string& fntPath);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& c) { titleColor_ = c; }
    const Color3B& getTitleColor() const { return titleColor_; }
    // The title text widget, made on first use (not a child).
    Text* getTitleRenderer();

    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "Button"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    Size naturalSize() const override;

    Picture normalImage_, pressedImage_, disabledImage_;
    Text* title_ = nullptr;  // retained, drawn by the button
    Color3B titleColor_ = Color3B::WHITE;
};

} // namespace engine::ui
