/*
 * Turns one layer of a TMX map into quads of a sprite batch over the tileset's image.
 * initWithTilesetInfo takes the tile array, map geometry and texture and sizes the atlas;
 * setupTiles, which needs that init first, walks every cell and, for each non-empty gid, sets one
 * reused sprite to that tile and copies its quad into the atlas. The position functions turn a
 * cell into layer points for each of the four orientations, and the vertex-z functions give its
 * depth. Removing a tile sprite clears its entry in the tile array.
 */
#include "kite/scene/TMXLayer.h"

#include "kite/core/Log.h"
#include "kite/core/ObjectArray.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace kite {

namespace {

// The first quads of a layer hold about a third of its cells; the atlas grows from there.
constexpr double kInitialQuadsPerCell = 0.35;

// Whether the whole part of value is odd; fmod keeps a value outside the integers' range defined.
bool isOdd(float value)
{
    // Example: -3.7 truncates to -3 and gives -1, so it is odd; 4.9 truncates to 4 and is even.
    return std::fmod(std::trunc(value), 2.0f) != 0.0f;
}

}  // namespace

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    auto* layer = new (std::nothrow) TMXLayer();
    if (!layer)
        return nullptr;
    if (!layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The tile array is freed here, so after a successful init the layer owns it.
TMXLayer::~TMXLayer()
{
    if (_tileSet)
        _tileSet->release();
    if (_reusedTile)
        _reusedTile->release();
    PlainArray::free(_atlasIndexArray);
    std::free(_tiles);
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    if (!layerInfo || !mapInfo || !layerInfo->tiles)
        return false;
    // Example: a 100 by 100 layer has 10000 cells and starts with 3501 quads, never more than
    // MAX_QUADS.
    const int64_t cells = layerInfo->cellCount();
    const int64_t capacity
        = std::min<int64_t>(static_cast<int64_t>(cells * kInitialQuadsPerCell + 1), TextureAtlas::MAX_QUADS);

    Director* director = Director::getInstance();
    TextureCache* textureCache = director ? director->getTextureCache() : nullptr;
    Texture2D* texture = tilesetInfo && textureCache ? textureCache->addImage(tilesetInfo->sourceImage) : nullptr;
    // A batch over no texture would draw nothing sensible: such a layer is not made at all.
    if (!texture || !SpriteBatchNode::initWithTexture(texture, capacity))
        return false;

    _layerName = layerInfo->name;
    _layerSize = layerInfo->layerSize;
    _tiles = layerInfo->tiles;
    _opacity = layerInfo->opacity;
    _properties = layerInfo->properties;
    // The director cannot be null here: a texture was found only through its texture cache.
    _contentScaleFactor = director->getContentScaleFactor();
    // Retained here and released in the destructor.
    tilesetInfo->retain();
    _tileSet = tilesetInfo;
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();
    _staggerIndex = mapInfo->getStaggerIndex();
    _hexSideLength = mapInfo->getHexSideLength();

    // The offset in tiles, and the one in pixels (which counts down).
    const Vec2 offset
        = calculateLayerOffset(layerInfo->offset) + Vec2(layerInfo->pixelOffset.x, -layerInfo->pixelOffset.y);
    setPosition(offset.x / _contentScaleFactor, offset.y / _contentScaleFactor);
    _atlasIndexArray = PlainArray::create(std::min<int64_t>(cells, TextureAtlas::MAX_QUADS));
    if (!_atlasIndexArray) {
        // Clearing it keeps the destructor, run by create's delete, from freeing the array.
        _tiles = nullptr;  // still the layer info's
        return false;
    }
    // The layer covers its cells in points.
    setContentSize(Size(_layerSize.width * _mapTileSize.width / _contentScaleFactor,
        _layerSize.height * _mapTileSize.height / _contentScaleFactor));
    // Fixed depth 0 unless the "kt_vertexz" property says otherwise in setupTiles.
    _useAutomaticVertexZ = false;
    _vertexZvalue = 0;
    return true;
}

std::string TMXLayer::getDescription() const
{
    char text[96];
    std::snprintf(text, sizeof(text), "<TMXLayer | tag = %d, size = %d,%d>", _tag, static_cast<int>(_mapTileSize.width),
        static_cast<int>(_mapTileSize.height));
    return text;
}

// Both addChild overloads ignore the child: a layer gets its quads only from its tile array.
void TMXLayer::addChild(Node*, int32_t, int32_t) { }

void TMXLayer::addChild(Node*, int32_t, const std::string&) { }

void TMXLayer::removeChild(Node* child, bool cleanup)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sprite->getParent() == this && _atlasIndexArray) {
        const int64_t atlasIndex = sprite->getAtlasIndex();
        // A sprite without a valid atlas index skips the tile bookkeeping and is only removed from
        // the batch.
        if (atlasIndex >= 0 && atlasIndex < _atlasIndexArray->count) {
            _tiles[_atlasIndexArray->data[atlasIndex]] = 0;
            _atlasIndexArray->removeAt(atlasIndex);
        }
    }
    SpriteBatchNode::removeChild(child, cleanup);
}

