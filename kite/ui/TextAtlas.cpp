/*
 * TextAtlas shows text through a Label cut from a character map of fixed-size cells. setProperty
 * stores all five inputs, so clones can rebuild the same text, builds the map only for positive
 * cell sizes, and sets the string. Each string change goes through labelChanged, which offers the
 * label's size to the widget and marks the label so that adaptRenderers fits it with
 * fitRendererToContent.
 */
#include "kite/ui/TextAtlas.h"

#include "kite/scene/Label.h"
#include "kite/ui/Create.h"

namespace kite::ui {

namespace {

const ClassNameRegistration<TextAtlas> registration("TextAtlas");

}  // namespace

TextAtlas* TextAtlas::create()
{
    return createAutoreleased<TextAtlas>();
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int32_t itemWidth,
    int32_t itemHeight, const std::string& startCharMap)
{
    return createAutoreleased<TextAtlas>(text, charMapFile, itemWidth, itemHeight, startCharMap);
}

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() = default;

std::string TextAtlas::getDescription() const
{
    return "TextAtlas";
}

bool TextAtlas::init()
{
    return Widget::init();
}

bool TextAtlas::init(const std::string& text, const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight,
    const std::string& startCharMap)
{
    if (!init())
        return false;
    setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return true;
}

void TextAtlas::initRenderer()
{
    _labelAtlasRenderer = Label::create();
    // The label is centred on its anchor.
    _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelAtlasRenderer, -1, -1);
}

void TextAtlas::labelChanged()
{
    updateSizeFromRenderer(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int32_t itemWidth,
    int32_t itemHeight, const std::string& startCharMap)
{
    _stringValue = text;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // A map of empty cells cannot be cut.
    if (itemWidth > 0 && itemHeight > 0) {
        // Example: a startCharMap of "0" gives code 48; a byte above 127 gives a negative code
        // through the signed char cast, and an empty string gives 0.
        const int32_t startCode = startCharMap.empty() ? 0 : static_cast<signed char>(startCharMap[0]);
        _labelAtlasRenderer->setCharMap(charMapFile, itemWidth, itemHeight, startCode);
    }
    // The string is set even when no map was built in this call.
    _labelAtlasRenderer->setString(text);
    labelChanged();
}

void TextAtlas::setString(const std::string& text)
{
    // An unchanged string skips the store and labelChanged.
    if (text == _labelAtlasRenderer->getString())
        return;
    _stringValue = text;
    _labelAtlasRenderer->setString(text);
    labelChanged();
}

const std::string& TextAtlas::getString() const
{
    return _labelAtlasRenderer->getString();
}

Node* TextAtlas::getRendererNode()
{
    return _labelAtlasRenderer;
}

Size TextAtlas::getRendererSize() const
{
    return _labelAtlasRenderer ? _labelAtlasRenderer->getContentSize() : Size();
}

void TextAtlas::onSizeChanged()
{
    Widget::onSizeChanged();
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::adaptRenderers()
{
    if (!_labelAtlasRendererAdaptDirty)
        return;
    // The label's current size is what is fitted, and the flag is cleared only after fitting.
    fitRendererToContent(_labelAtlasRenderer, _labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = false;
}

Widget* TextAtlas::createCloneInstance()
{
    return create();
}

void TextAtlas::copySpecialProperties(Widget* source)
{
    // A source that is not a TextAtlas copies nothing; otherwise every stored input is applied
    // through setProperty.
    if (auto* atlas = dynamic_cast<TextAtlas*>(source))
        setProperty(
            atlas->_stringValue, atlas->_charMapFileName, atlas->_itemWidth, atlas->_itemHeight, atlas->_startCharMap);
}

}  // namespace kite::ui
