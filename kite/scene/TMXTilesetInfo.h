#pragma once

#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"

#include <cstdint>
#include <string>

namespace kite {

// The top three bits of a tile GID flip the tile and the fourth turns a hexagonal tile by 120 degrees;
// on a hexagonal map the third turns the tile by 60 degrees instead of flipping it diagonally. The rest
// is the GID proper. GID 0 is an empty cell.
enum TMXTileFlags : uint32_t {
    TMX_TILE_HORIZONTAL_FLAG = 0x80000000u,
    TMX_TILE_VERTICAL_FLAG = 0x40000000u,
    TMX_TILE_DIAGONAL_FLAG = 0x20000000u,
    TMX_TILE_ROTATED_HEXAGONAL_60_FLAG = TMX_TILE_DIAGONAL_FLAG,
    TMX_TILE_ROTATED_HEXAGONAL_120_FLAG = 0x10000000u,
    TMX_TILE_FLIPPED_ALL = TMX_TILE_HORIZONTAL_FLAG | TMX_TILE_VERTICAL_FLAG | TMX_TILE_DIAGONAL_FLAG,
    TMX_TILE_GID_MASK = ~(TMX_TILE_FLIPPED_ALL | TMX_TILE_ROTATED_HEXAGONAL_120_FLAG),
};

// One tileset of a TMX map: an image cut into equal tiles, numbered row by row from the first GID.
// Sizes are in pixels.
class TMXTilesetInfo : public Ref {
public:
    // The tile's rectangle in the image, from its top left; the flag bits of gid are ignored.
    Rect getRectForGID(uint32_t gid) const;

    std::string name;
    uint32_t firstGid = 0;
    Size tileSize;
    int32_t spacing = 0;  // between neighbouring tiles
    int32_t margin = 0;  // around the tiles
    std::string sourceImage;
    Size imageSize;  // set by the tile-map layer from the loaded texture
    Vec2 tileOffset;  // where its tiles are drawn from their cells, right and down
};

}  // namespace kite
