// Mip levels of compressed-texture files (PVR, DDS, KTX): kept as they are for the GPU, or decoded.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/ImageByteCount.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kite {

// Each level starts where the previous one ended plus the gap, and both sides are halved each
// time. For DXT1 8 x 8 with a gap of 4, level 0 is 32 bytes at 0, level 1 is 8 bytes at 36, and
// level 2 (2 x 2, still one block) is 8 bytes at 48.
bool Image::layOutLevels(uint32_t width, uint32_t height, uint32_t levelCount, const LevelSizer& sizeLevel,
    size_t gap, size_t available, std::vector<CompressedLevel>& levels)
{
    size_t offset = 0;
    for (uint32_t i = 0; i < levelCount; ++i) {
        size_t length = 0;
        // The gap can push offset past available, so that test comes first. After it, available -
        // offset cannot wrap.
        if (!sizeLevel(width, height, length) || offset > available || length > available - offset) {
            return refuse(
                "the %s ends before its level %u (%u x %u pixels) does", formatName(), unsigned(i), width, height);
        }
        levels.push_back({ int(width), int(height), offset, length });
        offset += length + gap;
        width = imagebytes::halveSide(width);
        height = imagebytes::halveSide(height);
    }
    return true;
}

bool Image::loadBlockLevels(const BlockFile& file)
{
    // The cap at INT_MAX is there because CompressedLevel stores the sides as int.
    if (file.width == 0 || file.height == 0 || file.width > INT_MAX || file.height > INT_MAX)
        return refuse("the %s declares a size of %u x %u pixels", formatName(), file.width, file.height);
    // Levels past MIPMAP_MAX, or past 1 x 1, are left out.
    const uint32_t levelCount = std::min(imagebytes::storedLevelCount(file.declaredLevels, MIPMAP_MAX),
        imagebytes::levelsDownToOnePixel(file.width, file.height));
    // Blocks are 4 x 4 with no minimum count, so a 1 x 1 level still costs one block.
    const auto sizeLevel = [&file](uint32_t levelWidth, uint32_t levelHeight, size_t& bytes) {
        return imagebytes::blockLevelBytes(levelWidth, levelHeight, 4, 4, 0, file.blockBytes, bytes);
    };
    std::vector<CompressedLevel> levels;
    if (!layOutLevels(file.width, file.height, levelCount, sizeLevel, file.gap, file.available, levels))
        return false;

    _hasPremultipliedAlpha = false;
    // Stored blocks keep their format. Otherwise every level becomes RGBA8888, 4 bytes per pixel.
    if (file.gpuTakesBlocks) {
        _renderFormat = file.storedFormat;
        return keepLevelsAsStored(file.payload, levels);
    }
    _renderFormat = Texture2D::PixelFormat::RGBA8888;
    return decodeLevels(file.payload, levels, 4, file.decodeLevel, file.mode);
}

// One buffer holds the whole span from the first level to the end of the last, gaps included. Each
// mipmap points into it at its payload offset minus first.
bool Image::keepLevelsAsStored(const uint8_t* payload, const std::vector<CompressedLevel>& levels)
{
    if (levels.empty() || levels.size() > size_t(MIPMAP_MAX))
        return refuse("the %s has %zu levels", formatName(), levels.size());
    for (const CompressedLevel& level : levels) {
        if (level.length > size_t(INT_MAX))
            return refuse("a level of the %s holds %zu bytes, more than a texture takes", formatName(), level.length);
    }
    // layOutLevels gives increasing offsets, so the front level starts the span and the back level
    // ends it.
    const size_t first = levels.front().offset;
    const size_t end = levels.back().offset + levels.back().length;
    // One byte at least, so that the data of an empty level is still a buffer of its own.
    _data = static_cast<unsigned char*>(std::malloc(end - first > 0 ? end - first : 1));
    if (!_data)
        return refuse("no memory for the %s's %zu bytes of levels", formatName(), end - first);
    std::memcpy(_data, payload + first, end - first);
    _dataLen = ssize_t(end - first);
    for (const CompressedLevel& level : levels)
        _mipmaps[_numberOfMipmaps++] = { _data + (level.offset - first), int(level.length) };
    _width = levels.front().width;
    _height = levels.front().height;
    return true;
}

// Every level is sized and summed before anything is allocated. The levels are then decoded into
// consecutive slices of one buffer, so a too-large level is refused before any memory is used.
bool Image::decodeLevels(const uint8_t* payload, const std::vector<CompressedLevel>& levels, size_t bytesPerPixel,
    LevelDecoder decodeLevel, int mode)
{
    if (levels.empty() || levels.size() > size_t(MIPMAP_MAX))
        return refuse("the %s has %zu levels", formatName(), levels.size());
    // The array is filled only after the size check above limits the count to MIPMAP_MAX.
    size_t levelBytes[MIPMAP_MAX];
    size_t total = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Each level must fit in an int, because the mipmap length is stored as int, and the
        // running total must not overflow.
        if (!imageByteCount(levels[i].width, levels[i].height, bytesPerPixel, levelBytes[i])
            || levelBytes[i] > size_t(INT_MAX) || __builtin_add_overflow(total, levelBytes[i], &total)) {
            return refuse("the %s's level of %d x %d pixels decodes to more than a texture takes", formatName(),
                levels[i].width, levels[i].height);
        }
    }
    // Zeroed: pixels a decoder does not cover stay transparent black.
    _data = static_cast<unsigned char*>(std::calloc(total > 0 ? total : 1, 1));
    if (!_data)
        return refuse("no memory for the %s's %zu bytes of decoded levels", formatName(), total);
    _dataLen = ssize_t(total);
    size_t decodedOffset = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const CompressedLevel& level = levels[i];
        unsigned char* decoded = _data + decodedOffset;
        if (!decodeLevel(payload + level.offset, level.length, decoded, levelBytes[i], level.width, level.height, mode))
            return refuse("the %s's level %zu does not decode", formatName(), i);
        // The mipmap length is the decoded size of the level, not its compressed length.
        _mipmaps[_numberOfMipmaps++] = { decoded, int(levelBytes[i]) };
        decodedOffset += levelBytes[i];
    }
    _width = levels.front().width;
    _height = levels.front().height;
    return true;
}

} // namespace kite
