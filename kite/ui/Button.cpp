/*
 * Implements the push button widget on top of Widget. initRenderer creates three nine-slice
 * images, one per look, and a title Label; the loaders and press handlers dereference these.
 * Loading an image records its name, kind and size through loadLook and marks that look dirty.
 * onSizeChanged marks every look dirty, and adaptRenderers later refits the dirty looks through
 * fitLook and caches the normal and pressed scales. The press-state handlers use those cached
 * scales as the base for the zoom effect. A clone comes from create() plus copySpecialProperties.
 */
#include "kite/ui/Button.h"

#include "kite/scene/ActionInterval.h"
#include "kite/scene/Label.h"
#include "kite/ui/Create.h"
#include "kite/ui/Scale9Sprite.h"

#include <algorithm>

namespace kite::ui {

namespace {

// A namespace-scope object, so it is constructed during static initialisation with the name
// "Button".
const ClassNameRegistration<Button> registration("Button");

// The images sit at a lower z-order than the title (-2 below -1), so the title is drawn over
// whichever look is visible.
constexpr int32_t kImageZ = -2;
constexpr int32_t kTitleZ = -1;
// Seconds of the press and release zoom.
constexpr float kZoomDuration = 0.05f;

void zoomTo(Node* node, const Vec2& scale)
{
    // Stopping running actions first keeps an earlier press or release zoom from overriding the
    // new target.
    node->stopAllActions();
    node->runAction(ScaleTo::create(kZoomDuration, scale.x, scale.y));
}

void scaleNow(Node* node, const Vec2& scale)
{
    // Same as zoomTo, but the scale applies at once, without animation.
    node->stopAllActions();
    node->setScale(scale.x, scale.y);
}

}  // namespace

Button* Button::create()
{
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
    const std::string& disableImage, TextureResType type)
{
    return createAutoreleased<Button>(normalImage, selectedImage, disableImage, type);
}

Button::Button()
{
    // A button answers touches from construction onward.
    setTouchEnabled(true);
}

Button::~Button() = default;

std::string Button::getDescription() const
{
    return "Button";
}

bool Button::init()
{
    return Widget::init();
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
    TextureResType type)
{
    if (!init())
        return false;
    // The images load only after the base init has set up the renderers.
    loadTextures(normalImage, selectedImage, disableImage, type);
    return true;
}

void Button::initRenderer()
{
    auto makeImage = [] {
        Scale9Sprite* image = Scale9Sprite::create();
        // Nine-slicing starts off on every image, matching the default of _scale9Enabled, and
        // setScale9Enabled switches all three together.
        image->setScale9Enabled(false);
        return image;
    };
    _buttonClickedRenderer = makeImage();
    _buttonNormalRenderer = makeImage();
    _buttonDisableRenderer = makeImage();
    _titleRenderer = Label::create();
    _titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_buttonNormalRenderer, kImageZ, -1);
    addProtectedChild(_buttonClickedRenderer, kImageZ, -1);
    addProtectedChild(_buttonDisableRenderer, kImageZ, -1);
    addProtectedChild(_titleRenderer, kTitleZ, -1);
}

// ---- Images ----

