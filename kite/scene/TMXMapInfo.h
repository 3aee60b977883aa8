#pragma once

#include "kite/core/Ref.h"
#include "kite/core/SAXParser.h"
#include "kite/core/Value.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Geometry.h"
#include "kite/scene/TMXLayerInfo.h"
#include "kite/scene/TMXObjectGroup.h"
#include "kite/scene/TMXTilesetInfo.h"

#include <cstdint>
#include <string>

namespace kite {

enum class TMXOrientation : int32_t {
    ORTHOGONAL = 0,
    HEXAGONAL = 1,
    ISOMETRIC = 2,
    STAGGERED = 3,
};

// Which rows (staggered maps) or columns (hexagonal maps) are pushed by half a tile.
enum class TMXStaggerIndex : int32_t {
    ODD = 0,
    EVEN = 1,
};

// How the data of the layer being read is stored (bits).
enum TMXLayerAttrib : uint32_t {
    TMX_LAYER_ATTRIB_NONE = 1 << 0,
    TMX_LAYER_ATTRIB_BASE64 = 1 << 1,
    TMX_LAYER_ATTRIB_GZIP = 1 << 2,
    TMX_LAYER_ATTRIB_ZLIB = 1 << 3,
};

// Which element the properties that follow belong to.
enum class TMXProperty : int32_t {
    NONE = 0,
    MAP = 1,
    LAYER = 2,
    OBJECTGROUP = 3,
    OBJECT = 4,
    TILE = 5,
};

// Reads a TMX tile map (XML) into plain records: tilesets, tile layers with their GIDs, object groups
// with their objects, the map's sizes, orientation and properties, and the properties of single
// tiles. Map files come from outside: every layer it gives has either no tiles or exactly one GID per
// cell, whatever the file holds.
class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // The tiles of one layer may take at most this many cells; larger layers are read as empty.
    static constexpr int64_t MAX_LAYER_CELLS = int64_t(1) << 22;

    // An autoreleased reader that has read the file, or null when it cannot be read or parsed.
    static TMXMapInfo* create(const std::string& tmxFile);

    TMXMapInfo();
    ~TMXMapInfo() override;

    bool initWithTMXFile(const std::string& tmxFile);
    // Reads one XML file (the map, or an external tileset of it) into this reader.
    bool parseXMLFile(const std::string& xmlFilename);

    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void textHandler(void* context, const char* text, int length) override;

    TMXOrientation getOrientation() const { return _orientation; }
    TMXStaggerIndex getStaggerIndex() const { return _staggerIndex; }
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    ValueMap& getProperties() { return _properties; }
    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    const std::string& getTMXFileName() const { return _TMXFileName; }

protected:
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);

private:
    // Start-element handlers, one per element the reader knows.
    void startMap(const ValueMap& attributes);
    void startTileset(const ValueMap& attributes);
    void startTile(const ValueMap& attributes);
    void startLayer(const ValueMap& attributes);
    void startObjectGroup(const ValueMap& attributes);
    void startImage(const ValueMap& attributes);
    void startData(const ValueMap& attributes);
    void startObject(const ValueMap& attributes);
    void startProperty(const ValueMap& attributes);
    void startPoints(const ValueMap& attributes, const char* key);
    void startChunk();
    // Image layers are not drawn: everything inside one is passed over, and its picture said once.
    void startInsideImageLayer(const char* name, const ValueMap& attributes);
    void endInsideImageLayer(const char* name);
    // Decodes the collected base64 text into the last layer's tiles.
    void endBase64Data();
    // The rest of the current layer's data is not read: the layer keeps empty cells.
    void skipLayerData();

    // The map file's directory with its "/", or the resource directory, joined to a relative path.
    std::string pathBesideMap(const std::string& relativePath) const;
    // Where a tileset's image is: beside the tileset file it is named in, if found there, else beside
    // the map.
    std::string imagePath(const std::string& source) const;
    // The file being read: the map, or one of its tileset files.
    const std::string& currentFile() const
    {
        return _externalTilesetFile.empty() ? _TMXFileName : _externalTilesetFile;
    }
    TMXLayerInfo* lastLayer() const { return _layers.empty() ? nullptr : _layers.back(); }
    TMXTilesetInfo* lastTileset() const { return _tilesets.empty() ? nullptr : _tilesets.back(); }
    TMXObjectGroup* lastObjectGroup() const { return _objectGroups.empty() ? nullptr : _objectGroups.back(); }
    ValueMap* lastObject() const;

    TMXOrientation _orientation = TMXOrientation::ORTHOGONAL;
    TMXStaggerIndex _staggerIndex = TMXStaggerIndex::ODD;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    TMXProperty _parentElement = TMXProperty::NONE;
    uint32_t _parentGID = 0;
    uint32_t _layerAttribs = TMX_LAYER_ATTRIB_NONE;
    bool _storingCharacters = false;
    ValueMap _properties;
    int64_t _xmlTileIndex = 0;
    std::string _TMXFileName;
    std::string _resources;
    std::string _currentString;
    ValueMapIntKey _tileProperties;
    int32_t _currentFirstGID = -1;
    bool _recordFirstGID = true;
    // The full path of the external tileset file being read, else empty: such a file may not name
    // another one.
    std::string _externalTilesetFile;
    // What is said once: per map that it is infinite, per tileset that its tiles have rectangles.
    bool _infiniteMapReported = false;
    bool _tileRectsReported = false;
    // Between a tileset's <tile> and </tile>: a picture there is that tile's, not the tileset's.
    bool _inTilesetTile = false;
    // The last tileset gives its tiles pictures of their own (said once): it has no picture to draw from.
    bool _tilePicturesFound = false;
    // The image layer being passed over (nested ones counted), its name and picture.
    int _imageLayerDepth = 0;
    std::string _imageLayerName;
    std::string _imageLayerPicture;
};

}  // namespace kite
