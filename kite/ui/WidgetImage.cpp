/*
 * Loads a named image into a Sprite or a Scale9Sprite, taking it from an image file or from the
 * sprite-frame cache depending on the texture resource type. The Sprite path goes through the
 * texture cache and changes the sprite only when the texture or frame is found. The Scale9Sprite
 * path hands the name straight to the sprite's own init functions.
 */
#include "kite/ui/WidgetImage.h"

#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteFrameCache.h"
#include "kite/ui/Scale9Sprite.h"

namespace kite::ui {

void showImage(Sprite* sprite, const std::string& name, Widget::TextureResType type)
{
    if (type == Widget::TextureResType::LOCAL) {
        // Through the cache first: the sprite's own file setter shows a blank image for a missing file.
        TextureCache* cache = Director::getInstance()->getTextureCache();
        if (Texture2D* texture = cache ? cache->addImage(name) : nullptr) {
            sprite->setTexture(texture);
            // The texture rect is reset to the whole new texture, so a rect left over from an
            // earlier image or frame does not crop it. For example, a 64x32 texture gets the rect
            // (0,0,64,32).
            sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
        }
    } else if (type == Widget::TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            sprite->setSpriteFrame(frame);
    }
}

void showImage(Scale9Sprite* sprite, const std::string& name, Widget::TextureResType type)
{
    // The Scale9Sprite is re-initialised in place instead of being handed a texture; any other
    // resource type leaves it untouched.
    if (type == Widget::TextureResType::LOCAL)
        sprite->initWithFile(name);
    else if (type == Widget::TextureResType::PLIST)
        sprite->initWithSpriteFrameName(name);
}

}  // namespace kite::ui
