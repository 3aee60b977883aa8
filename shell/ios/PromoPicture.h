#pragma once

#include "kite/core/math/Geometry.h"

#include <memory>
#include <string>

namespace kite {
class Image;
}

// A promotion picture as the main thread gets it: premultiplied RGBA8888 pixels already scaled down
// to the size they are shown at, so that making a texture of them is all the main thread does.
// Whoever drops the last copy releases the image.
using PromoPicture = std::shared_ptr<kite::Image>;

// The largest picture side the panel decodes.
constexpr uint32_t kMaxPromoPictureSide = 2048;

// Makes the bytes of a PNG or JPEG picture ready for the panel (on its worker). What the picture's
// header declares is checked before anything is decoded: more than kMaxPromoPictureSide pixels a side,
// or more scans than encoders write, is refused. The decoded picture is scaled to fit within box
// pixels, its aspect kept and never enlarged. Null, with why in problem, when the picture cannot be
// had.
PromoPicture preparePromoPicture(const std::string& bytes, const kite::Size& box, std::string& problem);
