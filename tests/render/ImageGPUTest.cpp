// Decoded images on a real GPU (Mesa): compressed levels the GPU takes go to it as stored, the others
// are decoded, and both draw the file's colours.
#include "kite/core/Configuration.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"
#include "tests/render/ImageTestData.h"
#include "tests/support/GLTestFixture.h"

#include <GLES2/gl2ext.h>
#include <array>

namespace kite::test {
namespace {

using PixelFormat = Texture2D::PixelFormat;
using Rgba = std::array<uint8_t, 4>;

class ImageGPUTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Configuration::getInstance()->gatherGPUInfo();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GL::blendFunc(GL_ONE, GL_ZERO);
    }

    void TearDown() override { GLProgramCache::destroyInstance(); }

    // Draws the bound texture over the whole window and reads the middle.
    static Rgba drawBoundTexture()
    {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE);
        EXPECT_NE(program, nullptr);
        if (!program)
            return {};
        program->use();
        program->setUniformsForBuiltins();
        GL::bindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_TEX_COORD);
        static const GLfloat positions[] = { -1, 1, -1, -1, 1, 1, 1, -1 };
        static const GLfloat texCoords[] = { 0, 0, 0, 1, 1, 0, 1, 1 };
        glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readPixel(kWidth / 2, kHeight / 2);
    }
};

// Mesa takes S3TC: the levels stay compressed, one copy, each pointing at its blocks, and the texture
// uploads every level as stored.
TEST_F(ImageGPUTest, S3tcLevelsGoToTheGpuAsStored)
{
    if (!Configuration::getInstance()->supportsS3TC())
        GTEST_SKIP() << "this GL takes no S3TC";
    Decoded decoded = decodeBytes(readImageFile("dxt1_mipmaps.dds"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::S3TC_DXT1);
    ASSERT_EQ(image.getNumberOfMipmaps(), 3);
    EXPECT_EQ(image.getDataLen(), 24);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(image.getMipmaps()[level].address, image.getData() + level * 8);
        EXPECT_EQ(image.getMipmaps()[level].len, 8);
    }

    auto* texture = new Texture2D();
    texture->setAliasTexParameters();
    ASSERT_TRUE(texture->initWithImage(decoded.image.get()));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::S3TC_DXT1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GL::bindTexture2D(texture->getName());
    const Rgba drawn = drawBoundTexture();
    EXPECT_GE(drawn[0], 248);
    EXPECT_EQ(drawn[1], 0);
    EXPECT_EQ(drawn[2], 0);
    texture->release();
}

// Formats this GPU lacks are decoded and become ordinary textures.
TEST_F(ImageGPUTest, DecodedImagesDrawTheirColours)
{
    struct Case {
        const char* file;
        Rgba colour;
    };
    const Case cases[] = {
        { "atc_rgb.ktx", { 248, 0, 0, 255 } },
        { "etc1.pkm", { 138, 70, 2, 255 } },
        { "etc1_v3.pvr", { 138, 70, 2, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Decoded decoded = decodeBytes(readImageFile(c.file));
        ASSERT_TRUE(decoded.loaded);
        auto* texture = new Texture2D();
        texture->setAliasTexParameters();
        ASSERT_TRUE(texture->initWithImage(decoded.image.get()));
        GL::bindTexture2D(texture->getName());
        EXPECT_EQ(drawBoundTexture(), c.colour);
        texture->release();
    }
}

} // namespace
} // namespace kite::test
