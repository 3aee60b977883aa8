#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite {

class Label;

namespace ui {

// Text drawn from a character-map image of fixed-size cells holding consecutive character codes.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int32_t itemWidth,
        int32_t itemHeight, const std::string& startCharMap);

    TextAtlas();
    ~TextAtlas() override;

    std::string getDescription() const override;
    bool init() override;
    bool init(const std::string& text, const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight,
        const std::string& startCharMap);

    // The first character of startCharMap is the code of the map's first cell. Cells of no width or
    // height build no map; the values are kept.
    void setProperty(const std::string& text, const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight,
        const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const;

    Node* getRendererNode() override;
    Size getRendererSize() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;
    void labelChanged();

    Label* _labelAtlasRenderer = nullptr;
    std::string _stringValue;
    std::string _charMapFileName;
    int32_t _itemWidth = 0;
    int32_t _itemHeight = 0;
    std::string _startCharMap;
    bool _labelAtlasRendererAdaptDirty = true;
};

}  // namespace ui
}  // namespace kite
