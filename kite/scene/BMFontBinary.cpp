#include "kite/scene/BMFontConfiguration.h"

#include <cstring>

namespace kite {

namespace {

// Block types of the packed description.
enum BlockType : uint8_t { INFO = 1, COMMON = 2, PAGES = 3, CHARS = 4, KERNING_PAIRS = 5 };

constexpr size_t kBlockHeaderSize = 5;
constexpr size_t kInfoPaddingEnd = 11;  // padding up, right, down, left at bytes 7 to 10
constexpr size_t kCharRecordSize = 20;
constexpr size_t kKerningRecordSize = 10;
// Letters name their page in one byte.
constexpr uint32_t kMaxPages = 256;

uint16_t readU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseBinaryConfigFile(
    const unsigned char* data, size_t size, const std::string& controlFile)
{
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    // "BMF" and a version byte, then blocks of a type byte, a 32-bit body size and the body. A block
    // that does not fit in what remains ends the walk; every length is compared with what remains, so
    // no sum can overflow.
    size_t offset = 4;
    while (offset < size && size - offset >= kBlockHeaderSize) {
        const uint8_t type = data[offset];
        const size_t blockSize = readU32(data + offset + 1);
        offset += kBlockHeaderSize;
        if (blockSize > size - offset)
            break;
        const unsigned char* body = data + offset;
        offset += blockSize;

        switch (type) {
        case INFO:
            if (blockSize >= kInfoPaddingEnd) {
                _padding.top = body[7];
                _padding.right = body[8];
                _padding.bottom = body[9];
                _padding.left = body[10];
            }
            break;
        case COMMON:
            if (blockSize >= 2)
                _commonHeight = readU16(body);
            break;
        case PAGES: {
            // Zero-terminated names, page 0 first; one without its terminator ends at the block's end.
            size_t at = 0;
            for (uint32_t page = 0; at < blockSize && page < kMaxPages; ++page) {
                const auto* name = reinterpret_cast<const char*>(body + at);
                const size_t length = strnlen(name, blockSize - at);
                setPageFile(page, std::string(name, length), controlFile);
                at += length + 1;
            }
            break;
        }
        case CHARS:
            for (size_t record = 0; record < blockSize / kCharRecordSize; ++record) {
                const unsigned char* p = body + record * kCharRecordSize;
                BMFontDef def;
                def.charID = readU32(p);
                def.rect = Rect(readU16(p + 4), readU16(p + 6), readU16(p + 8), readU16(p + 10));
                def.xOffset = static_cast<int16_t>(readU16(p + 12));
                def.yOffset = static_cast<int16_t>(readU16(p + 14));
                def.xAdvance = static_cast<int16_t>(readU16(p + 16));
                def.page = p[18];
                addFontDef(def, *characterSet);
            }
            break;
        case KERNING_PAIRS:
            for (size_t record = 0; record < blockSize / kKerningRecordSize; ++record) {
                const unsigned char* p = body + record * kKerningRecordSize;
                addKerning(readU32(p), readU32(p + 4), static_cast<int16_t>(readU16(p + 8)));
            }
            break;
        default:
            break;
        }
    }
    return characterSet;
}

}  // namespace kite