void Button::loadTextures(
    const std::string& normal, const std::string& selected, const std::string& disabled, TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadLook(Scale9Sprite* renderer, const std::string& name, TextureResType type, std::string& loadedName,
    TextureResType& loadedType, Size& textureSize, bool& loaded)
{
    // An empty name leaves the look untouched, and a repeat load of the same name and kind does
    // not reload.
    if (name.empty() || (name == loadedName && type == loadedType))
        return false;
    loadedName = name;
    loadedType = type;
    bool succeeded = false;
    if (type == TextureResType::LOCAL)
        succeeded = renderer->initWithFile(name);
    else if (type == TextureResType::PLIST)
        succeeded = renderer->initWithSpriteFrameName(name);
    // The size is read back from the renderer whether or not the load succeeded.
    textureSize = renderer->getContentSize();
    refreshColorAndOpacity();
    // A look whose image failed keeps what it showed; it counts as loaded only with an image, so
    // pressing a button whose pressed image is missing still shows the normal one.
    loaded = succeeded || loaded;
    return true;
}

void Button::loadTextureNormal(const std::string& normal, TextureResType type)
{
    if (!loadLook(_buttonNormalRenderer, normal, type, _normalFileName, _normalTexType, _normalTextureSize,
            _normalTextureLoaded))
        return;
    // With a size set from outside and no nine-slicing, the size follows the larger of title and
    // normal image. When nine-sliced, the outside size stands and nothing changes here. Otherwise
    // the size follows the normal image.
    if (_directSizeEnabled) {
        if (!_scale9Enabled)
            updateSizeFromRenderer(getNormalSize());
    } else {
        updateSizeFromRenderer(_normalTextureSize);
    }
    _normalTextureAdaptDirty = true;
}

void Button::loadTexturePressed(const std::string& selected, TextureResType type)
{
    if (loadLook(_buttonClickedRenderer, selected, type, _clickedFileName, _pressedTexType, _pressedTextureSize,
            _pressedTextureLoaded))
        _pressedTextureAdaptDirty = true;
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType type)
{
    if (loadLook(_buttonDisableRenderer, disabled, type, _disabledFileName, _disabledTexType, _disabledTextureSize,
            _disabledTextureLoaded))
        _disabledTextureAdaptDirty = true;
}

void Button::setLookCapInsets(Scale9Sprite* renderer, const Rect& capInsets, const Size& textureSize, Rect& stored)
{
    Rect insets = capInsets;
    // Each direction is checked on its own. For a 40x40 image, insets 50 wide and 10 high lose
    // only their x part.
    if (textureSize.width < insets.size.width) {
        insets.origin.x = 0.0f;
        insets.size.width = 0.0f;
    }
    if (textureSize.height < insets.size.height) {
        insets.origin.y = 0.0f;
        insets.size.height = 0.0f;
    }
    // The insets are stored even while nine-slicing is off, so setScale9Enabled can hand them to
    // the renderers later.
    stored = insets;
    if (_scale9Enabled)
        renderer->setCapInsets(insets);
}

void Button::setCapInsets(const Rect& capInsets)
{
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets)
{
    setLookCapInsets(_buttonNormalRenderer, capInsets, _normalTextureSize, _capInsetsNormal);
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets)
{
    setLookCapInsets(_buttonClickedRenderer, capInsets, _pressedTextureSize, _capInsetsPressed);
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets)
{
    setLookCapInsets(_buttonDisableRenderer, capInsets, _disabledTextureSize, _capInsetsDisabled);
}

void Button::setScale9Enabled(bool enabled)
{
    if (_scale9Enabled == enabled)
        return;
    _scale9Enabled = enabled;
    _buttonNormalRenderer->setScale9Enabled(enabled);
    _buttonClickedRenderer->setScale9Enabled(enabled);
    _buttonDisableRenderer->setScale9Enabled(enabled);
    // The nine-slice mode must change on the renderers before the stored insets are reapplied,
    // because setLookCapInsets passes them on only while nine-slicing is enabled.
    switchSizeFollowingForNineSlice(enabled, _prevIgnoreSize);
    setCapInsetsNormalRenderer(_capInsetsNormal);
    setCapInsetsPressedRenderer(_capInsetsPressed);
    setCapInsetsDisabledRenderer(_capInsetsDisabled);
    // Show the right look again on the rebuilt images.
    setBrightStyle(BrightStyle::NONE);
    setBright(_bright);
}

// ---- Size ----

Size Button::getNormalSize() const
{
    const Size title = _titleRenderer ? _titleRenderer->getContentSize() : Size();
    const Size image = _buttonNormalRenderer ? _buttonNormalRenderer->getContentSize() : Size();
    // Takes each component separately: a title of 80x20 over a 60x30 image gives 80x30.
    return Size(std::max(title.width, image.width), std::max(title.height, image.height));
}

Size Button::getRendererSize() const
{
    // The order of preference is: the outside size mode, then a loaded normal image, then a
    // non-empty title, and finally the recorded normal size, which may be zero.
    if (_directSizeEnabled)
        return getNormalSize();
    if (_normalTextureLoaded)
        return _normalTextureSize;
    if (_titleRenderer && !_titleRenderer->getString().empty())
        return _titleRenderer->getContentSize();
    return _normalTextureSize;
}

Node* Button::getRendererNode()
{
    // A button that is not bright always shows its disabled look, whatever its bright style.
    if (!_bright)
        return _buttonDisableRenderer;
    switch (_brightStyle) {
    case BrightStyle::NORMAL:
        return _buttonNormalRenderer;
    case BrightStyle::HIGHLIGHT:
        return _buttonClickedRenderer;
    case BrightStyle::NONE:
        break;
    }
    // Style NONE shows no look, so callers get null.
    return nullptr;
}

void Button::setSizeFollowsRenderer(bool follows)
{
    // In the outside size mode the flag is ignored and the size is recomputed instead.
    if (_directSizeEnabled) {
        updateContentSize();
        return;
    }
    setSizeFollowsRendererUnlessNineSliced(follows, _scale9Enabled, _prevIgnoreSize);
}

void Button::updateContentSize()
{
    if (_directSizeEnabled) {
        // This sets the size on ProtectedNode directly, so the size-following logic of the
        // Widget's setter is skipped. onSizeChanged is then called by hand. Nine-sliced buttons
        // keep the custom size; the others take the normal size.
        ProtectedNode::setContentSize(_scale9Enabled ? _customSize : getNormalSize());
        onSizeChanged();
    } else if (_sizeFollowsRenderer) {
        setContentSize(getRendererSize());
    }
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    if (_titleRenderer)
        _titleRenderer->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    // Marking all three looks dirty defers the refit to the next adaptRenderers.
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

Vec2 Button::fitLook(Scale9Sprite* renderer, const Size& textureSize)
{
    const Size& size = _contentSize;
    Vec2 scale(1.0f, 1.0f);
    if (!_sizeFollowsRenderer || _directSizeEnabled) {
        if (_scale9Enabled) {
            renderer->setPreferredSize(size);
            renderer->setScale(1.0f);
        } else if (scaleRendererToSize(renderer, textureSize, size)) {
            // A 100x50 image on a 200x50 button gets the scale (2, 1). The press handlers cache
            // this scale and add the zoom to it.
            scale = Vec2(size.width / textureSize.width, size.height / textureSize.height);
        } else {
            return scale;  // an empty image is not re-centred
        }
    } else if (!_scale9Enabled) {
        // A size that follows the image needs no stretch, so any earlier stretch is undone.
        renderer->setScale(1.0f);
    }
    renderer->setPosition(size.width * 0.5f, size.height * 0.5f);
    return scale;
}

void Button::adaptRenderers()
{
    if (_normalTextureAdaptDirty) {
        const Vec2 scale = fitLook(_buttonNormalRenderer, _normalTextureSize);
        _normalTextureScaleXInSize = scale.x;
        _normalTextureScaleYInSize = scale.y;
        _normalTextureAdaptDirty = false;
    }
    if (_pressedTextureAdaptDirty) {
        const Vec2 scale = fitLook(_buttonClickedRenderer, _pressedTextureSize);
        _pressedTextureScaleXInSize = scale.x;
        _pressedTextureScaleYInSize = scale.y;
        _pressedTextureAdaptDirty = false;
    }
    if (_disabledTextureAdaptDirty) {
        // The disabled look's scale is not kept, because only the normal and pressed scales feed
        // the press handlers.
        fitLook(_buttonDisableRenderer, _disabledTextureSize);
        _disabledTextureAdaptDirty = false;
    }
}

// ---- Looks ----

void Button::onPressStateChangedToNormal()
{
    _buttonNormalRenderer->setVisible(true);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisableRenderer->setVisible(false);
    const Vec2 normal(_normalTextureScaleXInSize, _normalTextureScaleYInSize);
    // In the outside size mode the title is never stretched with the image, so it returns to scale
    // 1.
    const Vec2 titleScale = _directSizeEnabled ? Vec2(1.0f, 1.0f) : normal;
    if (!_pressedTextureLoaded) {
        if (_scale9Enabled) {
            // A nine-sliced button without a pressed image shows the press by a grey tint, and
            // this undoes it.
            _buttonNormalRenderer->setColor(Color3B::WHITE);
            return;
        }
        scaleNow(_buttonNormalRenderer, normal);
        scaleNow(_titleRenderer, titleScale);
        return;
    }
    if (!_pressedActionEnabled)
        return;
    _buttonNormalRenderer->stopAllActions();
    _buttonClickedRenderer->stopAllActions();
    _buttonNormalRenderer->runAction(ScaleTo::create(kZoomDuration, normal.x, normal.y));
    // The pressed image snaps back at once while the normal one animates back to its fitted scale.
    _buttonClickedRenderer->setScale(_pressedTextureScaleXInSize, _pressedTextureScaleYInSize);
    zoomTo(_titleRenderer, titleScale);
}

void Button::onPressStateChangedToPressed()
{
    const float zoom = _zoomScale;
    if (!_pressedTextureLoaded) {
        _buttonNormalRenderer->setVisible(true);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisableRenderer->setVisible(false);
        if (_scale9Enabled) {
            _buttonNormalRenderer->setColor(Color3B::GRAY);
            return;
        }
        // The zoom is added to the fitted scale, not multiplied: a scale of 1 with zoom 0.1
        // becomes 1.1, and a scale of 2 becomes 2.1.
        const Vec2 pressed(_normalTextureScaleXInSize + zoom, _normalTextureScaleYInSize + zoom);
        scaleNow(_buttonNormalRenderer, pressed);
        scaleNow(_titleRenderer, _directSizeEnabled ? Vec2(1.0f + zoom, 1.0f + zoom) : pressed);
        return;
    }
    _buttonNormalRenderer->setVisible(false);
    _buttonClickedRenderer->setVisible(true);
    _buttonDisableRenderer->setVisible(false);
    if (!_pressedActionEnabled)
        return;
    const Vec2 pressed(_pressedTextureScaleXInSize + zoom, _pressedTextureScaleYInSize + zoom);
    _buttonNormalRenderer->stopAllActions();
    _buttonClickedRenderer->stopAllActions();
    _buttonClickedRenderer->runAction(ScaleTo::create(kZoomDuration, pressed.x, pressed.y));
    // The hidden normal image takes the pressed scale at once, so the release zoom starts from the
    // same size.
    _buttonNormalRenderer->setScale(pressed.x, pressed.y);
    zoomTo(_titleRenderer, _directSizeEnabled ? Vec2(1.0f + zoom, 1.0f + zoom) : pressed);
}

void Button::onPressStateChangedToDisabled()
{
    _buttonNormalRenderer->setVisible(false);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisableRenderer->setVisible(true);
    // Resets both scales at once, so a zoom left over from pressing does not remain on the
    // disabled button.
    _buttonNormalRenderer->setScale(_normalTextureScaleXInSize, _normalTextureScaleYInSize);
    _buttonClickedRenderer->setScale(_pressedTextureScaleXInSize, _pressedTextureScaleYInSize);
}

// ---- Title ----

void Button::setTitleText(const std::string& text)
{
    // Unchanged text returns early and does not trigger a size update.
    if (text == _titleRenderer->getString())
        return;
    _titleRenderer->setString(text);
    updateContentSize();
}

const std::string& Button::getTitleText() const
{
    return _titleRenderer->getString();
}

void Button::setTitleColor(const Color3B& color)
{
    _titleRenderer->setColor(color);
}

const Color3B& Button::getTitleColor() const
{
    return _titleRenderer->getColor();
}

void Button::setTitleFontSize(float size)
{
    applyLabelFontSize(_titleRenderer, size, _fontType);
    updateContentSize();
    // The size is stored truncated, so 12.7 is kept and later copied as 12.
    _fontSize = static_cast<int32_t>(size);
}

void Button::setTitleFontName(const std::string& name)
{
    // applyLabelFontName is given the stored size and font kind, and its answer becomes the new
    // kind.
    _fontType = applyLabelFontName(_titleRenderer, name, _fontSize, _fontType, true);
    _fontName = name;
    updateContentSize();
}

// ---- Cloning ----

Widget* Button::createCloneInstance()
{
    // The clone starts as a plain button, and copySpecialProperties then fills in its looks.
    return create();
}

void Button::copySpecialProperties(Widget* source)
{
    auto* button = dynamic_cast<Button*>(source);
    if (!button)
        return;
    // _prevIgnoreSize is copied before setScale9Enabled, which passes it to
    // switchSizeFollowingForNineSlice. Nine-slicing is set before the insets so that they reach
    // the renderers.
    _prevIgnoreSize = button->_prevIgnoreSize;
    setScale9Enabled(button->_scale9Enabled);
    loadTextureNormal(button->_normalFileName, button->_normalTexType);
    loadTexturePressed(button->_clickedFileName, button->_pressedTexType);
    loadTextureDisabled(button->_disabledFileName, button->_disabledTexType);
    // The insets come after the textures because they are cut against the image sizes that
    // loadLook recorded.
    setCapInsetsNormalRenderer(button->_capInsetsNormal);
    setCapInsetsPressedRenderer(button->_capInsetsPressed);
    setCapInsetsDisabledRenderer(button->_capInsetsDisabled);
    setTitleText(button->getTitleText());
    setTitleFontName(button->_fontName);
    setTitleFontSize(static_cast<float>(button->_fontSize));
    setTitleColor(button->getTitleColor());
    _pressedActionEnabled = button->_pressedActionEnabled;
    _zoomScale = button->_zoomScale;
}

}  // namespace kite::ui
