#pragma once

#include "kite/scene/Node.h"
#include "shell/ios/PromoList.h"

#include <array>

class AsyncImageView;

// The four pictures of the promotion panel along the bottom of the screen. They spring up into place
// when the panel is built, and every 3 seconds one of them, picked at random, spins small and back.
class PromoPanelView : public kite::Node {
public:
    // screen: the visible design size, W x H. Each picture is W/6 x H/7.
    static PromoPanelView* create(const kite::Size& screen, const PromoEntries& entries);

    AsyncImageView* imageView(size_t index) const { return _imageViews[index]; }
    // The entry whose picture lies under a point in design coordinates, or -1.
    int entryAt(const kite::Vec2& point) const;

    // Frame of picture index once in place, in design points with the origin at the top left.
    static kite::Rect restingFrame(const kite::Size& screen, size_t index);
    // The node's own init stays reachable beside the one create uses.
    using kite::Node::init;

private:
    bool init(const kite::Size& screen, const PromoEntries& entries);
    void springAnimationForView(AsyncImageView* view, const kite::Rect& frame);
    void btnScaleChange(float);
    static void btnScaleAni(kite::Node* view);

    kite::Size _screen;
    std::array<AsyncImageView*, kPromoEntryCount> _imageViews {};
};
