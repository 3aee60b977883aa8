#pragma once

#include "kite/scene/Node.h"

#include <string>

namespace kite {
class Image;
class Sprite;
}  // namespace kite

// One picture of the promotion panel: a frame that shows its picture once it has arrived (fitted,
// its aspect kept) and keeps the link a tap on it opens. Empty until then, and for good when the
// picture never comes.
class AsyncImageView : public kite::Node {
public:
    static AsyncImageView* create(const kite::Size& frame, const std::string& linkURL);

    // Makes a texture of image (main thread) and shows it in place of any earlier picture, fitted. The
    // image should already have about the pixels it is shown at: nothing else is cheap here.
    bool showImage(kite::Image* image);
    kite::Sprite* picture() const { return _picture; }
    const std::string& getLinkURL() const { return _linkURL; }
    // The node's own init stays reachable beside the one create uses.
    using kite::Node::init;

private:
    bool init(const kite::Size& frame, const std::string& linkURL);

    std::string _linkURL;
    kite::Sprite* _picture = nullptr;  // a child
};
