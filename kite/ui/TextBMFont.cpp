/*
 * TextBMFont shows text through a Label drawn with a bitmap font file. The string is always
 * stored, but reaches the label only once a font file has been set, so text given before the font
 * is held and applied by setFntFile. Each change that reaches the label goes through labelChanged,
 * which offers the label's size to the widget and marks the label for adaptRenderers to fit.
 */
#include "kite/ui/TextBMFont.h"

#include "kite/scene/Label.h"
#include "kite/ui/Create.h"

namespace kite::ui {

namespace {

const ClassNameRegistration<TextBMFont> registration("TextBMFont");

}  // namespace

TextBMFont* TextBMFont::create()
{
    return createAutoreleased<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    return createAutoreleased<TextBMFont>(text, fntFile);
}

TextBMFont::TextBMFont() = default;
TextBMFont::~TextBMFont() = default;

std::string TextBMFont::getDescription() const
{
    return "TextBMFont";
}

bool TextBMFont::init()
{
    return Widget::init();
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile)
{
    if (!init())
        return false;
    // The font is set first so the string reaches the label at once instead of being held.
    setFntFile(fntFile);
    setString(text);
    return true;
}

void TextBMFont::initRenderer()
{
    _labelBMFontRenderer = Label::create();
    addProtectedChild(_labelBMFontRenderer, -1, -1);
}

void TextBMFont::labelChanged()
{
    updateSizeFromRenderer(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::setFntFile(const std::string& fileName)
{
    if (fileName.empty())
        return;
    _fntFileName = fileName;
    // An empty name returns before this, so the label keeps any font it had.
    _labelBMFontRenderer->setBMFontFilePath(fileName);
    _fntFileHasInit = true;
    // This applies text held before any font was set; it may return early if the label already
    // shows it.
    setString(_stringValue);
    // The new font sizes the text already shown too.
    labelChanged();
}

void TextBMFont::setString(const std::string& text)
{
    if (text == _labelBMFontRenderer->getString())
        return;
    _stringValue = text;
    // Without a font the text is only stored; setFntFile passes it on later.
    if (!_fntFileHasInit)
        return;
    _labelBMFontRenderer->setString(text);
    labelChanged();
}

Node* TextBMFont::getRendererNode()
{
    return _labelBMFontRenderer;
}

Size TextBMFont::getRendererSize() const
{
    return _labelBMFontRenderer ? _labelBMFontRenderer->getContentSize() : Size();
}

void TextBMFont::onSizeChanged()
{
    Widget::onSizeChanged();
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::adaptRenderers()
{
    if (!_labelBMFontRendererAdaptDirty)
        return;
    // The label's current size is what is fitted, and the flag is cleared only after fitting.
    fitRendererToContent(_labelBMFontRenderer, _labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = false;
}

Widget* TextBMFont::createCloneInstance()
{
    return create();
}

void TextBMFont::copySpecialProperties(Widget* source)
{
    auto* text = dynamic_cast<TextBMFont*>(source);
    if (!text)
        return;
    // The font goes first so the copied string reaches the label; an empty source font name leaves
    // this widget's font unchanged.
    setFntFile(text->_fntFileName);
    setString(text->_stringValue);
}

}  // namespace kite::ui
