#pragma once

#include "kite/core/Value.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"
#include "kite/scene/SpriteBatchNode.h"
#include "kite/scene/TMXMapInfo.h"

#include <cstdint>
#include <string>

namespace kite {

struct PlainArray;
class Sprite;

// One tile layer of a map: a sprite batch over its tileset's image holding one quad per non-empty
// cell. The quads are made once, by aiming a single reused sprite at each tile in turn and copying its
// quad into the atlas; there is no node per tile, and tiles cannot be added as children.
class TMXLayer : public SpriteBatchNode {
public:
    // An autoreleased layer, or null when the tileset's image cannot be loaded (or there is none).
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer() = default;
    ~TMXLayer() override;

    std::string getDescription() const override;

    // Does nothing: a layer shows its tiles only.
    using SpriteBatchNode::addChild;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    // A tile sprite of this layer also empties its cell.
    void removeChild(Node* child, bool cleanup = true) override;

    // Takes over the layer's tiles only when it answers true.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // Makes the quads of every non-empty cell; called once, right after creation.
    void setupTiles();

    // Where the cell (x to the right, y down from the top row) is, in points from the bottom left of the
    // layer; its tile is drawn there, moved by its tileset's tile offset.
    Vec2 getPositionAt(const Vec2& cell) const;
    // A copy of the named layer property, or a null value.
    Value getProperty(const std::string& name) const;

    const std::string& getLayerName() const { return _layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    TMXOrientation getLayerOrientation() const { return _layerOrientation; }
    // The cells' GIDs, row by row from the top row.
    const uint32_t* getTiles() const { return _tiles; }
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    const ValueMap& getProperties() const { return _properties; }
    uint8_t getLayerOpacity() const { return _opacity; }

protected:
    // The layer's position, in pixels, for its offset in tiles.
    Vec2 calculateLayerOffset(const Vec2& offset) const;
    // Reads "kt_vertexz" (a number, or "automatic" with the alpha-test program) and "kt_alpha_func".
    void parseInternalProperties();
    // Appends the quad of one tile; null (and no quad) for an empty cell, a GID of a lower tileset or
    // a full atlas.
    Sprite* appendTileForGID(uint32_t gid, const Vec2& cell);
    Sprite* reusedTileWithRect(const Rect& rect);
    void setupTileSprite(Sprite* sprite, const Vec2& cell, uint32_t gid);
    int32_t getVertexZForPos(const Vec2& cell) const;

private:
    Vec2 getPositionForIsoAt(const Vec2& cell) const;
    Vec2 getPositionForHexAt(const Vec2& cell) const;
    Vec2 getPositionForStaggeredAt(const Vec2& cell) const;
    // Whether the row (staggered map) or column (hexagonal map) at line is pushed by half a tile.
    bool isStaggered(float line) const;
    // How far apart a hexagonal map's columns are, in pixels.
    float hexColumnWidth() const;

    std::string _layerName;
    uint8_t _opacity = 0;
    int32_t _vertexZvalue = 0;
    bool _useAutomaticVertexZ = false;
    Sprite* _reusedTile = nullptr;
    PlainArray* _atlasIndexArray = nullptr;  // atlas index to cell index
    float _contentScaleFactor = 1.0f;
    Size _layerSize;
    Size _mapTileSize;
    uint32_t* _tiles = nullptr;
    TMXTilesetInfo* _tileSet = nullptr;
    TMXOrientation _layerOrientation = TMXOrientation::ORTHOGONAL;
    TMXStaggerIndex _staggerIndex = TMXStaggerIndex::ODD;
    int32_t _hexSideLength = -1;
    ValueMap _properties;
};

}  // namespace kite
