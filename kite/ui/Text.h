#pragma once

#include "kite/render/Texture2D.h"
#include "kite/ui/LabelFont.h"
#include "kite/ui/Widget.h"

#include <string>

namespace kite {

class Label;

namespace ui {

// Text in a system font or a TrueType font file, with a wrapping box, alignment and an optional
// enlargement while pressed.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, int32_t fontSize);

    Text();
    ~Text() override;

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& text, const std::string& fontName, int32_t fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    // A file that exists is a TrueType font; any other name a system font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(int32_t size);
    int32_t getFontSize() const { return _fontSize; }
    // The wrapping box, in whole points.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }

    Node* getRendererNode() override;
    Size getRendererSize() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;
    // The label's size has changed: the widget follows it and fits the label again.
    void labelChanged();

    bool _touchScaleChangeEnabled = false;
    float _normalScaleValueX = 1.0f;
    float _normalScaleValueY = 1.0f;
    std::string _fontName = "Thonburi";
    int32_t _fontSize = 10;
    float _onSelectedScaleOffset = 0.5f;
    Label* _labelRenderer = nullptr;
    bool _labelRendererAdaptDirty = true;
    LabelFontType _fontType = LabelFontType::SYSTEM;
};

}  // namespace ui
}  // namespace kite
