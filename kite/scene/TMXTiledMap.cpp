/*
 * Builds a node tree from a parsed TMX map. create and initWithTMXFile read the file into a
 * TMXMapInfo, and buildWithMapInfo copies its map-wide data, then turns each visible layer into a
 * TMXLayer child through parseLayer. parseLayer picks the layer's tileset with tilesetForLayer,
 * hands the tile array to the new layer and logs tiles whose turn bits are not drawn. The content
 * size grows to the largest layer width and height.
 */
#include "kite/scene/TMXTiledMap.h"

#include "kite/core/Log.h"
#include "kite/scene/TMXLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace kite {

namespace {

// A hexagonal map may turn a tile by 60 or 120 degrees, which a layer does not draw: said once per layer
// and angle. Elsewhere the 60-degree bit is the diagonal flip, which is drawn.
void reportTurnedTiles(const TMXLayer& layer, const std::string& mapFile)
{
    struct Turn {
        uint32_t flag;
        int degrees;
        bool hexagonalOnly;
    };
    // The 60-degree bit is the diagonal-flip bit, so it is counted only on hexagonal layers; the
    // 120-degree bit is counted on every orientation.
    const Turn turns[]
        = { { TMX_TILE_ROTATED_HEXAGONAL_60_FLAG, 60, true }, { TMX_TILE_ROTATED_HEXAGONAL_120_FLAG, 120, false } };
    const Size& cells = layer.getLayerSize();
    // The cell count is taken in 64 bits so a large layer's width times height cannot overflow a
    // 32-bit int.
    const int64_t count = static_cast<int64_t>(cells.width) * static_cast<int64_t>(cells.height);
    const uint32_t* tiles = layer.getTiles();
    for (const Turn& turn : turns) {
        if (turn.hexagonalOnly && layer.getLayerOrientation() != TMXOrientation::HEXAGONAL)
            continue;
        const int64_t turned
            = std::count_if(tiles, tiles + count, [&turn](uint32_t gid) { return (gid & turn.flag) != 0; });
        if (turned)
            log("TMXTiledMap: layer \"%s\" of %s has %lld tiles turned by %d degrees, which are drawn unturned",
                layer.getLayerName().c_str(), mapFile.c_str(), static_cast<long long>(turned), turn.degrees);
    }
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile)
{
    auto* map = new (std::nothrow) TMXTiledMap();
    if (!map)
        return nullptr;
    // On failure the map was never autoreleased, so it is deleted here.
    if (!map->initWithTMXFile(tmxFile)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile)
{
    // Starts from zero because buildWithMapInfo only ever widens the content size.
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (!mapInfo)
        return false;
    buildWithMapInfo(mapInfo);
    return true;
}

std::string TMXTiledMap::getDescription() const
{
    char text[80];
    std::snprintf(text, sizeof(text), "<TMXTiledMap | Tag = %d, Layers = %d", _tag, static_cast<int>(_children.size()));
    return text;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const
{
    for (TMXObjectGroup* group : _objectGroups) {
        if (group && group->getGroupName() == groupName)
            return group;
    }
    return nullptr;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo)
{
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();

    // Counts only added layers, so tags and z-orders stay 0, 1, ...: hidden A, B, empty C, D gives
    // B 0 and D 1.
    int32_t index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (!layerInfo || !layerInfo->visible)
            continue;
        TMXLayer* layer = parseLayer(layerInfo, mapInfo);
        if (!layer) {
            log("TMXTiledMap: layer \"%s\" of %s has no tiles or no tileset image that loads; it is left out",
                layerInfo->name.c_str(), mapInfo->getTMXFileName().c_str());
            continue;
        }
        addChild(layer, index, index);
        const Size& layerSize = layer->getContentSize();
        // Per-dimension maximum: layers of 320x240 and 160x480 give 320x480.
        setContentSize(
            Size(std::max(_contentSize.width, layerSize.width), std::max(_contentSize.height, layerSize.height)));
        ++index;
    }
}

TMXLayer* TMXTiledMap::parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    if (!tileset)
        return nullptr;
    TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo);
    if (!layer)
        return nullptr;
    // Clearing ownTiles only after the layer exists keeps the tile array with the layer info when
    // creation fails.
    layerInfo->ownTiles = false;
    layer->setupTiles();
    reportTurnedTiles(*layer, mapInfo->getTMXFileName());
    return layer;
}

TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) const
{
    if (!layerInfo->tiles)
        return nullptr;
    const Vector<TMXTilesetInfo*>& tilesets = mapInfo->getTilesets();
    const int64_t cells = layerInfo->cellCount();
    // Last tileset first, so the one with the highest first GID that any tile reaches wins: with
    // first GIDs 1 and 65, a layer holding 3 and 70 gets the second, one holding only 3 gets the
    // first.
    for (auto tileset = tilesets.rbegin(); tileset != tilesets.rend(); ++tileset) {
        if (!*tileset)
            continue;
        for (int64_t cell = 0; cell < cells; ++cell) {
            const uint32_t gid = layerInfo->tiles[cell];
            // Masking drops the flag bits, so a flipped tile of GID 3 still counts as 3; empty
            // cells are skipped.
            if (gid != 0 && (gid & TMX_TILE_GID_MASK) >= (*tileset)->firstGid)
                return *tileset;
        }
    }
    return nullptr;
}

}  // namespace kite