Value TMXLayer::getProperty(const std::string& name) const
{
    const auto found = _properties.find(name);
    // A missing property gives a value of type NONE, which parseInternalProperties checks for.
    return found == _properties.end() ? Value() : found->second;
}

// ---- Building the quads ----

void TMXLayer::setupTiles()
{
    Texture2D* texture = getTexture();
    // The image size is recorded in the tileset before the loop, where each tile's rect comes from
    // the tileset.
    _tileSet->imageSize = texture->getContentSizeInPixels();
    // Neighbouring tiles of the image must not bleed into each other.
    texture->setAliasTexParameters();
    parseInternalProperties();

    const auto width = static_cast<int64_t>(_layerSize.width);
    const auto height = static_cast<int64_t>(_layerSize.height);
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            // Cells are stored row by row: in a layer 10 wide, cell (3,2) is entry 23.
            const uint32_t gid = _tiles[x + y * width];
            if (gid == 0)
                continue;
            // Cells past the atlas limit are dropped with one log line.
            if (_atlasIndexArray->count == TextureAtlas::MAX_QUADS) {
                log("TMXLayer: layer \"%s\" has more than %lld tiles; the rest are left out", _layerName.c_str(),
                    static_cast<long long>(TextureAtlas::MAX_QUADS));
                return;
            }
            appendTileForGID(gid, Vec2(static_cast<float>(x), static_cast<float>(y)));
        }
    }
}

void TMXLayer::parseInternalProperties()
{
    // No property keeps depth 0; "automatic" gives each cell its own depth; any other value is a
    // fixed depth.
    const Value vertexZ = getProperty("kt_vertexz");
    if (vertexZ.getType() == Value::Type::NONE)
        return;
    if (vertexZ.asString() != "automatic") {
        _vertexZvalue = vertexZ.asInt();
        return;
    }
    _useAutomaticVertexZ = true;
    // Tiles overlap in depth: the alpha test keeps the clear parts of a tile from hiding those behind.
    const float alphaFuncValue = getProperty("kt_alpha_func").asFloat();
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST));
    GLProgram* program = getGLProgram();
    if (!program)
        return;
    const GLint location = glGetUniformLocation(program->getProgram(), GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE);
    // The program is put in use before its uniform is set.
    program->use();
    program->setUniformFloat(location, alphaFuncValue);
}

Sprite* TMXLayer::appendTileForGID(uint32_t gid, const Vec2& cell)
{
    // Flag bits are masked off for the comparison; a gid below the tileset's first belongs to no
    // tile of this set.
    if (gid == 0 || (gid & TMX_TILE_GID_MASK) < _tileSet->firstGid)
        return nullptr;
    Rect rect = _tileSet->getRectForGID(gid);
    // Pixels become points: a 64-pixel tile at content scale 2 is 32 points.
    rect = Rect(rect.origin.x / _contentScaleFactor, rect.origin.y / _contentScaleFactor,
        rect.size.width / _contentScaleFactor, rect.size.height / _contentScaleFactor);
    const int64_t cellIndex = static_cast<int64_t>(cell.x + cell.y * _layerSize.width);

    // One sprite serves every tile; its quad is copied into the atlas at the next free slot.
    Sprite* tile = reusedTileWithRect(rect);
    if (!tile)
        return nullptr;
    setupTileSprite(tile, cell, gid);
    const int64_t atlasIndex = _atlasIndexArray->count;
    insertQuadFromSprite(tile, atlasIndex);
    _atlasIndexArray->insertAt(cellIndex, atlasIndex);
    return tile;
}

