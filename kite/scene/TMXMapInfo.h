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
#include <set>
#include <string>
#include <vector>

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
    // The length in pixels of a hexagonal tile's flat sides across the stagger axis; negative when the
    // map does not give it.
    int32_t getHexSideLength() const { return _hexSideLength; }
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
    // An element being read, with what it hands down to the elements inside it.
    struct OpenElement {
        std::string name;
        // Whom the properties inside it belong to; NONE for an element whose properties are not kept.
        TMXProperty owner = TMXProperty::NONE;
        // What the groups around it (and it, for a group) make of a layer: hidden when any is,
        // their opacities multiplied, their offsets (pixels, right and down) added.
        bool visible = true;
        float opacity = 1.0f;
        Vec2 offset;
        // It or an element around it is left out and said so: nothing inside it is said again.
        bool leftOut = false;
    };

    // Start-element handlers, one per element the reader knows.
    void startMap(const ValueMap& attributes);
    void startTileset(const ValueMap& attributes);
    void startTile(const ValueMap& attributes);
    void startTileOffset(const ValueMap& attributes);
    void startGroup(const ValueMap& attributes);
    void startLayer(const ValueMap& attributes);
    void startObjectGroup(const ValueMap& attributes);
    void startImage(const ValueMap& attributes);
    void startData(const ValueMap& attributes);
    void startObject(const ValueMap& attributes);
    void startProperty(const ValueMap& attributes);
    void startPoints(const ValueMap& attributes, const char* key);
    void startChunk();
    // Image layers are not drawn: everything inside one is passed over, and the layer said once.
    void startInsideImageLayer(const char* name, const ValueMap& attributes);
    void endImageLayer();
    // What a tileset leaves out of its tiles, said once when it ends.
    void endTileset();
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
    // The element being started (the innermost open one) and the one around it.
    OpenElement& currentElement() { return _openElements.back(); }
    const OpenElement* enclosingElement() const
    {
        return _openElements.size() < 2 ? nullptr : &_openElements[_openElements.size() - 2];
    }
    bool isEnclosedDirectlyBy(const char* name) const
    {
        const OpenElement* around = enclosingElement();
        return around && around->name == name;
    }
    bool isOpen(const char* name) const;
    // The element being started is directly inside a tile layer's <data>.
    bool isInLayerData() const;
    // Whom a property being started belongs to, saying once per kind of element when it is nobody.
    TMXProperty propertyOwner();
    TMXLayerInfo* lastLayer() const { return _layers.empty() ? nullptr : _layers.back(); }
    TMXTilesetInfo* lastTileset() const { return _tilesets.empty() ? nullptr : _tilesets.back(); }
    TMXObjectGroup* lastObjectGroup() const { return _objectGroups.empty() ? nullptr : _objectGroups.back(); }
    ValueMap* lastObject() const;

    TMXOrientation _orientation = TMXOrientation::ORTHOGONAL;
    TMXStaggerIndex _staggerIndex = TMXStaggerIndex::ODD;
    int32_t _hexSideLength = -1;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    // The elements open now, the outermost first; the last is the one being started.
    std::vector<OpenElement> _openElements;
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
    // What is said once: per map that it is infinite, and the kinds of element whose properties are
    // not kept.
    bool _infiniteMapReported = false;
    std::set<std::string> _unkeptPropertiesReported;
    // What the last tileset's tiles carry that is not read, said when it ends: rectangles of their own,
    // pictures of their own (then it has no picture to draw from), collision shapes.
    bool _tileRectsFound = false;
    bool _tilePicturesFound = false;
    bool _tileShapesFound = false;
    // The image layer being passed over: its name and what it shows.
    std::string _imageLayerName;
    std::string _imageLayerPicture;
    bool _imageLayerEmbedsPicture = false;
};

}  // namespace kite
