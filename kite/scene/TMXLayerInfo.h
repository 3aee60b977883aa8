#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Value.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"

#include <cstdint>
#include <string>

namespace kite {

// One tile layer of a TMX map as read from the file. Its tiles, when it has any, are exactly
// cellCount() GIDs, row by row from the top row; the tile-map layer that draws it takes them over.
class TMXLayerInfo : public Ref {
public:
    ~TMXLayerInfo() override;

    ValueMap& getProperties() { return properties; }
    // Whole cells of the layer size.
    int64_t cellCount() const { return static_cast<int64_t>(layerSize.width) * static_cast<int64_t>(layerSize.height); }
    // A zero-filled array of cellCount() GIDs in place of any earlier one; false when there are no
    // cells or memory is short, and then the layer has no tiles.
    bool allocateTiles();

    ValueMap properties;
    std::string name;
    Size layerSize;  // in tiles, whole numbers
    uint32_t* tiles = nullptr;
    bool visible = true;
    uint8_t opacity = 255;
    bool ownTiles = true;  // the destructor frees the tiles
    Vec2 offset;  // in tiles
    Vec2 pixelOffset;  // in pixels, right and down: the layer's own and that of the groups around it
};

}  // namespace kite