// Created once and retained; the destructor releases it.
Sprite* TMXLayer::reusedTileWithRect(const Rect& rect)
{
    if (!_reusedTile) {
        _reusedTile = Sprite::createWithTextureRect(getTexture(), rect, false);
        if (!_reusedTile)
            return nullptr;
        _reusedTile->setBatchNode(this);
        _reusedTile->retain();
        return _reusedTile;
    }
    // Out of the batch while the rectangle changes, so the sprite does not write its quad meanwhile.
    _reusedTile->setBatchNode(nullptr);
    _reusedTile->setTextureRect(rect, false, rect.size);
    _reusedTile->setBatchNode(this);
    return _reusedTile;
}

void TMXLayer::setupTileSprite(Sprite* sprite, const Vec2& cell, uint32_t gid)
{
    const Vec2& tileOffset = _tileSet->tileOffset;
    const Vec2 position
        = getPositionAt(cell) + Vec2(tileOffset.x / _contentScaleFactor, -tileOffset.y / _contentScaleFactor);
    sprite->setPosition(position);
    sprite->setPositionZ(static_cast<float>(getVertexZForPos(cell)));
    // Anchor, opacity, flips and rotation are reset because the reused sprite still carries the
    // previous tile's settings.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setOpacity(_opacity);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setRotation(0.0f);

    const bool horizontal = gid & TMX_TILE_HORIZONTAL_FLAG;
    const bool vertical = gid & TMX_TILE_VERTICAL_FLAG;
    // On a hexagonal map the diagonal bit turns the tile by 60 degrees, which is not drawn (the map
    // says so): only the flips are.
    const bool diagonal = (gid & TMX_TILE_DIAGONAL_FLAG) && _layerOrientation != TMXOrientation::HEXAGONAL;
    // The tile turns about its centre, and the width and height swap places. Example: a 32 by 16
    // tile at (0,0) is centred at (8,16).
    if (diagonal) {
        // A diagonal flip is a quarter turn about the tile's centre, mirrored unless exactly one of the
        // other flags is set.
        const Size& size = sprite->getContentSize();
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(position.x + size.height / 2, position.y + size.width / 2);
        if (horizontal && !vertical) {
            sprite->setRotation(90.0f);
        } else if (vertical && !horizontal) {
            sprite->setRotation(270.0f);
        } else {
            // Both flags give 90 degrees and neither gives 270, each mirrored.
            sprite->setRotation(horizontal ? 90.0f : 270.0f);
            sprite->setFlippedX(true);
        }
    } else {
        sprite->setFlippedX(horizontal);
        sprite->setFlippedY(vertical);
    }
}

// ---- Positions ----

Vec2 TMXLayer::calculateLayerOffset(const Vec2& offset) const
{
    // Hexagonal layers get no tile offset.
    const float tileWidth = _mapTileSize.width;
    const float tileHeight = _mapTileSize.height;
    switch (_layerOrientation) {
    case TMXOrientation::ORTHOGONAL:
        return Vec2(offset.x * tileWidth, -offset.y * tileHeight);
    case TMXOrientation::ISOMETRIC:
        // Example: 64 by 32 tiles and offset (1,0) give (32,-16).
        return Vec2(tileWidth / 2 * (offset.x - offset.y), tileHeight / 2 * (-offset.x - offset.y));
    case TMXOrientation::STAGGERED:
        return Vec2(
            offset.x * tileWidth + (isOdd(std::fabs(offset.y)) ? tileWidth / 2 : 0.0f), offset.y * tileHeight * -0.5f);
    case TMXOrientation::HEXAGONAL:
        break;
    }
    return Vec2::ZERO;
}

