/*
 * Uploads pixel data into one GL texture object and keeps the fields that describe it.
 * initWithString, like initWithImage in the image file, ends in initWithData, which wraps a single
 * level and calls initWithMipmaps. That call checks the format and the level lengths, sets the
 * unpack alignment, makes a new texture name, sets the filters and uploads every level; only after
 * all of that does it record the size, format and flags. Two file-scope globals are shared by
 * every texture: the content scale factor, which turns point sizes into pixels for device text and
 * pixel sizes back into points, and the default alpha pixel format.
 */
#include "kite/render/Texture2D.h"

#include "kite/core/Configuration.h"
#include "kite/core/Data.h"
#include "kite/core/Utils.h"
#include "kite/render/DeviceHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"

#include <cstdio>
#include <cstdlib>

namespace kite {

namespace {

// Stays AUTO until set; initWithString then keeps RGBA8888.
Texture2D::PixelFormat g_defaultAlphaPixelFormat = Texture2D::PixelFormat::AUTO;
// Only setContentScaleFactor changes it, and only to a positive value, so the divisions by it
// never divide by zero.
float g_contentScaleFactor = 1.0f;

// The widest alignment that tightly packed rows of this many bytes satisfy.
GLint unpackAlignmentForRow(int64_t bytesPerRow)
{
    // GL pads each source row to the unpack alignment, so the alignment must divide the tight row
    // size. For example, 10 RGB888 pixels make 30 bytes, giving 2; 8 pixels make 24 bytes, giving
    // 8.
    if (bytesPerRow % 8 == 0)
        return 8;
    if (bytesPerRow % 4 == 0)
        return 4;
    if (bytesPerRow % 2 == 0)
        return 2;
    return 1;
}

// True when the device supports any one of the four compressed families.
bool anyCompressedTextureSupport()
{
    const Configuration* configuration = Configuration::getInstance();
    return configuration->supportsPVRTC() || configuration->supportsETC() || configuration->supportsS3TC()
        || configuration->supportsATITC();
}

// Errors left by earlier GL calls must not be taken for a failed upload.
void clearGLErrors()
{
    // Capped at 32 reads so that a context which keeps reporting errors cannot keep this loop
    // going without end.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) { }
}

// The code the platform's text rendering takes: vertical alignment in the high nibble (top 1,
// bottom 2, centre 3), horizontal in the low one (left 1, right 2, centre 3); -1 for an unknown
// vertical alignment.
int textAlignmentCode(const FontDefinition& definition)
{
    int vertical = 0;
    // Example: BOTTOM with RIGHT gives 0x20 | 0x2 = 0x22. Every horizontal value other than LEFT
    // and CENTER falls to the right code, 2.
    switch (definition._vertAlignment) {
    case TextVAlignment::TOP:
        vertical = 0x10;
        break;
    case TextVAlignment::CENTER:
        vertical = 0x30;
        break;
    case TextVAlignment::BOTTOM:
        vertical = 0x20;
        break;
    default:
        return -1;
    }
    switch (definition._alignment) {
    case TextHAlignment::LEFT:
        return vertical | 0x1;
    case TextHAlignment::CENTER:
        return vertical | 0x3;
    default:
        return vertical | 0x2;
    }
}

// What the device's text drawing is asked for a text: the definition in pixels (out), and the
// alignment code; -1 when nothing is to be drawn.
int deviceTextRequest(const char* text, const FontDefinition& textDefinition, FontDefinition& scaled)
{
    // Null or empty text gives -1, so callers return before asking the device for anything.
    if (!text || !*text)
        return -1;
    scaled = textDefinition;
    // Point sizes become pixel sizes; for example, a 20-point font at factor 2 is requested at 40.
    scaled._fontSize = utils::truncatedToInt(static_cast<float>(scaled._fontSize) * g_contentScaleFactor);
    scaled._dimensions.width *= g_contentScaleFactor;
    scaled._dimensions.height *= g_contentScaleFactor;
    scaled._stroke._strokeSize *= g_contentScaleFactor;
    // The device is always asked to draw without a shadow.
    scaled._shadow._shadowEnabled = false;
    return textAlignmentCode(textDefinition);
}

} // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D()
{
    // Drops the program reference that setGLProgram took, and deletes the GL texture only if one
    // was made.
    if (_shaderProgram)
        _shaderProgram->release();
    if (_name)
        GL::deleteTexture(_name);
}

std::string Texture2D::getDescription() const
{
    char text[160];
    std::snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>",
        _name, static_cast<long>(_pixelsWide), static_cast<long>(_pixelsHigh), _maxS, _maxT);
    return text;
}

