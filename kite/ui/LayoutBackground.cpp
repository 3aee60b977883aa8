// Backgrounds of the layout: a solid or gradient colour layer and an image that may be nine-sliced.

#include "kite/scene/LayerColor.h"
#include "kite/scene/LayerGradient.h"
#include "kite/ui/Layout.h"
#include "kite/ui/Scale9Sprite.h"

namespace kite::ui {

namespace {

// The colour layer's lower local z keeps it drawn beneath the background image.
constexpr int32_t kColorLayerZ = -2;
constexpr int32_t kImageZ = -1;

}  // namespace

// Always discards any existing colour or gradient layer and builds the one for the new type from
// the stored fields. Colour, opacity and vector set while no layer existed therefore take effect
// here. The same type returns at once, so the layer is not rebuilt.
void Layout::setBackGroundColorType(BackGroundColorType type)
{
    if (_backGroundColorType == type)
        return;
    if (_colorLayer) {
        removeProtectedChild(_colorLayer);
        _colorLayer = nullptr;
    }
    if (_gradientLayer) {
        removeProtectedChild(_gradientLayer);
        _gradientLayer = nullptr;
    }
    _backGroundColorType = type;

    // A white seed carrying the stored opacity; the setters below overwrite its colours from the
    // stored fields.
    const Color4B opaque(255, 255, 255, _backGroundColorOpacity);
    switch (type) {
    case BackGroundColorType::SOLID:
        _colorLayer = LayerColor::create(opaque, _contentSize.width, _contentSize.height);
        _colorLayer->setColor(_backGroundColor);
        _colorLayer->setOpacity(_backGroundColorOpacity);
        addProtectedChild(_colorLayer, kColorLayerZ, -1);
        break;
    case BackGroundColorType::GRADIENT:
        // Created without a size, so the content size is set explicitly on the next line.
        _gradientLayer = LayerGradient::create(opaque, opaque);
        _gradientLayer->setContentSize(_contentSize);
        _gradientLayer->setStartColor(_backGroundStartColor);
        _gradientLayer->setEndColor(_backGroundEndColor);
        _gradientLayer->setOpacity(_backGroundColorOpacity);
        _gradientLayer->setVector(_backGroundColorVector);
        addProtectedChild(_gradientLayer, kColorLayerZ, -1);
        break;
    case BackGroundColorType::NONE:
        break;
    }
}

void Layout::setBackGroundColor(const Color3B& color)
{
    // Stored even with no solid layer, so a later switch to SOLID picks it up.
    _backGroundColor = color;
    if (_colorLayer)
        _colorLayer->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end)
{
    // Stored even with no gradient layer, so a later switch to GRADIENT uses them.
    _backGroundStartColor = start;
    _backGroundEndColor = end;
    if (_gradientLayer) {
        _gradientLayer->setStartColor(start);
        _gradientLayer->setEndColor(end);
    }
}

void Layout::setBackGroundColorOpacity(uint8_t opacity)
{
    _backGroundColorOpacity = opacity;
    // Only the layer matching the current type is updated; the value is also kept for layers built
    // later.
    if (_backGroundColorType == BackGroundColorType::SOLID && _colorLayer)
        _colorLayer->setOpacity(opacity);
    else if (_backGroundColorType == BackGroundColorType::GRADIENT && _gradientLayer)
        _gradientLayer->setOpacity(opacity);
}

void Layout::setBackGroundColorVector(const Vec2& vector)
{
    _backGroundColorVector = vector;
    if (_gradientLayer)
        _gradientLayer->setVector(vector);
}

void Layout::addBackGroundImageRenderer()
{
    // Created lazily by the first call that needs an image; nine-slice starts off, and the caller
    // switches it on afterwards.
    _backGroundImage = Scale9Sprite::create();
    _backGroundImage->setScale9Enabled(false);
    addProtectedChild(_backGroundImage, kImageZ, -1);
    placeBackGroundImage();
}

void Layout::placeBackGroundImage()
{
    if (!_backGroundImage)
        return;
    // Centres the image in the layout, e.g. a 200x100 layout puts it at (100, 50). In nine-slice
    // mode it is also stretched to the layout's size.
    _backGroundImage->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    if (_backGroundImageScale9Enabled)
        _backGroundImage->setPreferredSize(_contentSize);
}

// Dereferences the image node unchecked, so callers create it first. With an empty name, or a
// texture type other than LOCAL or PLIST, the image is left unchanged.
void Layout::loadBackGroundImage()
{
    if (_backGroundImageFileName.empty())
        return;
    if (_backGroundImageTextureType == TextureResType::LOCAL)
        _backGroundImage->initWithFile(_backGroundImageFileName);
    else if (_backGroundImageTextureType == TextureResType::PLIST)
        _backGroundImage->initWithSpriteFrameName(_backGroundImageFileName);
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType type)
{
    // An empty name keeps whatever image is already shown.
    if (fileName.empty())
        return;
    if (!_backGroundImage)
        addBackGroundImageRenderer();
    // Nine-slice mode is set before loading, so the new texture is loaded in the right mode.
    _backGroundImage->setScale9Enabled(_backGroundImageScale9Enabled);
    _backGroundImageFileName = fileName;
    _backGroundImageTextureType = type;
    loadBackGroundImage();
    // The image's own size, before nine-slice mode stretches it to the layout.
    _backGroundImageTextureSize = _backGroundImage->getContentSize();
    placeBackGroundImage();
    // Colour and opacity are reapplied because loading a new texture happens after they were
    // stored.
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled)
{
    if (_backGroundImageScale9Enabled == enabled)
        return;
    _backGroundImageScale9Enabled = enabled;
    // Turning nine-slice mode on or off with no image yet creates the node and loads any stored
    // file name.
    if (!_backGroundImage) {
        addBackGroundImageRenderer();
        loadBackGroundImage();
    }
    _backGroundImage->setScale9Enabled(enabled);
    // Stored insets are reapplied on every mode switch, including insets set while nine-slice mode
    // was off.
    _backGroundImage->setCapInsets(_backGroundImageCapInsets);
    placeBackGroundImage();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets)
{
    _backGroundImageCapInsets = capInsets;
    // Insets are always stored but pushed only in nine-slice mode; setBackGroundImageScale9Enabled
    // applies them later.
    if (_backGroundImageScale9Enabled && _backGroundImage)
        _backGroundImage->setCapInsets(capInsets);
}

void Layout::setBackGroundImageColor(const Color3B& color)
{
    _backGroundImageColor = color;
    if (_backGroundImage)
        _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity)
{
    _backGroundImageOpacity = opacity;
    if (_backGroundImage)
        _backGroundImage->setOpacity(opacity);
}

}  // namespace kite::ui
