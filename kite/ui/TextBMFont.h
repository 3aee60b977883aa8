#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite {

class Label;

namespace ui {

// Text in a bitmap font. Text set before the font file is kept and shown once the font is set.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    TextBMFont();
    ~TextBMFont() override;

    std::string getDescription() const override;
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fileName);
    void setString(const std::string& text);
    const std::string& getString() const { return _stringValue; }

    Node* getRendererNode() override;
    Size getRendererSize() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;
    void labelChanged();

    Label* _labelBMFontRenderer = nullptr;
    bool _fntFileHasInit = false;
    std::string _fntFileName;
    std::string _stringValue;
    bool _labelBMFontRendererAdaptDirty = true;
};

}  // namespace ui
}  // namespace kite