Size Texture2D::getContentSize() const
{
    // Pixels to points; for example, 200 pixels at factor 2 give 100.
    return Size(_contentSize.width / g_contentScaleFactor, _contentSize.height / g_contentScaleFactor);
}

void Texture2D::setGLProgram(GLProgram* program)
{
    // Retaining before releasing keeps the program alive when the same program is set again.
    if (program)
        program->retain();
    if (_shaderProgram)
        _shaderProgram->release();
    _shaderProgram = program;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
    const Size& /*contentSize*/)
{
    MipmapInfo level;
    level.address = static_cast<unsigned char*>(const_cast<void*>(data));
    // The length is narrowed to int.
    level.len = static_cast<int>(dataLen);
    return initWithMipmaps(&level, 1, pixelFormat, pixelsWide, pixelsHigh);
}

bool Texture2D::initWithMipmaps(
    const MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh)
{
    if (!mipmaps || mipmapsNum < 1)
        return false;
    const PixelFormatInfoMap& table = getPixelFormatInfoMap();
    const auto row = table.find(pixelFormat);
    if (row == table.end())
        return false;
    const PixelFormatInfo& info = row->second;
    // A compressed format is refused outright on a device with no compressed support.
    if (info.compressed && !anyCompressedTextureSupport())
        return false;

    // GL reads every level in full: an uncompressed level shorter than its pixels is refused before it
    // can be read past its end.
    if (!info.compressed) {
        int64_t width = pixelsWide;
        int64_t height = pixelsHigh;
        for (int i = 0; i < mipmapsNum; ++i) {
            // Computed in 64 bits. For example, RGBA8888 (32 bpp) at 256x256 needs 262144 bytes on
            // level 0 and 65536 on level 1. Levels with a null address are skipped here; GL then
            // allocates them without data.
            const int64_t needed = width * info.bpp / 8 * height;
            if (mipmaps[i].address && mipmaps[i].len < needed)
                return false;
            // Halves each side down to a minimum of 1; for example, 5x3, then 2x1, then 1x1.
            width = width > 1 ? width >> 1 : 1;
            height = height > 1 ? height >> 1 : 1;
        }
    }

    GLint alignment = 1;
    // Compressed and multi-level uploads keep alignment 1. A single uncompressed level takes the
    // widest alignment its rows satisfy.
    if (!info.compressed && mipmapsNum == 1)
        alignment = unpackAlignmentForRow(static_cast<int64_t>(pixelsWide) * info.bpp / 8);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    // The old texture is deleted before the new one is made. The fields describing the texture are
    // only replaced after every level has uploaded.
    if (_name) {
        GL::deleteTexture(_name);
        _name = 0;
    }
    glGenTextures(1, &_name);
    GL::bindTexture2D(_name);

    // A mipmapped texture needs a mipmap minification filter, and _antialiasEnabled picks linear
    // over nearest. For example, an antialiased texture with 3 levels gets
    // GL_LINEAR_MIPMAP_NEAREST.
    const bool manyLevels = mipmapsNum > 1;
    GLint minFilter = manyLevels ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (_antialiasEnabled)
        minFilter = manyLevels ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Clearing first means that the glGetError after each level reports only that level's upload.
    clearGLErrors();
    int width = pixelsWide;
    int height = pixelsHigh;
    for (int i = 0; i < mipmapsNum; ++i) {
        // Only compressed uploads pass len; GL reads uncompressed levels by their width, height
        // and type.
        if (info.compressed) {
            glCompressedTexImage2D(
                GL_TEXTURE_2D, i, info.internalFormat, width, height, 0, mipmaps[i].len, mipmaps[i].address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(info.internalFormat), width, height, 0, info.format,
                info.type, mipmaps[i].address);
        }
        // Returns at the first failing level; the texture keeps the new name and the levels
        // uploaded so far, and the fields keep their previous values.
        if (glGetError() != GL_NO_ERROR)
            return false;
        width = width > 1 ? width >> 1 : 1;
        height = height > 1 ? height >> 1 : 1;
    }

    // The content size is the pixel size and the whole texture is used (maxS and maxT are 1).
    // Premultiplied alpha is reset here, and callers set it after a successful upload.
    _contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _pixelFormat = pixelFormat;
    _maxS = 1.0f;
    _maxT = 1.0f;
    _hasPremultipliedAlpha = false;
    _hasMipmaps = manyLevels;
    // Every successful upload installs the built-in position-texture program, replacing any
    // program set before.
    setGLProgram(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    return true;
}

bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height)
{
    if (!_name)
        return false;
    // A texture whose upload failed keeps its name but has no uncompressed format to write in.
    const PixelFormatInfoMap& table = getPixelFormatInfoMap();
    const auto row = table.find(_pixelFormat);
    if (row == table.end() || row->second.compressed)
        return false;
    const PixelFormatInfo& info = row->second;
    // The rectangle is read in the texture's own format and type, at level 0, with whatever unpack
    // alignment is currently set.
    GL::bindTexture2D(_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, info.format, info.type, data);
    return true;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition)
{
    FontDefinition scaled;
    const int alignment = deviceTextRequest(text, textDefinition, scaled);
    if (alignment < 0)
        return false;

    int width = 0;
    int height = 0;
    bool premultiplied = false;
    // The device fills in the bitmap's pixel width and height and reports whether its colours are
    // premultiplied.
    const Data bitmap = deviceTextureDataForText(text, scaled, alignment, width, height, premultiplied);
    // Computed in 64 bits for RGBA8888; for example, 100x20 needs 8000 bytes. A shorter bitmap is
    // refused before anything is read from it.
    const int64_t expected = static_cast<int64_t>(width) * height * 4;
    if (bitmap.isNull() || width <= 0 || height <= 0 || bitmap.getSize() < expected)
        return false;

    unsigned char* pixels = bitmap.getBytes();
    ssize_t pixelsLen = static_cast<ssize_t>(expected);
    PixelFormat format = PixelFormat::RGBA8888;
    // The converter returns the format it actually produced, and that format is the one uploaded;
    // when nothing is converted, pixels stays the bitmap's own buffer.
    if (g_defaultAlphaPixelFormat != PixelFormat::AUTO && g_defaultAlphaPixelFormat != PixelFormat::RGBA8888)
        format = convertRGBA8888ToFormat(bitmap.getBytes(), pixelsLen, g_defaultAlphaPixelFormat, &pixels, &pixelsLen);

    const bool uploaded = initWithData(pixels, pixelsLen, format, width, height, Size());
    // Only a converted buffer is a new allocation to free here; unconverted pixels belong to
    // bitmap.
    if (pixels != bitmap.getBytes())
        std::free(pixels);
    // Set after initWithMipmaps has reset the flag to false.
    if (uploaded)
        _hasPremultipliedAlpha = premultiplied;
    return uploaded;
}

