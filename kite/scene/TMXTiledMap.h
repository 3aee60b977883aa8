#pragma once

#include "kite/core/Value.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Geometry.h"
#include "kite/scene/Node.h"
#include "kite/scene/TMXMapInfo.h"

#include <string>

namespace kite {

class TMXLayer;

// Shows a TMX tile map: one TMXLayer child per visible tile layer that has tiles and a tileset image,
// tagged and ordered 0, 1, ... in file order, and the map's object groups and properties for reading.
class TMXTiledMap : public Node {
public:
    // An autoreleased map, or null when the file cannot be read.
    static TMXTiledMap* create(const std::string& tmxFile);

    TMXTiledMap() = default;
    ~TMXTiledMap() override = default;

    std::string getDescription() const override;

    bool initWithTMXFile(const std::string& tmxFile);

    // The first group of that exact name, or null.
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;

    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    TMXOrientation getMapOrientation() const { return _mapOrientation; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    const ValueMap& getProperties() const { return _properties; }
    const ValueMapIntKey& getTileProperties() const { return _tileProperties; }

protected:
    void buildWithMapInfo(TMXMapInfo* mapInfo);
    // The layer node, owner of the layer's tiles from now on; null when it cannot be made.
    TMXLayer* parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // The tileset of the highest first GID that a tile of the layer reaches; null for an empty layer.
    TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) const;

private:
    Size _mapSize;
    Size _tileSize;
    TMXOrientation _mapOrientation = TMXOrientation::ORTHOGONAL;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
};

}  // namespace kite
