/*
 * Turns image file names into sprite nodes and hands them, with either a callback or a target and
 * selector, to the sprite item's init. That init adds them as children and sizes the item from the
 * normal image.
 */
#include "kite/scene/MenuItemImage.h"

#include "kite/scene/Sprite.h"

#include <new>

namespace kite {

namespace {

Node* spriteFromFile(const std::string& file)
{
    // An empty name gives null without loading anything, which leaves that image slot empty.
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create(
    const std::string& normalImage, const std::string& selectedImage, Ref* target, SEL_MenuHandler selector)
{
    // Passes an empty disabled name, so the item has no disabled image.
    return create(normalImage, selectedImage, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
    const std::string& disabledImage, Ref* target, SEL_MenuHandler selector)
{
    auto* item = new (std::nothrow) MenuItemImage();
    if (!item)
        return nullptr;
    // The init result is not checked; create returns the autoreleased item whenever allocation
    // succeeds.
    item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector);
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
    const std::string& disabledImage, const MenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItemImage();
    if (!item)
        return nullptr;
    item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    item->autorelease();
    return item;
}

MenuItemImage::~MenuItemImage() = default;

bool MenuItemImage::init()
{
    return initWithNormalImage(std::string(), std::string(), std::string(), MenuCallback());
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
    const std::string& disabledImage, Ref* target, SEL_MenuHandler selector)
{
    // Must run first: it sets _callback to the lambda that calls the selector on the target, and
    // that callback is what the sprite init installs again.
    initWithTarget(target, selector);
    return initWithNormalImage(normalImage, selectedImage, disabledImage, _callback);
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
    const std::string& disabledImage, const MenuCallback& callback)
{
    return initWithNormalSprite(
        spriteFromFile(normalImage), spriteFromFile(selectedImage), spriteFromFile(disabledImage), callback);
}

}  // namespace kite
