#include "kite/scene/TMXTilesetInfo.h"

#include <cmath>
#include <limits>

namespace kite {

namespace {

// Whole tiles across the image; 0 when the sizes give no sensible count (a zero-wide tile, a margin
// wider than the image), so the caller never divides by it.
uint32_t columnsIn(const TMXTilesetInfo& tileset)
{
    const float step = tileset.tileSize.width + static_cast<float>(tileset.spacing);
    if (!(step > 0))
        return 0;
    const float span = static_cast<float>(tileset.spacing) + tileset.imageSize.width - 2.0f * tileset.margin;
    const float columns = std::trunc(span / step);
    if (!(columns > 0) || columns > static_cast<float>(std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<uint32_t>(columns);
}

}  // namespace

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const
{
    const uint32_t id = (gid & TMX_TILE_GID_MASK) - firstGid;
    const uint32_t columns = columnsIn(*this);
    const uint32_t column = columns ? id % columns : id;
    const uint32_t row = columns ? id / columns : 0;
    Rect rect;
    rect.size = tileSize;
    rect.origin.x = static_cast<float>(margin) + (tileSize.width + static_cast<float>(spacing)) * column;
    rect.origin.y = static_cast<float>(margin) + (tileSize.height + static_cast<float>(spacing)) * row;
    return rect;
}

}  // namespace kite
