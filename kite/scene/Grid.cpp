/*
 * Sets up the texture a grid captures into and the grabber that redirects drawing there, then runs
 * that capture around a node's drawing. The one-argument initWithSize makes a transparent texture
 * at the window's pixel size, rounded up to powers of two, and passes it to the three-argument
 * form. That form checks that the grid fits 16-bit indices, takes a reference to the texture,
 * computes the cell step, makes the grabber and has the subclass build its mesh. beforeDraw saves
 * the director's projection, switches to a pixel 2D projection and starts the capture. afterDraw
 * ends the capture, restores the projection, binds the texture and runs the subclass's beforeBlit,
 * blit and afterBlit hooks, so each afterDraw needs a beforeDraw before it.
 */
#include "kite/scene/Grid.h"

#include "kite/core/Log.h"
#include "kite/core/Utils.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Grabber.h"
#include "kite/render/Texture2D.h"

#include <cmath>
#include <memory>
#include <new>

namespace kite {
namespace {

// Cells across and up as whole numbers, when the mesh of that many cells can be indexed.
bool gridFitsShortIndices(const Size& gridSize)
{
    // The test is negated so that NaN sizes, which fail every comparison, are refused too. The
    // bound of 65536 keeps the +1 below from overflowing.
    if (!(gridSize.width >= 0.0f && gridSize.height >= 0.0f && gridSize.width < 65536.0f && gridSize.height < 65536.0f))
        return false;
    // Fractional sizes are truncated, so 10.7 cells counts as 10. For example, 255 x 255 cells is
    // 256 * 256 = 65536 points and is accepted, while 256 x 255 cells is 257 * 256 = 65792 points
    // and is refused.
    const int64_t across = static_cast<int64_t>(gridSize.width) + 1;
    const int64_t up = static_cast<int64_t>(gridSize.height) + 1;
    return across * up <= GridBase::MAX_GRID_POINTS;
}

}  // namespace

GridBase::~GridBase()
{
    // The texture was retained in initWithSize, and the grabber was made there.
    if (_texture)
        _texture->release();
    if (_grabber)
        _grabber->release();
}

bool GridBase::initWithSize(const Size& gridSize)
{
    const Size pixels = Director::getInstance()->getWinSizeInPixels();
    // Example: a 960 x 640 pixel window gets a 1024 x 1024 texture.
    const int width = nextPowerOfTwo(static_cast<int>(pixels.width));
    const int height = nextPowerOfTwo(static_cast<int>(pixels.height));
    if (width <= 0 || height <= 0)
        return false;

    // There are 4 bytes per RGBA8888 pixel, so 1024 x 1024 needs 4194304 bytes. The trailing ()
    // zero-fills the buffer, which makes every pixel transparent black.
    const size_t byteCount = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const std::unique_ptr<uint8_t[]> transparent(new (std::nothrow) uint8_t[byteCount]());
    if (!transparent)
        return false;

    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return false;
    // The content size is the window's real pixel size, while the texture itself is the padded
    // power-of-two size.
    if (!texture->initWithData(transparent.get(), static_cast<ssize_t>(byteCount), Texture2D::PixelFormat::RGBA8888,
            width, height, pixels)) {
        texture->release();
        return false;
    }
    // The three-argument form retains the texture itself, so this creation reference is released
    // whether or not it succeeds. On success the grid then holds the texture alone.
    const bool initialised = initWithSize(gridSize, texture, false);
    texture->release();
    return initialised;
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped)
{
    if (!texture)
        return false;
    if (!gridFitsShortIndices(gridSize)) {
        log("Grid: a grid of %g x %g cells has more points than 16-bit indices reach; refused", gridSize.width,
            gridSize.height);
        return false;
    }

    // A re-initialised grid starts inactive with no reuses left.
    _active = false;
    _reuseCount = 0;
    _gridSize = gridSize;
    // Retaining before releasing the old texture keeps the texture alive when the grid is given
    // the texture it already holds.
    texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
    _isTextureFlipped = flipped;

    const Size textureSize = _texture->getContentSize();
    // Each cell spans the texture's content size divided by the cell count. For example, a content
    // width of 960 over 16 cells gives a step of 60.
    _step.set(textureSize.width / _gridSize.width, textureSize.height / _gridSize.height);

    if (_grabber)
        _grabber->release();
    _grabber = new (std::nothrow) Grabber();
    if (!_grabber || !_grabber->isValid())
        return false;
    _grabber->grab(_texture);

    _shaderProgram = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE);
    // This is a virtual call: the subclass builds its mesh here, and the base version does
    // nothing.
    calculateVertexPoints();
    return true;
}

void GridBase::setActive(bool active)
{
    _active = active;
    if (!active) {
        Director* director = Director::getInstance();
        // Handing the director the projection it already has makes it apply that projection again,
        // replacing the viewport and matrices set by set2DProjection.
        director->setProjection(director->getProjection());
    }
}

void GridBase::set2DProjection()
{
    Director* director = Director::getInstance();
    const Size size = director->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));

    Mat4 orthographic;
    // The near and far planes are -1 and 1, and the projection maps 0..width by 0..height window
    // pixels onto the viewport.
    Mat4::createOrthographicOffCenter(0.0f, size.width, 0.0f, size.height, -1.0f, 1.0f, &orthographic);
    director->loadIdentityMatrix(Director::MatrixStackType::PROJECTION);
    director->multiplyMatrix(Director::MatrixStackType::PROJECTION, orthographic);
    // An identity modelview places drawn points directly in window pixels.
    director->loadIdentityMatrix(Director::MatrixStackType::MODELVIEW);
    GL::setProjectionMatrixDirty();
}

void GridBase::beforeDraw()
{
    // The projection is saved here because afterDraw reads it to restore the director.
    _directorProjection = Director::getInstance()->getProjection();
    set2DProjection();
    _grabber->beforeRender(_texture);
}

void GridBase::afterDraw(Node*)
{
    // The capture must end before the projection is restored and the texture is bound for
    // sampling. The blit hooks run last, against the restored projection.
    _grabber->afterRender(_texture);
    Director::getInstance()->setProjection(_directorProjection);
    GL::bindTexture2D(_texture->getName());
    beforeBlit();
    blit();
    afterBlit();
}

}  // namespace kite
