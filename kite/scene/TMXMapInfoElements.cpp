// What the map reader does at the start of each element it knows.
#include "kite/scene/TMXMapInfo.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/Utils.h"
#include "kite/scene/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kite {

namespace {

float number(const ValueMap& attributes, const char* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? 0.0f : found->second.asFloat();
}

int integer(const ValueMap& attributes, const char* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? 0 : found->second.asInt();
}

std::string text(const ValueMap& attributes, const char* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second.asString();
}

// The attribute as stored, or a null value when it is absent.
Value attribute(const ValueMap& attributes, const char* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? Value() : found->second;
}

// A GID as written, flip bits included: a whole number that may not fit a signed 32-bit integer.
uint32_t gid(const ValueMap& attributes, const char* name)
{
    return static_cast<uint32_t>(std::strtoll(text(attributes, name).c_str(), nullptr, 10));
}

// The pieces between the separators; neighbouring separators give an empty piece.
std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        pieces.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

// A point coordinate of the file moved by the whole part of the group's offset.
int shiftedCoordinate(const std::string& part, float offset)
{
    const int64_t sum = int64_t(utils::atoi(part.c_str())) + utils::truncatedToInt(offset);
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

float contentScaleFactor()
{
    Director* director = Director::getInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// Hexagonal tiles are placed staggered on x and staggered ones on y; a map staggered on the other axis
// is placed the same way, so it is said.
void reportUnplacedStaggerAxis(const std::string& mapFile, const std::string& orientation, const std::string& axis)
{
    const char* placed = orientation == "hexagonal" ? "x" : orientation == "staggered" ? "y" : nullptr;
    if (placed && !axis.empty() && axis != placed)
        log("TMXMapInfo: %s is a %s map with the stagger axis \"%s\", which is not placed; its tiles are placed as on "
            "the axis \"%s\"",
            mapFile.c_str(), orientation.c_str(), axis.c_str(), placed);
}

// Rectangles of their own cut a tileset's tiles out of its image in place of the grid.
bool hasTileRectangle(const ValueMap& attributes)
{
    for (const char* name : { "x", "y", "width", "height" }) {
        if (attributes.count(name))
            return true;
    }
    return false;
}

}  // namespace

void TMXMapInfo::startElement(void*, const char* name, const char** attributeList)
{
    ValueMap attributes;
    for (const char** entry = attributeList; entry && entry[0] && entry[1]; entry += 2)
        attributes.emplace(entry[0], Value(entry[1]));  // the first of a repeated name counts

    // An element takes over what the groups around it hand down; its properties are nobody's until
    // its handler says whose they are, and a <properties> list is its element's.
    OpenElement element = _openElements.empty() ? OpenElement() : _openElements.back();
    element.name = name;
    if (element.name != "properties")
        element.owner = TMXProperty::NONE;
    _openElements.push_back(std::move(element));

    // Nothing inside an image layer is a tileset's, a tile layer's or an object's.
    if (isOpen("imagelayer")) {
        startInsideImageLayer(name, attributes);
        return;
    }

    using Handler = void (*)(TMXMapInfo&, const ValueMap&);
    struct Element {
        const char* name;
        Handler start;
    };
    static const Element elements[] = {
        { "map", [](TMXMapInfo& reader, const ValueMap& a) { reader.startMap(a); } },
        { "tileset", [](TMXMapInfo& reader, const ValueMap& a) { reader.startTileset(a); } },
        { "tile", [](TMXMapInfo& reader, const ValueMap& a) { reader.startTile(a); } },
        { "tileoffset", [](TMXMapInfo& reader, const ValueMap& a) { reader.startTileOffset(a); } },
        { "group", [](TMXMapInfo& reader, const ValueMap& a) { reader.startGroup(a); } },
        { "layer", [](TMXMapInfo& reader, const ValueMap& a) { reader.startLayer(a); } },
        { "objectgroup", [](TMXMapInfo& reader, const ValueMap& a) { reader.startObjectGroup(a); } },
        { "image", [](TMXMapInfo& reader, const ValueMap& a) { reader.startImage(a); } },
        { "data", [](TMXMapInfo& reader, const ValueMap& a) { reader.startData(a); } },
        { "object", [](TMXMapInfo& reader, const ValueMap& a) { reader.startObject(a); } },
        { "property", [](TMXMapInfo& reader, const ValueMap& a) { reader.startProperty(a); } },
        { "polygon", [](TMXMapInfo& reader, const ValueMap& a) { reader.startPoints(a, "points"); } },
        { "polyline", [](TMXMapInfo& reader, const ValueMap& a) { reader.startPoints(a, "polylinePoints"); } },
        { "chunk", [](TMXMapInfo& reader, const ValueMap&) { reader.startChunk(); } },
    };
    for (const Element& element : elements) {
        if (std::strcmp(name, element.name) == 0) {
            element.start(*this, attributes);
            return;
        }
    }
}

void TMXMapInfo::startMap(const ValueMap& attributes)
{
    const std::string orientation = text(attributes, "orientation");
    if (orientation == "orthogonal")
        _orientation = TMXOrientation::ORTHOGONAL;
    else if (orientation == "isometric")
        _orientation = TMXOrientation::ISOMETRIC;
    else if (orientation == "hexagonal")
        _orientation = TMXOrientation::HEXAGONAL;
    else if (orientation == "staggered")
        _orientation = TMXOrientation::STAGGERED;
    _mapSize = Size(number(attributes, "width"), number(attributes, "height"));
    _tileSize = Size(number(attributes, "tilewidth"), number(attributes, "tileheight"));
    _staggerIndex = text(attributes, "staggerindex") == "even" ? TMXStaggerIndex::EVEN : TMXStaggerIndex::ODD;
    _hexSideLength = attributes.count("hexsidelength") ? std::max(integer(attributes, "hexsidelength"), 0) : -1;
    currentElement().owner = TMXProperty::MAP;
    reportUnplacedStaggerAxis(_TMXFileName, orientation, text(attributes, "staggeraxis"));
}

void TMXMapInfo::startTileset(const ValueMap& attributes)
{
    const std::string source = text(attributes, "source");
    if (!source.empty()) {
        // One level only: a tileset file that named another (or itself) could recurse without end.
        if (!_externalTilesetFile.empty()) {
            log("TMXMapInfo: a tileset file may not name another one (\"%s\" in %s); ignored", source.c_str(),
                _TMXFileName.c_str());
            return;
        }
        const std::string path = FileUtils::getInstance()->fullPathForFilename(pathBesideMap(source));
        _currentFirstGID = std::max(integer(attributes, "firstgid"), 0);
        _recordFirstGID = false;
        _externalTilesetFile = path;
        if (!parseXMLFile(path))
            log("TMXMapInfo: cannot read the tileset file \"%s\" named by %s", source.c_str(), _TMXFileName.c_str());
        _externalTilesetFile.clear();
        return;
    }

    auto* tileset = new (std::nothrow) TMXTilesetInfo();
    if (!tileset)
        return;
    tileset->name = text(attributes, "name");
    if (_recordFirstGID) {
        tileset->firstGid = static_cast<uint32_t>(std::max(integer(attributes, "firstgid"), 0));
    } else {
        tileset->firstGid = static_cast<uint32_t>(std::max(_currentFirstGID, 0));
        _currentFirstGID = 0;
    }
    tileset->spacing = integer(attributes, "spacing");
    tileset->margin = integer(attributes, "margin");
    tileset->tileSize = Size(number(attributes, "tilewidth"), number(attributes, "tileheight"));
    _tilesets.pushBack(tileset);
    tileset->release();
    _tileRectsFound = false;
    _tilePicturesFound = false;
    _tileShapesFound = false;
}

void TMXMapInfo::startTile(const ValueMap& attributes)
{
    if (isInLayerData()) {
        // Only data without an encoding gives its tiles as elements.
        TMXLayerInfo* layer = lastLayer();
        if (layer && layer->tiles && (_layerAttribs & TMX_LAYER_ATTRIB_NONE) && _xmlTileIndex < layer->cellCount())
            layer->tiles[_xmlTileIndex++] = gid(attributes, "gid");
        return;
    }
    TMXTilesetInfo* tileset = lastTileset();
    if (!tileset || !isEnclosedDirectlyBy("tileset"))
        return;
    _tileRectsFound = _tileRectsFound || hasTileRectangle(attributes);
    _parentGID = tileset->firstGid + static_cast<uint32_t>(integer(attributes, "id"));
    _tileProperties[static_cast<int>(_parentGID)] = Value(ValueMap());
    currentElement().owner = TMXProperty::TILE;
}

void TMXMapInfo::startTileOffset(const ValueMap& attributes)
{
    if (TMXTilesetInfo* tileset = lastTileset(); tileset && isEnclosedDirectlyBy("tileset"))
        tileset->tileOffset = Vec2(number(attributes, "x"), number(attributes, "y"));
}

void TMXMapInfo::startGroup(const ValueMap& attributes)
{
    OpenElement& group = currentElement();
    if (const auto visible = attributes.find("visible"); visible != attributes.end())
        group.visible = group.visible && visible->second.asBool();
    if (const auto opacity = attributes.find("opacity"); opacity != attributes.end())
        group.opacity *= opacity->second.asFloat();
    group.offset += Vec2(number(attributes, "offsetx"), number(attributes, "offsety"));
}

void TMXMapInfo::startLayer(const ValueMap& attributes)
{
    auto* layer = new (std::nothrow) TMXLayerInfo();
    if (!layer)
        return;
    layer->name = text(attributes, "name");
    // Cells are counted in whole tiles; a negative, unreadable or huge size gives a layer without cells
    // before anything is allocated for it.
    const float width = std::trunc(number(attributes, "width"));
    const float height = std::trunc(number(attributes, "height"));
    if (width >= 0 && height >= 0 && double(width) * double(height) <= double(MAX_LAYER_CELLS))
        layer->layerSize = Size(width, height);
    else
        log("TMXMapInfo: layer \"%s\" in %s measures %g x %g tiles (negative, unreadable or over %lld cells); it is "
            "left empty",
            layer->name.c_str(), _TMXFileName.c_str(), width, height, static_cast<long long>(MAX_LAYER_CELLS));
    // The groups around the layer hide it, fade it and move it too.
    const OpenElement& groups = currentElement();
    const auto visible = attributes.find("visible");
    layer->visible = (visible == attributes.end() || visible->second.asBool()) && groups.visible;
    const auto opacity = attributes.find("opacity");
    if (opacity != attributes.end() || groups.opacity != 1.0f) {
        const float own = opacity == attributes.end() ? 1.0f : opacity->second.asFloat();
        layer->opacity
            = static_cast<uint8_t>(std::clamp(utils::truncatedToInt(255.0f * own * groups.opacity), 0, 255));
    }
    layer->offset = Vec2(number(attributes, "x"), number(attributes, "y"));
    layer->pixelOffset = groups.offset + Vec2(number(attributes, "offsetx"), number(attributes, "offsety"));
    _layers.pushBack(layer);
    layer->release();
    currentElement().owner = TMXProperty::LAYER;
}

void TMXMapInfo::startObjectGroup(const ValueMap& attributes)
{
    // A tile's collision shapes are the tile's, not an object group of the map; they are not read.
    if (isOpen("tileset")) {
        _tileShapesFound = true;
        currentElement().leftOut = true;
        return;
    }
    auto* group = new (std::nothrow) TMXObjectGroup();
    if (!group)
        return;
    group->groupName = text(attributes, "name");
    // Its offset in tiles, its offset in pixels and those of the groups around it.
    group->positionOffset = Vec2(number(attributes, "x") * _tileSize.width, number(attributes, "y") * _tileSize.height)
        + Vec2(number(attributes, "offsetx"), number(attributes, "offsety")) + currentElement().offset;
    _objectGroups.pushBack(group);
    group->release();
    currentElement().owner = TMXProperty::OBJECTGROUP;
}

void TMXMapInfo::startImage(const ValueMap& attributes)
{
    TMXTilesetInfo* tileset = lastTileset();
    if (!tileset)
        return;
    // A tileset of one picture per tile is no grid cut from one picture: it keeps none, so none of its
    // tiles is drawn rather than each cut from the wrong picture.
    const OpenElement* around = enclosingElement();
    if (around && around->owner == TMXProperty::TILE) {
        _tilePicturesFound = true;
        tileset->sourceImage.clear();
    } else if (isEnclosedDirectlyBy("tileset") && !_tilePicturesFound) {
        tileset->sourceImage = imagePath(text(attributes, "source"));
    }
}

void TMXMapInfo::startInsideImageLayer(const char* name, const ValueMap& attributes)
{
    if (std::strcmp(name, "imagelayer") == 0) {
        if (!enclosingElement() || !enclosingElement()->leftOut) {
            _imageLayerName = text(attributes, "name");
            _imageLayerPicture.clear();
            _imageLayerEmbedsPicture = false;
        }
        currentElement().leftOut = true;
    } else if (std::strcmp(name, "image") == 0 && _imageLayerPicture.empty()) {
        _imageLayerPicture = text(attributes, "source");
    } else if (std::strcmp(name, "data") == 0 && isEnclosedDirectlyBy("image")) {
        _imageLayerEmbedsPicture = true;
    }
}

std::string TMXMapInfo::imagePath(const std::string& source) const
{
    if (_externalTilesetFile.empty())
        return pathBesideMap(source);
    // The map editor names the image relative to the tileset file; older maps name it relative to the map.
    FileUtils* files = FileUtils::getInstance();
    const std::string besideFile = files->fullPathFromRelativeFile(source, _externalTilesetFile);
    if (files->isFileExist(besideFile))
        return besideFile;
    const std::string besideMap = pathBesideMap(source);
    if (!files->isFileExist(besideMap))
        log("TMXMapInfo: the image \"%s\" of the tileset file \"%s\" is neither beside it (\"%s\") nor beside the map "
            "(\"%s\")",
            source.c_str(), _externalTilesetFile.c_str(), besideFile.c_str(), besideMap.c_str());
    return besideMap;
}

void TMXMapInfo::startData(const ValueMap& attributes)
{
    // Data elsewhere (a picture embedded in a tileset) is no layer's.
    TMXLayerInfo* layer = lastLayer();
    if (!layer || !isEnclosedDirectlyBy("layer"))
        return;
    // Every layer starts from zero-filled tiles, so data that is short, undecodable or in an encoding
    // not read here leaves empty cells rather than a short array.
    layer->allocateTiles();
    _xmlTileIndex = 0;
    _currentString.clear();
    _storingCharacters = false;

    const std::string encoding = text(attributes, "encoding");
    const std::string compression = text(attributes, "compression");
    if (encoding.empty()) {
        _layerAttribs = TMX_LAYER_ATTRIB_NONE;
    } else if (encoding == "base64") {
        _layerAttribs = TMX_LAYER_ATTRIB_BASE64;
        _storingCharacters = true;
        if (compression == "gzip") {
            _layerAttribs |= TMX_LAYER_ATTRIB_GZIP;
        } else if (compression == "zlib") {
            _layerAttribs |= TMX_LAYER_ATTRIB_ZLIB;
        } else if (!compression.empty()) {
            skipLayerData();
            log("TMXMapInfo: layer \"%s\" in %s uses the compression \"%s\", which is not read; the layer stays empty",
                layer->name.c_str(), _TMXFileName.c_str(), compression.c_str());
        }
    } else {
        skipLayerData();
        log("TMXMapInfo: layer \"%s\" in %s uses the encoding \"%s\", which is not read; the layer stays empty",
            layer->name.c_str(), _TMXFileName.c_str(), encoding.c_str());
    }
}

void TMXMapInfo::startChunk()
{
    // An infinite map keeps each layer in chunks placed around the origin: poured into the layer row by
    // row they would scramble it.
    if (!isInLayerData() || !lastLayer())
        return;
    if (!_infiniteMapReported) {
        _infiniteMapReported = true;
        log("TMXMapInfo: %s is an infinite map (layer data in chunks), which is not read; its tile layers stay empty",
            _TMXFileName.c_str());
    }
    if (_layerAttribs != 0)
        skipLayerData();
}

void TMXMapInfo::startObject(const ValueMap& attributes)
{
    // Only the objects of the map's own object groups are read.
    TMXObjectGroup* group = lastObjectGroup();
    const OpenElement* around = enclosingElement();
    if (!group || !around || around->owner != TMXProperty::OBJECTGROUP)
        return;
    ValueMap object;
    for (const char* name : { "name", "type", "width", "height", "gid" })
        object[name] = attribute(attributes, name);

    // Bottom-left corner in points, from the bottom of the map.
    const float scale = contentScaleFactor();
    const float x = static_cast<float>(integer(attributes, "x")) + group->positionOffset.x;
    const float y = _mapSize.height * _tileSize.height - static_cast<float>(integer(attributes, "y"))
        - group->positionOffset.y - static_cast<float>(integer(attributes, "height"));
    object["x"] = Value(x / scale);
    object["y"] = Value(y / scale);
    object["width"] = Value(static_cast<float>(integer(attributes, "width")) / scale);
    object["height"] = Value(static_cast<float>(integer(attributes, "height")) / scale);
    group->objects.push_back(Value(std::move(object)));
    currentElement().owner = TMXProperty::OBJECT;
}

void TMXMapInfo::startProperty(const ValueMap& attributes)
{
    const Value value = attribute(attributes, "value");
    const std::string name = text(attributes, "name");
    switch (propertyOwner()) {
    case TMXProperty::MAP:
        _properties.emplace(name, value);
        break;
    case TMXProperty::LAYER:
        if (TMXLayerInfo* layer = lastLayer())
            layer->properties.emplace(name, value);
        break;
    case TMXProperty::OBJECTGROUP:
        if (TMXObjectGroup* group = lastObjectGroup())
            group->properties.emplace(name, value);
        break;
    case TMXProperty::OBJECT:
        if (ValueMap* object = lastObject())
            (*object)[name] = value;
        break;
    case TMXProperty::TILE: {
        Value& tile = _tileProperties[static_cast<int>(_parentGID)];
        if (tile.getType() != Value::Type::MAP)
            tile = Value(ValueMap());
        tile.asValueMap()[name] = value;
        break;
    }
    case TMXProperty::NONE:
        break;
    }
}

void TMXMapInfo::startPoints(const ValueMap& attributes, const char* key)
{
    ValueMap* object = lastObject();
    const std::string points = text(attributes, "points");
    const OpenElement* around = enclosingElement();
    if (!object || points.empty() || !around || around->owner != TMXProperty::OBJECT)
        return;
    // The points stay in the file's pixels, shifted by the group's offset, and are not flipped.
    const Vec2& offset = lastObjectGroup()->positionOffset;
    ValueVector list;
    list.reserve(10);
    for (const std::string& pair : split(points, ' ')) {
        ValueMap point;
        if (!pair.empty()) {
            const std::vector<std::string> parts = split(pair, ',');
            point["x"] = Value(shiftedCoordinate(parts[0], offset.x));
            if (parts.size() > 1)
                point["y"] = Value(shiftedCoordinate(parts[1], offset.y));
        }
        list.push_back(Value(std::move(point)));
    }
    (*object)[key] = Value(list);
}

}  // namespace kite
