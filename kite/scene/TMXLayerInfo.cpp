/*
 * Manages a layer's GID array: freed when owned, replaced by a zero-filled one per cell.
 */
#include "kite/scene/TMXLayerInfo.h"

#include <cstdlib>

namespace kite {

TMXLayerInfo::~TMXLayerInfo()
{
    if (ownTiles)
        std::free(tiles);
}

bool TMXLayerInfo::allocateTiles()
{
    if (ownTiles)
        std::free(tiles);
    // Cleared first, so a layer without cells keeps no freed pointer.
    tiles = nullptr;
    ownTiles = true;
    const int64_t cells = cellCount();
    if (cells <= 0)
        return false;
    tiles = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(cells), sizeof(uint32_t)));
    return tiles != nullptr;
}

}  // namespace kite
