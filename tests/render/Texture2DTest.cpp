/*
 * Tests Texture2D on a real GL context: uploads from raw bytes, mip levels, images and strings,
 * the fields a texture reports afterwards, the GL parameters and unpack alignment it leaves set,
 * and the reference counts of its programs. Drawing tests paint the texture over the whole window
 * with its own program and read back one pixel per quarter. Each test gets a fresh texture;
 * TearDown releases it, puts back the static default alpha format and content scale factor that
 * several tests change, and destroys the program cache.
 */
#include "kite/render/Texture2D.h"

#include "kite/core/Configuration.h"
#include "kite/core/FileUtils.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Image.h"
#include "tests/support/GLTestFixture.h"

#include <array>
#include <string>
#include <vector>

namespace kite::test {
namespace {

using PixelFormat = Texture2D::PixelFormat;
using Rgba = std::array<uint8_t, 4>;

class Texture2DTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Configuration::getInstance()->gatherGPUInfo();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The source colour replaces the destination, so read-back pixels are the texture's own
        // colours whatever their alpha.
        GL::blendFunc(GL_ONE, GL_ZERO);
        texture = new Texture2D();
    }

    void TearDown() override
    {
        texture->release();
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
        Texture2D::setContentScaleFactor(1.0f);
        GLProgramCache::destroyInstance();
    }

    // Draws the texture over the whole window with its own program, top row of the texture at the top.
    static void drawFullWindow(Texture2D* drawn)
    {
        GLProgram* program = drawn->getGLProgram();
        ASSERT_NE(program, nullptr);
        program->use();
        program->setUniformsForBuiltins();
        GL::bindTexture2D(drawn->getName());
        // With no vertex array object and no array buffer bound, the attribute pointers below are
        // read as client memory addresses rather than buffer offsets.
        GL::bindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_TEX_COORD);
        // Top left, bottom left, top right, bottom right.
        static const GLfloat positions[] = { -1, 1, -1, -1, 1, 1, 1, -1 };
        // t = 0 goes with the top two positions, so the texture's first row is drawn at the top of
        // the window.
        static const GLfloat texCoords[] = { 0, 0, 0, 1, 1, 0, 1, 1 };
        glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // ASSERT works here because the helper returns void; a failure ends only this helper, and
        // the caller carries on.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The colour drawn at the middle of each quarter of the window of a 2 x 2 texture.
    static std::array<Rgba, 4> quarters()
    {
        // The order is top-left, top-right, bottom-left, bottom-right, the order kQuadrantColors
        // lists them in.
        return { readPixel(kWidth / 4, kHeight * 3 / 4), readPixel(kWidth * 3 / 4, kHeight * 3 / 4),
            readPixel(kWidth / 4, kHeight / 4), readPixel(kWidth * 3 / 4, kHeight / 4) };
    }

    // Leaves the texture bound to GL_TEXTURE_2D as a side effect.
    static GLint boundTextureParameter(const Texture2D* t, GLenum parameter)
    {
        GL::bindTexture2D(t->getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    }

    static GLint unpackAlignment()
    {
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        return alignment;
    }

    // Uses EXPECT so a failed load is reported with its name and the image is still returned; the
    // caller owns it and must release it.
    static Image* loadImage(const std::string& name)
    {
        auto* image = new Image();
        EXPECT_TRUE(image->initFromFile(std::string(KITE_TEST_FILES_DIR) + "texture/" + name)) << name;
        return image;
    }

    Texture2D* texture = nullptr;
};

// Red, green / blue, white: top row first.
const unsigned char kQuadrants[16] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
const std::array<Rgba, 4> kQuadrantColors
    = { Rgba { 255, 0, 0, 255 }, Rgba { 0, 255, 0, 255 }, Rgba { 0, 0, 255, 255 }, Rgba { 255, 255, 255, 255 } };

TEST_F(Texture2DTest, StartsEmpty)
{
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::AUTO);
    EXPECT_EQ(texture->getBitsPerPixelForFormat(), 0u);
    EXPECT_TRUE(texture->isAntiAliasEnabled());
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getGLProgram(), nullptr);
    EXPECT_EQ(texture->getDescription(), "<Texture2D | Name = 0 | Dimensions = 0 x 0 | Coordinates = (0.00, 0.00)>");
    // A texture never uploaded has no GL name, and updateWithData fails on it.
    EXPECT_FALSE(texture->updateWithData(kQuadrants, 0, 0, 1, 1));
}