Size Texture2D::getStringSize(const char* text, const FontDefinition& textDefinition)
{
    FontDefinition scaled;
    const int alignment = deviceTextRequest(text, textDefinition, scaled);
    int width = 0;
    int height = 0;
    // Makes the same device request as initWithString, so the measured size matches the texture.
    // For example, 300x60 pixels at factor 2 come back as 150x30.
    if (alignment < 0 || !deviceTextureSizeForText(text, scaled, alignment, width, height) || width <= 0 || height <= 0)
        return Size::ZERO;
    return Size(static_cast<float>(width) / g_contentScaleFactor, static_cast<float>(height) / g_contentScaleFactor);
}

void Texture2D::applyFilters(GLint minFilter, GLint magFilter)
{
    if (!_name)
        return;
    GL::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

void Texture2D::setAntiAliasTexParameters()
{
    // The flag also picks the filters for the next upload, so it is updated even when there is no
    // texture to change yet.
    if (_antialiasEnabled)
        return;
    _antialiasEnabled = true;
    applyFilters(_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR);
}

void Texture2D::setAliasTexParameters()
{
    if (!_antialiasEnabled)
        return;
    _antialiasEnabled = false;
    applyFilters(_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST, GL_NEAREST);
}

// Zero and negative factors are ignored, and the previous factor is kept.
void Texture2D::setContentScaleFactor(float factor)
{
    // Sizes are divided by it.
    if (factor > 0.0f)
        g_contentScaleFactor = factor;
}

float Texture2D::getContentScaleFactor()
{
    return g_contentScaleFactor;
}

// Read by initWithString and by the one-argument initWithImage.
void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format)
{
    g_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat()
{
    return g_defaultAlphaPixelFormat;
}

unsigned int Texture2D::getBitsPerPixelForFormat() const
{
    return getBitsPerPixelForFormat(_pixelFormat);
}

} // namespace kite
