#pragma once

#include "kite/core/Ref.h"
#include "kite/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kite {

struct tImageTGA;

// The pixels of one image file, ready for a texture: a pixel format, a size, the pixel bytes (or up to
// MIPMAP_MAX mip levels) and whether colours are premultiplied by alpha. Reads PNG, JPEG, TIFF, WebP,
// PVR (versions 2 and 3), PKM (ETC1), DDS (S3TC), KTX (ATC) and, for anything else, TGA, each possibly
// wrapped in gzip or a "KTZ!"/"KTZp" container. Compressed textures stay compressed when the GPU takes
// them and are decoded in software otherwise.
//
// Image files come from outside the program: every loader checks what it reads against the bytes it
// has, and a short or corrupt file fails (false) instead of producing pixels from outside its buffer.
// A failed load keeps why (getRefusal); loading a file also says it, once, through kite::log.
// An image is used by one thread at a time; decoding is safe on a loading thread.
class Image : public Ref {
public:
    enum class Format {
        JPG = 0,
        PNG = 1,
        TIFF = 2,
        WEBP = 3,
        PVR = 4,
        ETC = 5,
        S3TC = 6,
        ATITC = 7,
        TGA = 8,
        UNKNOWN = 10,
    };

    static constexpr int MIPMAP_MAX = 16;

    Image();
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Resolves path through FileUtils, reads the whole file and decodes it. A file that cannot be read
    // or decoded is logged with why.
    bool initFromFile(const std::string& path);
    // The same for a path that is already full; does not touch the resolver's cache, so it may run on
    // the texture cache's loading thread.
    bool setFilePathAndLoad(const std::string& fullPath);
    // Unwraps gzip or a "KTZ!"/"KTZp" container, recognises the format and decodes. The bytes are not
    // changed (an enciphered container is deciphered in a copy). Nothing is logged: the caller knows
    // where the bytes came from and says so with getRefusal.
    bool initFromMemory(const unsigned char* data, ssize_t dataLen);
    // Copies width x height RGBA8888 pixels; false for an empty size or fewer than width x height x 4
    // bytes. bitsPerComponent is not used.
    bool initWithRawRGBA(
        const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent, bool preMulti);

    unsigned char* getData() const { return _data; }
    ssize_t getDataLen() const { return _dataLen; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFileType() const { return _fileType; }
    Texture2D::PixelFormat getRenderFormat() const { return _renderFormat; }
    // Levels of a mipmapped or compressed image; they point into the data.
    const MipmapInfo* getMipmaps() const { return _mipmaps; }
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return _filePath; }
    // Why the last load failed, a phrase naming the format ("the TGA is colour-mapped (type 1), which is
    // not read"); empty after a load that succeeded.
    const std::string& getRefusal() const { return _refusal; }

    // Whether the render format is a compressed one of the pixel-format table.
    bool isCompressed() const;

    // The format the first bytes announce; UNKNOWN when none does (the TGA fallback then tries).
    static Format detectFormat(const unsigned char* data, ssize_t dataLen);
    // The format a compressed texture becomes on this GPU: PVRTC stays when supported and becomes
    // RGBA8888 otherwise, ETC stays when supported and becomes RGB888 otherwise; others are unchanged.
    static Texture2D::PixelFormat getDevicePixelFormat(Texture2D::PixelFormat format);
    // Whether PVR version 2 files hold premultiplied colours; set once at start-up.
    static void setPvrPremultipliedAlpha(bool haveAlphaPremultiplied);

protected:
    bool initWithPngData(const unsigned char* data, ssize_t dataLen);
    bool initWithJpgData(const unsigned char* data, ssize_t dataLen);
    bool initWithTiffData(const unsigned char* data, ssize_t dataLen);
    bool initWithWebpData(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRData(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRv2Data(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRv3Data(const unsigned char* data, ssize_t dataLen);
    bool initWithETCData(const unsigned char* data, ssize_t dataLen);
    bool initWithS3TCData(const unsigned char* data, ssize_t dataLen);
    bool initWithATITCData(const unsigned char* data, ssize_t dataLen);
    // Takes over the record's pixels (leaving it none).
    bool initWithTGAData(tImageTGA* tgaData);
    // Reads data that announces no format as a TGA, the only format without a signature.
    bool initWithUnrecognisedData(const unsigned char* data, ssize_t dataLen);

    // Multiplies each colour channel of RGBA8888 pixels by their alpha: (c x (a + 1)) >> 8.
    void premultipliedAlpha();

private:
    // Decodes a file's bytes, saying once why when they cannot be had.
    bool loadFileData(const unsigned char* data, ssize_t dataLen);
    // Keeps why the load fails (the first reason found, which is the most precise) and returns false.
    bool refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The name of the file type, as the refusals say it ("PNG", "DDS").
    const char* formatName() const;

    // Where one mip level lies in a compressed payload, and its size in pixels.
    struct CompressedLevel {
        int width;
        int height;
        size_t offset;
        size_t length;
    };
    // Decodes one level into width x height pixels of the decoded format; false on bad data.
    using LevelDecoder = bool (*)(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength,
        int width, int height, int mode);
    // Gives the bytes of one level of width x height; false when the count does not fit.
    using LevelSizer = std::function<bool(uint32_t width, uint32_t height, size_t& bytes)>;

    // Lays out levelCount levels from width x height, halving the sides from one to the next, each
    // `gap` bytes past the end of the one before; refused when a level does not fit in `available` bytes.
    bool layOutLevels(uint32_t width, uint32_t height, uint32_t levelCount, const LevelSizer& sizeLevel, size_t gap,
        size_t available, std::vector<CompressedLevel>& levels);
    // Recognises the format and runs its loader; data that announces none is tried as a TGA.
    bool decode(const unsigned char* data, ssize_t dataLen);
    // Frees the pixels and levels and returns their fields to the values of a new image; the file type
    // and path stay.
    void resetPixels();
    // Copies the payload span of the levels as stored and points the mipmaps into the copy.
    bool keepLevelsAsStored(const uint8_t* payload, const std::vector<CompressedLevel>& levels);
    // Decodes every level into one buffer of bytesPerPixel pixels, levels one after the other.
    bool decodeLevels(const uint8_t* payload, const std::vector<CompressedLevel>& levels, size_t bytesPerPixel,
        LevelDecoder decodeLevel, int mode);

    // What a file of 4 x 4 colour blocks (DDS, KTX) says about its levels, as its header gives them.
    struct BlockFile {
        uint32_t width;
        uint32_t height;
        uint32_t declaredLevels;
        size_t blockBytes;
        // Bytes between one level and the next (a size field).
        size_t gap;
        const uint8_t* payload;
        size_t available;
        // True when the GPU takes the blocks as they are, in storedFormat.
        bool gpuTakesBlocks;
        Texture2D::PixelFormat storedFormat;
        LevelDecoder decodeLevel;
        int mode;
    };
    // Lays out the file's levels (at most MIPMAP_MAX, down to 1 x 1) and keeps them for the GPU or
    // decodes them to RGBA8888. Block formats hold straight alpha.
    bool loadBlockLevels(const BlockFile& file);

    unsigned char* _data = nullptr;
    ssize_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    Texture2D::PixelFormat _renderFormat = Texture2D::PixelFormat::NONE;
    MipmapInfo _mipmaps[MIPMAP_MAX];
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = true;
    std::string _filePath;
    std::string _refusal;
};

}  // namespace kite
