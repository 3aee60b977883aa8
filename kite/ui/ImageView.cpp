/*
 * Implements the image widget. Creation goes through the shared two-phase helper, initRenderer
 * makes one Scale9Sprite as a protected child, and loadTexture fills that sprite from a file or a
 * sprite frame and sizes the widget from it. Loads and size changes only set a dirty flag;
 * adaptRenderers, run later, fits the sprite to the content size once per change. Cloning copies
 * the size-following flag and the nine-slice mode before the texture and insets.
 */
#include "kite/ui/ImageView.h"

#include "kite/ui/Create.h"
#include "kite/ui/Scale9Sprite.h"

namespace kite::ui {

namespace {

// Registers the class name so that layout files can create an ImageView by name.
const ClassNameRegistration<ImageView> registration("ImageView");

}  // namespace

ImageView* ImageView::create()
{
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType type)
{
    return createAutoreleased<ImageView>(imageFileName, type);
}

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

std::string ImageView::getDescription() const
{
    return "ImageView";
}

bool ImageView::init()
{
    if (!Widget::init())
        return false;
    _imageTexType = TextureResType::LOCAL;
    return true;
}

bool ImageView::init(const std::string& imageFileName, TextureResType type)
{
    if (!init())
        return false;
    // The load's outcome is not checked, so init succeeds even for an empty name, which leaves the
    // view without an image.
    loadTexture(imageFileName, type);
    return true;
}

void ImageView::initRenderer()
{
    _imageRenderer = Scale9Sprite::create();
    _imageRenderer->setScale9Enabled(false);
    addProtectedChild(_imageRenderer, -1, -1);
}

void ImageView::loadTexture(const std::string& fileName, TextureResType type)
{
    // An empty name, or the same name and kind already shown, returns before any state changes.
    if (fileName.empty() || (fileName == _textureFile && type == _imageTexType))
        return;
    _textureFile = fileName;
    _imageTexType = type;
    // A kind other than LOCAL or PLIST leaves the sprite as it was, yet still records the name and
    // rereads the size.
    if (type == TextureResType::LOCAL)
        _imageRenderer->initWithFile(fileName);
    else if (type == TextureResType::PLIST)
        _imageRenderer->initWithSpriteFrameName(fileName);
    // The texture's own size backs getRendererSize and is passed to updateSizeFromRenderer; the
    // flag makes the next adaptRenderers fit the new image.
    _imageTextureSize = _imageRenderer->getContentSize();
    refreshColorAndOpacity();
    updateSizeFromRenderer(_imageTextureSize);
    _imageRendererAdaptDirty = true;
}

void ImageView::setScale9Enabled(bool enabled)
{
    if (_scale9Enabled == enabled)
        return;
    _scale9Enabled = enabled;
    _imageRenderer->setScale9Enabled(enabled);
    switchSizeFollowingForNineSlice(enabled, _prevIgnoreSize);
    if (enabled)
        _imageRenderer->setCapInsets(_capInsets);
}

void ImageView::setCapInsets(const Rect& capInsets)
{
    _capInsets = capInsets;
    if (_scale9Enabled)
        _imageRenderer->setCapInsets(capInsets);
}

void ImageView::setSizeFollowsRenderer(bool follows)
{
    setSizeFollowsRendererUnlessNineSliced(follows, _scale9Enabled, _prevIgnoreSize);
}

Node* ImageView::getRendererNode()
{
    return _imageRenderer;
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    _imageRendererAdaptDirty = true;
}

void ImageView::adaptRenderers()
{
    if (!_imageRendererAdaptDirty)
        return;
    // The flag clears before fitting, so a failed scale waits for the next change rather than
    // retrying each visit.
    _imageRendererAdaptDirty = false;
    const Size& size = _contentSize;
    // A fixed size with nine-slicing stretches the slices to the size; a fixed size without it
    // scales the sprite, skipping the position when scaling answers false; a followed size shows
    // the plain sprite at scale 1.
    if (!_sizeFollowsRenderer) {
        if (_scale9Enabled)
            _imageRenderer->setPreferredSize(size);
        else if (!scaleRendererToSize(_imageRenderer, _imageRenderer->getContentSize(), size))
            return;
    } else if (!_scale9Enabled) {
        _imageRenderer->setScale(1.0f);
    }
    // The sprite sits at the centre: a 100 by 40 view puts it at (50, 20).
    _imageRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

Widget* ImageView::createCloneInstance()
{
    return create();
}

void ImageView::copySpecialProperties(Widget* source)
{
    auto* view = dynamic_cast<ImageView*>(source);
    if (!view)
        return;
    // Copied before setScale9Enabled, which passes it on when switching size following.
    _prevIgnoreSize = view->_prevIgnoreSize;
    setScale9Enabled(view->_scale9Enabled);
    loadTexture(view->_textureFile, view->_imageTexType);
    setCapInsets(view->_capInsets);
}

}  // namespace kite::ui
