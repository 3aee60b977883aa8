#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite {

class Sprite;

namespace ui {

class Scale9Sprite;

// Show the named image: an image file (LOCAL) or a sprite frame of the sprite-frame cache (PLIST).
// A name that does not load, or another kind, leaves the renderer as it was.
void showImage(Sprite* sprite, const std::string& name, Widget::TextureResType type);
void showImage(Scale9Sprite* sprite, const std::string& name, Widget::TextureResType type);

}  // namespace ui
}  // namespace kite
