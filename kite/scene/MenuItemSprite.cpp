/*
 * Keeps up to three image nodes as tagged children and shows one by state: the disabled image
 * while disabled and present, the selected image while touched and present, otherwise the normal
 * image.
 */
#include "kite/scene/MenuItemSprite.h"

namespace kite {

namespace {

void show(Node* image, bool visible)
{
    if (image)
        image->setVisible(visible);
}

}  // namespace

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    // Sets the callback and the enabled flag first, so the visibility updates run by the three
    // setters see the item as enabled.
    initWithCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normalImage)
        setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int32_t tag)
{
    if (image == slot)
        return;
    if (image) {
        // The new child is added before the old one goes; anchor (0, 0) makes its position place
        // its bottom-left corner.
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image)
{
    if (image == _normalImage)
        return;
    replaceImage(_normalImage, image, NORMAL_TAG);
    if (_normalImage)
        setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    if (image == _selectedImage)
        return;
    replaceImage(_selectedImage, image, SELECTED_TAG);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    if (image == _disabledImage)
        return;
    replaceImage(_disabledImage, image, DISABLED_TAG);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    // Without a normal image, only the flag changes. Without a selected image, the normal one
    // stays visible while touched.
    if (!_normalImage)
        return;
    show(_disabledImage, false);
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        _normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    if (!_normalImage)
        return;
    _normalImage->setVisible(true);
    show(_selectedImage, false);
    show(_disabledImage, false);
}

void MenuItemSprite::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    // Disabled with no disabled image falls back to the normal image: enabled false and a null
    // disabled image give showDisabled false, so normal is shown.
    const bool showDisabled = !_enabled && _disabledImage;
    show(_normalImage, !showDisabled);
    show(_selectedImage, false);
    show(_disabledImage, showDisabled);
}

}  // namespace kite
