/*
 * Reads a TMX map with a SAX parser whose delegate is this reader; external tileset files are read
 * by the same reader, so their tilesets join the same lists. A stack of open elements, pushed on
 * each start and popped at the end of endElement, tells each handler what encloses it. When layer
 * data ends, base64 text is decoded, and inflated if compressed, into the last layer's zero-filled
 * GIDs.
 */
#include "kite/scene/TMXMapInfo.h"

#include "kite/core/Base64.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/ZipUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace kite {

namespace {

// The map's full path: found through the search paths, else where the system opens it, against the
// working directory. Tilesets and images are looked for beside it, so they are found wherever the
// map itself was.
std::string fullMapPath(const std::string& tmxFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(tmxFile);
    // An empty result or an absolute path is returned as is; a relative one is made absolute
    // against the working directory, or kept if that fails.
    if (path.empty() || files->isAbsolutePath(path))
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile)
{
    auto* mapInfo = new (std::nothrow) TMXMapInfo();
    if (!mapInfo)
        return nullptr;
    if (!mapInfo->initWithTMXFile(tmxFile)) {
        delete mapInfo;
        return nullptr;
    }
    mapInfo->autorelease();
    return mapInfo;
}

TMXMapInfo::TMXMapInfo() = default;

TMXMapInfo::~TMXMapInfo() = default;

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile)
{
    internalInit(tmxFile, "");
    if (parseXMLFile(_TMXFileName))
        return true;
    log("TMXMapInfo: cannot read the map \"%s\" (full path \"%s\")", tmxFile.c_str(), _TMXFileName.c_str());
    return false;
}

void TMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath)
{
    if (!tmxFileName.empty())
        _TMXFileName = fullMapPath(tmxFileName);
    if (!resourcePath.empty())
        _resources = resourcePath;
    _objectGroups.reserve(4);
    _currentString.clear();
    _storingCharacters = false;
    _layerAttribs = TMX_LAYER_ATTRIB_NONE;
    _openElements.clear();
    _currentFirstGID = -1;
}

bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename)
{
    SAXParser parser;
    if (!parser.init("UTF-8"))
        return false;
    parser.setDelegator(this);
    // parseFile calls startElement, endElement and textHandler on this reader; a nested tileset
    // file reuses the same state and element stack.
    return parser.parseFile(FileUtils::getInstance()->fullPathForFilename(xmlFilename));
}

std::string TMXMapInfo::pathBesideMap(const std::string& relativePath) const
{
    // For example "/maps/a.tmx" and "t.tsx" give "/maps/t.tsx"; without a slash the result is
    // "t.tsx", or "res/t.tsx" for a resource directory "res".
    const size_t slash = _TMXFileName.rfind('/');
    if (slash != std::string::npos)
        return _TMXFileName.substr(0, slash + 1) + relativePath;
    return _resources.empty() ? relativePath : _resources + "/" + relativePath;
}

bool TMXMapInfo::isOpen(const char* name) const
{
    return std::any_of(_openElements.begin(), _openElements.end(),
        [name](const OpenElement& element) { return element.name == name; });
}

bool TMXMapInfo::isInLayerData() const
{
    // The tile being started is last, so for map, layer, data, tile the data is second from the
    // end and the layer third.
    return _openElements.size() >= 3 && isEnclosedDirectlyBy("data")
        && _openElements[_openElements.size() - 3].name == "layer";
}

TMXProperty TMXMapInfo::propertyOwner()
{
    const OpenElement* around = enclosingElement();
    // An owned or left-out enclosing element answers without a log; only an unowned one that is
    // not left out is reported.
    if (!around || around->owner != TMXProperty::NONE || around->leftOut)
        return around ? around->owner : TMXProperty::NONE;
    // Said once per kind of element: the one whose <properties> these are.
    auto owner = _openElements.rbegin() + 1;
    while (owner + 1 != _openElements.rend() && owner->name == "properties")
        ++owner;
    // insert reports true only for a new name, so each element kind is logged once per reader.
    if (_unkeptPropertiesReported.insert(owner->name).second)
        log("TMXMapInfo: %s gives properties to <%s> elements, which are not kept", currentFile().c_str(),
            owner->name.c_str());
    return TMXProperty::NONE;
}

ValueMap* TMXMapInfo::lastObject() const
{
    TMXObjectGroup* group = lastObjectGroup();
    if (!group || group->objects.empty() || group->objects.back().getType() != Value::Type::MAP)
        return nullptr;
    return &group->objects.back().asValueMap();
}

// ---- Element ends and text ----