TEST_F(Texture2DTest, UploadsPixelsThatDrawTopRowFirst)
{
    texture->setAliasTexParameters();
    // The content size passed in (99 x 99) is not what getContentSizeInPixels reports below; the 2
    // x 2 pixel size is.
    ASSERT_TRUE(texture->initWithData(kQuadrants, 16, PixelFormat::RGBA8888, 2, 2, Size(99, 99)));

    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(2, 2));
    EXPECT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_EQ(texture->getBitsPerPixelForFormat(), 32u);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_EQ(
        texture->getGLProgram(), GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->getDescription(),
        "<Texture2D | Name = " + std::to_string(texture->getName())
            + " | Dimensions = 2 x 2 | Coordinates = (1.00, 1.00)>");

    drawFullWindow(texture);
    EXPECT_EQ(quarters(), kQuadrantColors);

    // One texel replaced in place.
    const unsigned char yellow[4] = { 255, 255, 0, 255 };
    // Offset (1, 1) with size 1 x 1 replaces the second texel of the second row, which draws in
    // the bottom-right quarter, quarters()[3].
    ASSERT_TRUE(texture->updateWithData(yellow, 1, 1, 1, 1));
    drawFullWindow(texture);
    EXPECT_EQ(quarters()[3], (Rgba { 255, 255, 0, 255 }));
    EXPECT_EQ(quarters()[0], kQuadrantColors[0]);
}

TEST_F(Texture2DTest, PicksTheWidestUnpackAlignmentTheRowsAllow)
{
    struct Case {
        PixelFormat format;
        int width;
        GLint alignment;
    };
    // Each row is width x bytes per pixel, and the expected alignment is the largest of 8, 4, 2
    // and 1 that divides it; for example, RGB565 3 wide is 6 bytes, which 2 divides but 4 does
    // not.
    const Case cases[] = {
        { PixelFormat::RGB888, 3, 1 }, // 9 bytes a row
        { PixelFormat::RGBA8888, 2, 8 }, // 8
        { PixelFormat::RGBA8888, 1, 4 }, // 4
        { PixelFormat::A8, 2, 2 }, // 2
        { PixelFormat::RGB565, 3, 2 }, // 6
    };
    const std::vector<unsigned char> pixels(64, 0x7F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Starts from an alignment other than the expected one, so a pass cannot come from
        // leftover state.
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment == 8 ? 1 : 8);
        ASSERT_TRUE(texture->initWithData(pixels.data(), 64, c.format, c.width, 2, Size()));
        EXPECT_EQ(unpackAlignment(), c.alignment);
    }

    // Several levels are read byte-aligned.
    MipmapInfo levels[2]
        = { { const_cast<unsigned char*>(pixels.data()), 16 }, { const_cast<unsigned char*>(pixels.data()), 4 } };
    // Two levels of RGBA8888, 16 bytes for 2 x 2 and 4 bytes for 1 x 1, both read from one buffer.
    ASSERT_TRUE(texture->initWithMipmaps(levels, 2, PixelFormat::RGBA8888, 2, 2));
    EXPECT_EQ(unpackAlignment(), 1);
}