Vec2 TMXLayer::getPositionAt(const Vec2& cell) const
{
    Vec2 position;
    switch (_layerOrientation) {
    case TMXOrientation::ORTHOGONAL:
        // Row 0 is at the top: in a layer 10 rows high with 32-pixel tiles, row 0 sits at y 288.
        position = Vec2(cell.x * _mapTileSize.width, _mapTileSize.height * (_layerSize.height - cell.y - 1));
        break;
    case TMXOrientation::ISOMETRIC:
        position = getPositionForIsoAt(cell);
        break;
    case TMXOrientation::HEXAGONAL:
        position = getPositionForHexAt(cell);
        break;
    case TMXOrientation::STAGGERED:
        position = getPositionForStaggeredAt(cell);
        break;
    }
    return Vec2(position.x / _contentScaleFactor, position.y / _contentScaleFactor);
}

Vec2 TMXLayer::getPositionForIsoAt(const Vec2& cell) const
{
    // Example: a 10 by 10 layer of 64 by 32 tiles puts cell (0,0) at (288,288), its top corner.
    return Vec2(_mapTileSize.width / 2 * (_layerSize.width + cell.x - cell.y - 1),
        _mapTileSize.height / 2 * (_layerSize.height * 2 - cell.x - cell.y - 2));
}

bool TMXLayer::isStaggered(float line) const
{
    // With an ODD stagger index the odd lines are shifted, otherwise the even ones.
    return isOdd(line) == (_staggerIndex == TMXStaggerIndex::ODD);
}

float TMXLayer::hexColumnWidth() const
{
    // Without a side length, that of half the tile: three quarters of a tile apart.
    if (_hexSideLength < 0)
        return _mapTileSize.width * 3 / 4;
    // A column is as wide as the flat side and one slanted side, in whole pixels.
    const float side = static_cast<float>(_hexSideLength);
    // Example: a 64-pixel tile with side 20 gives trunc(22) + 20 = 42; with side 32 it gives 48,
    // as with no side.
    return std::trunc((_mapTileSize.width - side) / 2) + side;
}

Vec2 TMXLayer::getPositionForHexAt(const Vec2& cell) const
{
    // Shifted columns sit half a tile lower.
    const float shift = isStaggered(cell.x) ? -_mapTileSize.height / 2 : 0.0f;
    return Vec2(cell.x * hexColumnWidth(), _mapTileSize.height * (_layerSize.height - cell.y - 1) + shift);
}

Vec2 TMXLayer::getPositionForStaggeredAt(const Vec2& cell) const
{
    // Rows are half a tile apart vertically; shifted rows move half a tile right.
    const float shift = isStaggered(cell.y) ? _mapTileSize.width / 2 : 0.0f;
    return Vec2(cell.x * _mapTileSize.width + shift, (_layerSize.height - cell.y - 1) * _mapTileSize.height / 2);
}

int32_t TMXLayer::getVertexZForPos(const Vec2& cell) const
{
    if (!_useAutomaticVertexZ)
        return _vertexZvalue;
    switch (_layerOrientation) {
    case TMXOrientation::ORTHOGONAL:
    case TMXOrientation::STAGGERED:
        // Example: in a layer 10 rows high, row 0 gets -10 and row 9 gets -1, so lower rows are
        // nearer.
        return static_cast<int32_t>(cell.y - _layerSize.height);
    case TMXOrientation::ISOMETRIC: {
        const auto deepest = static_cast<int32_t>(_layerSize.width + _layerSize.height);
        // Isometric depth grows with x + y, from -(width + height) at cell (0,0).
        return static_cast<int32_t>(cell.x + cell.y - static_cast<float>(deepest));
    }
    case TMXOrientation::HEXAGONAL:
        // Hexagonal layers get depth 0 even when it is automatic.
        break;
    }
    return 0;
}

}  // namespace kite
