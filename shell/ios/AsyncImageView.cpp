/*
 * Builds one promotion-panel picture node. create allocates and initialises it as a centred-anchor
 * node of the frame's size that keeps its link. showImage later turns a decoded image into a
 * sprite that replaces any earlier one, scaled to fit the frame and centred.
 */
#include "shell/ios/AsyncImageView.h"

#include "kite/render/Image.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/Sprite.h"

#include <algorithm>
#include <new>

AsyncImageView* AsyncImageView::create(const kite::Size& frame, const std::string& linkURL)
{
    auto* view = new (std::nothrow) AsyncImageView();
    // A view whose init failed was never autoreleased, so the delete below is its only release;
    // deleting null does nothing.
    if (view && view->init(frame, linkURL)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool AsyncImageView::init(const kite::Size& frame, const std::string& linkURL)
{
    if (!Node::init())
        return false;
    _linkURL = linkURL;
    setAnchorPoint(kite::Vec2(0.5f, 0.5f));
    setContentSize(frame);
    return true;
}

bool AsyncImageView::showImage(kite::Image* image)
{
    auto* texture = new (std::nothrow) kite::Texture2D();
    // One delete covers a missing image, a failed texture and a failed texture init alike.
    if (!texture || !image || !texture->initWithImage(image)) {
        delete texture;
        return false;
    }
    kite::Sprite* picture = kite::Sprite::createWithTexture(texture);
    // Gives up the reference taken by new, whether or not the sprite was made.
    texture->release();
    if (!picture)
        return false;
    if (_picture)
        _picture->removeFromParent();
    const kite::Size& frame = getContentSize();
    const kite::Size& size = picture->getContentSize();
    // The tighter axis wins: a 200x100 frame and a 400x400 picture give min(0.5, 0.25) = 0.25, so
    // the picture is shown at 100x100.
    picture->setScale(std::min(frame.width / size.width, frame.height / size.height));
    picture->setPosition(kite::Vec2(frame.width / 2, frame.height / 2));
    addChild(picture);
    _picture = picture;
    return true;
}