TEST_F(Texture2DTest, RefusesUploadsItCannotMake)
{
    const std::vector<unsigned char> pixels(64, 0);
    MipmapInfo level = { const_cast<unsigned char*>(pixels.data()), 64 };
    struct Case {
        const char* name;
        int levels;
        PixelFormat format;
    };
    const Case cases[] = {
        { "no level", 0, PixelFormat::RGBA8888 },
        { "AUTO", 1, PixelFormat::AUTO },
        { "NONE", 1, PixelFormat::NONE },
        { "ETC has no row", 1, PixelFormat::ETC },
        { "ATC has no row", 1, PixelFormat::ATC_RGB },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refused upload leaves the texture without a GL name.
        EXPECT_FALSE(texture->initWithMipmaps(&level, c.levels, c.format, 2, 2));
        EXPECT_EQ(texture->getName(), 0u);
    }

    // This GPU takes no PVRTC: whether refused for want of compressed-texture support or by GL, the
    // upload fails and the texture stays empty.
    EXPECT_FALSE(texture->initWithMipmaps(&level, 1, PixelFormat::PVRTC4A, 8, 8));
    EXPECT_EQ(texture->getPixelsWide(), 0);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::AUTO);

    // Fewer bytes than the pixels: GL would read past the buffer.
    auto* fresh = new Texture2D();
    // A 2 x 2 RGBA8888 upload needs 16 bytes, one more than given.
    EXPECT_FALSE(fresh->initWithData(pixels.data(), 15, PixelFormat::RGBA8888, 2, 2, Size()));
    EXPECT_EQ(fresh->getName(), 0u);
    fresh->release();
}