void TMXMapInfo::endElement(void*, const char* name)
{
    // The walk closes every element it opened; an end without a start changes nothing.
    if (_openElements.empty())
        return;
    // The ending element stays on the stack until the pop below, so this is its parent.
    const OpenElement* around = enclosingElement();
    // An image layer inside a left-out element ends silently; only the outermost one is reported.
    if (std::strcmp(name, "imagelayer") == 0 && !(around && around->leftOut)) {
        endImageLayer();
    } else if (isOpen("imagelayer")) {
        // Passed over with its image layer.
    } else if (std::strcmp(name, "data") == 0 && around && around->name == "layer") {
        // Skipped data has _layerAttribs of zero and matches neither branch, so nothing is decoded
        // or reset.
        if (_layerAttribs & TMX_LAYER_ATTRIB_BASE64) {
            _storingCharacters = false;
            endBase64Data();
            _currentString.clear();
        } else if (_layerAttribs & TMX_LAYER_ATTRIB_NONE) {
            _xmlTileIndex = 0;
        }
    } else if (std::strcmp(name, "tileset") == 0) {
        // Both the tileset inside an external file and the map's element naming that file end
        // here; either way the next inline tileset reads its own firstgid again.
        _recordFirstGID = true;
        endTileset();
    }
    _openElements.pop_back();
}

void TMXMapInfo::endImageLayer()
{
    const std::string shown = !_imageLayerPicture.empty() ? "the picture \"" + _imageLayerPicture + "\""
        : _imageLayerEmbedsPicture                         ? std::string("a picture embedded in the map")
                                                           : std::string("no picture");
    log("TMXMapInfo: image layer \"%s\" in %s shows %s; image layers are not drawn, so it is left out",
        _imageLayerName.c_str(), _TMXFileName.c_str(), shown.c_str());
}

void TMXMapInfo::endTileset()
{
    TMXTilesetInfo* tileset = lastTileset();
    if (!tileset)
        return;
    // Tiles with pictures of their own are not drawn at all, so their rectangles do not matter then.
    if (_tilePicturesFound)
        log("TMXMapInfo: tileset \"%s\" in %s gives its tiles pictures of their own, which are not read; its tiles "
            "are not drawn",
            tileset->name.c_str(), currentFile().c_str());
    else if (_tileRectsFound)
        log("TMXMapInfo: tileset \"%s\" in %s places its tiles by rectangles of their own, which are not read; its "
            "image is cut as a grid",
            tileset->name.c_str(), currentFile().c_str());
    if (_tileShapesFound)
        log("TMXMapInfo: tileset \"%s\" in %s gives its tiles collision shapes, which are not read",
            tileset->name.c_str(), currentFile().c_str());
    // A tileset file ends twice, in itself and in the map; the second end says nothing again.
    _tileRectsFound = false;
    _tilePicturesFound = false;
    _tileShapesFound = false;
}

void TMXMapInfo::textHandler(void*, const char* text, int length)
{
    // Only base64 layer data turns storing on, so the text of other elements is dropped.
    if (_storingCharacters && length > 0)
        _currentString.append(text, static_cast<size_t>(length));
}

void TMXMapInfo::skipLayerData()
{
    // Zero matches no encoding bit, so startTile stores no more GIDs and endElement decodes
    // nothing.
    _layerAttribs = 0;
    _storingCharacters = false;
    _currentString.clear();
    if (TMXLayerInfo* layer = lastLayer(); layer && layer->tiles)
        std::fill_n(layer->tiles, layer->cellCount(), 0u);
}

void TMXMapInfo::endBase64Data()
{
    TMXLayerInfo* layer = lastLayer();
    // Longer text is not decoded, its length being cast to unsigned int for the decoder; the tiles
    // stay as allocated.
    if (!layer || !layer->tiles || _currentString.size() > INT_MAX)
        return;
    // A 10 by 10 layer wants 100 cells of 4 bytes, 400 bytes.
    const size_t wanted = static_cast<size_t>(layer->cellCount()) * sizeof(uint32_t);

    unsigned char* bytes = nullptr;
    ssize_t length = base64Decode(reinterpret_cast<const unsigned char*>(_currentString.data()),
        static_cast<unsigned int>(_currentString.size()), &bytes);
    if (bytes && (_layerAttribs & (TMX_LAYER_ATTRIB_GZIP | TMX_LAYER_ATTRIB_ZLIB))) {
        unsigned char* inflated = nullptr;
        // The layer's byte count is given for both size arguments; bytes past it are never copied,
        // as count below is capped at wanted.
        length = ZipUtils::inflateMemoryWithLimit(
            bytes, length, &inflated, static_cast<ssize_t>(wanted), static_cast<ssize_t>(wanted));
        std::free(bytes);
        bytes = inflated;
    }
    if (!bytes) {
        log("TMXMapInfo: the data of layer \"%s\" in %s does not decode; the layer stays empty", layer->name.c_str(),
            _TMXFileName.c_str());
        return;
    }
    // Short data is logged but still copied; the remaining cells keep zero.
    if (static_cast<size_t>(length) < wanted)
        log("TMXMapInfo: layer \"%s\" in %s has %zd of its %zu bytes of tiles; the rest stay empty",
            layer->name.c_str(), _TMXFileName.c_str(), length, wanted);
    // GIDs are stored little-endian, whatever the machine.
    const size_t count = std::min(static_cast<size_t>(length), wanted) / sizeof(uint32_t);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* gid = bytes + i * sizeof(uint32_t);
        // Bytes 01 00 00 80 give 0x80000001, the top flip bit kept in the GID.
        layer->tiles[i] = uint32_t(gid[0]) | uint32_t(gid[1]) << 8 | uint32_t(gid[2]) << 16 | uint32_t(gid[3]) << 24;
    }
    std::free(bytes);
}

}  // namespace kite