TEST_F(Texture2DTest, AGLErrorDuringTheUploadFailsAndKeepsTheOldFields)
{
    ASSERT_TRUE(texture->initWithData(kQuadrants, 16, PixelFormat::RGBA8888, 2, 2, Size()));
    // Kept so the re-upload below can be checked to have deleted this GL name.
    const GLuint firstName = texture->getName();

    // An error some earlier call left behind is not this upload's.
    glEnable(0xFFFF);
    // The upload succeeds despite the error already pending, and replacing the contents deletes
    // the first GL name.
    ASSERT_TRUE(texture->initWithData(kQuadrants, 16, PixelFormat::RGBA8888, 1, 1, Size()));
    EXPECT_FALSE(glIsTexture(firstName));

    // Width -1 makes the upload fail; the name and the 1 x 1 size from the previous upload stay,
    // and no GL error is left pending.
    EXPECT_FALSE(texture->initWithData(nullptr, 0, PixelFormat::RGBA8888, -1, 4, Size()));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 1);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Texture2DTest, FiltersFollowTheAntiAliasSwitchAndTheMipLevels)
{
    const unsigned char pixels[20] = {};
    MipmapInfo levels[2] = { { const_cast<unsigned char*>(pixels), 16 }, { const_cast<unsigned char*>(pixels), 4 } };
    // Level 0 takes 16 bytes for 2 x 2 and level 1 takes 4 for 1 x 1, both from the zeroed array.
    ASSERT_TRUE(texture->initWithMipmaps(levels, 2, PixelFormat::RGBA8888, 2, 2));
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    // With mip levels the alias switch turns both the within-level and the between-level choice to
    // nearest.
    texture->setAliasTexParameters();
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // A re-upload keeps the switch.
    ASSERT_TRUE(texture->initWithData(pixels, 16, PixelFormat::RGBA8888, 2, 2, Size()));
    // The re-upload has no mip levels, so the alias setting gives plain GL_NEAREST.
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    texture->setAntiAliasTexParameters();
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    // Already antialiased: the filters set behind its back stay.
    GL::bindTexture2D(texture->getName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // The texture is already antialiased, so the call sets no GL parameter and the GL_NEAREST
    // written directly stays.
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(boundTextureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

TEST_F(Texture2DTest, ReleasingDeletesTheGLTextureAndThePrograms)
{
    ASSERT_TRUE(texture->initWithData(kQuadrants, 16, PixelFormat::RGBA8888, 2, 2, Size()));
    const GLuint name = texture->getName();
    GLProgram* program = texture->getGLProgram();
    // Count before the swap: setGLProgram drops the texture's hold on the old program by one and
    // takes one on the new program, whose count goes from 1 (this test's) to 2.
    const uint32_t references = program->getReferenceCount();

    auto* other = new GLProgram();
    texture->setGLProgram(other);
    EXPECT_EQ(program->getReferenceCount(), references - 1);
    EXPECT_EQ(other->getReferenceCount(), 2u);

    texture->release();
    // A fresh texture so TearDown has one to release; releasing the old one deleted its GL name
    // and dropped its hold on the program.
    texture = new Texture2D();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(other->getReferenceCount(), 1u);
    other->release();
}

TEST_F(Texture2DTest, ContentSizeIsInPoints)
{
    const std::vector<unsigned char> pixels(100 * 50 * 4, 0);
    ASSERT_TRUE(texture->initWithData(
        pixels.data(), static_cast<ssize_t>(pixels.size()), PixelFormat::RGBA8888, 100, 50, Size()));
    // The factor is set after the upload and read when the content size is asked for: 100 x 50
    // pixels at 2 gives 50 x 25 points.
    Texture2D::setContentScaleFactor(2.0f);
    EXPECT_EQ(texture->getContentSize(), Size(50, 25));
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(100, 50));
}

TEST_F(Texture2DTest, ImageInItsOwnFormatKeepsItsPixelsAndPremultipliedFlag)
{
    Image* image = loadImage("quadrants.png");
    texture->setAliasTexParameters();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    // The texture takes the image's premultiplied flag rather than setting its own.
    EXPECT_EQ(texture->hasPremultipliedAlpha(), image->hasPremultipliedAlpha());
    drawFullWindow(texture);
    EXPECT_EQ(quarters(), kQuadrantColors);
    image->release();
}

TEST_F(Texture2DTest, ImageIsConvertedToTheRequestedOrDefaultFormat)
{
    Image* image = loadImage("rgb_row.png");
    ASSERT_EQ(image->getRenderFormat(), PixelFormat::RGB888);

    // No RGB888 to A8 converter: the pixels stay as they are.
    ASSERT_TRUE(texture->initWithImage(image, PixelFormat::A8));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGB888);

    // With no format requested, the default alpha format applies, here RGBA4444 at 16 bits a
    // pixel.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    texture->setAliasTexParameters();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(texture->getBitsPerPixelForFormat(), 16u);

    // (200, 100, 50) and (16, 32, 64) keep their top nibbles, each expanded back by GL (n * 17).
    drawFullWindow(texture);
    // 200 has top nibble 12, giving 204; 100 gives 6 and 102; 50 gives 3 and 51; and 16, 32, 64
    // give 1, 2, 4, which become 17, 34, 68.
    EXPECT_EQ(readPixel(kWidth / 6, kHeight / 2), (Rgba { 12 * 17, 6 * 17, 3 * 17, 255 }));
    EXPECT_EQ(readPixel(kWidth / 2, kHeight / 2), (Rgba { 1 * 17, 2 * 17, 4 * 17, 255 }));
    image->release();
}

TEST_F(Texture2DTest, RefusesImagesLargerThanTheGPUTakes)
{
    EXPECT_FALSE(texture->initWithImage(nullptr));
    // The image is one pixel wider than the reported maximum texture size and one row high; it is
    // refused and no GL texture is made.
    const int width = Configuration::getInstance()->getMaxTextureSize() + 1;
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4, 0xFF);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawRGBA(pixels.data(), static_cast<ssize_t>(pixels.size()), width, 1, 8, false));
    EXPECT_FALSE(texture->initWithImage(image));
    EXPECT_EQ(texture->getName(), 0u);
    image->release();
}

TEST_F(Texture2DTest, TextIsRenderedByThePlatformUnlessThereIsNothingToRender)
{
    FontDefinition definition;
    definition._fontSize = 0;
    // Null text, empty text and a font of size 0 all fail and leave no GL name; at size 12 the
    // platform draws the text.
    EXPECT_FALSE(texture->initWithString(nullptr, definition));
    EXPECT_FALSE(texture->initWithString("", definition));
    EXPECT_FALSE(texture->initWithString("kite", definition)) << "a font of size 0 renders nothing";
    EXPECT_EQ(texture->getName(), 0u);

    definition._fontSize = 12;
    EXPECT_TRUE(texture->initWithString("kite", definition));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_GT(texture->getPixelsWide(), 10);
    // Text rendered by the platform is marked as having premultiplied alpha.
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
}

} // namespace
} // namespace kite::test
