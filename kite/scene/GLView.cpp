/*
 * Fits the design resolution to the frame. setFrameSize stores the pixel size, and
 * updateDesignResolutionSize derives the two scales and a centred viewport rect from the frame
 * size, the design size and the policy. The viewport, scissor and touch conversions then map
 * between design points and frame pixels through these same scales and viewport origin. The GL
 * context attributes are one static shared by every view.
 */
#include "kite/scene/GLView.h"

#include "kite/scene/Director.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>

namespace kite {
namespace {

// One value for the whole process, read by the platform layer when it creates the surface, so it
// must be set before then.
GLContextAttrs s_glContextAttrs;

} // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    s_glContextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs()
{
    return s_glContextAttrs;
}

GLView::GLView() = default;

GLView::~GLView() = default;

void GLView::pollEvents()
{
    pollInputEvents();
}

void GLView::pollInputEvents() { }

const Size& GLView::getFrameSize() const
{
    return _screenSize;
}

void GLView::setFrameSize(float width, float height)
{
    _screenSize = Size(width, height);
    // The design size is overwritten and nothing is recomputed, so call setDesignResolutionSize
    // after any frame change.
    _designResolutionSize = _screenSize;
}

bool GLView::setContentScaleFactor(float scaleFactor)
{
    return false;
}

float GLView::getContentScaleFactor() const
{
    return 1.0f;
}

bool GLView::isRetinaDisplay() const
{
    return false;
}

void* GLView::getEAGLView() const
{
    return nullptr;
}

Size GLView::getVisibleSize() const
{
    // Example: frame 1920x1080, design 960x640, scale max(2, 1.6875) = 2, visible size 960x540.
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const
{
    // This centres the cropped part: with the numbers above, the origin is (0, (640 - 540) / 2 =
    // 50).
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2.0f,
            (_designResolutionSize.height - _screenSize.height / _scaleY) / 2.0f);
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const
{
    return Rect(getVisibleOrigin(), getVisibleSize());
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    // A negative (or NaN) size would reach the director as its window size; refuse it like zero.
    if (!(width > 0.0f && height > 0.0f))
        return;
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

const Size& GLView::getDesignResolutionSize() const
{
    return _designResolutionSize;
}

void GLView::updateDesignResolutionSize()
{
    // This also keeps the divisions below away from zero.
    if (!(_screenSize.width > 0.0f && _screenSize.height > 0.0f && _designResolutionSize.width > 0.0f
            && _designResolutionSize.height > 0.0f))
        return;

    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;

    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
        // Frame 1920x1080 and design 960x640 give a viewport of 1920x1280 at y = -100, running
        // past the frame.
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        // The same sizes give scale 1.6875 and a viewport of 1620x1080 at x = 150.
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        // Frame 1920x1080 and design height 640 give ceil(1920 / 1.6875) = 1138, so the viewport
        // can come out a fraction wider than the frame.
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
        break;
    }

    const float viewPortWidth = _designResolutionSize.width * _scaleX;
    const float viewPortHeight = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - viewPortWidth) / 2.0f, (_screenSize.height - viewPortHeight) / 2.0f,
        viewPortWidth, viewPortHeight);

    Director* director = Director::getInstance();
    if (!director)
        return;
    // This can be the adjusted design size from FIXED_HEIGHT or FIXED_WIDTH; the stats label and
    // GL defaults are rebuilt for it.
    director->_winSizeInPoints = getDesignResolutionSize();
    director->createStatsLabel();
    director->setGLDefaultValues();
}

void GLView::setViewPortInPoints(float x, float y, float w, float h)
{
    // Each value is cast toward zero, so fractional pixels are dropped.
    glViewport(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
        static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(w * _scaleX),
        static_cast<GLsizei>(h * _scaleY));
}

void GLView::setScissorInPoints(float x, float y, float w, float h)
{
    glScissor(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
        static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(w * _scaleX),
        static_cast<GLsizei>(h * _scaleY));
}

bool GLView::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

Rect GLView::getScissorRect() const
{
    GLfloat box[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, box);
    // Reverses setScissorInPoints without undoing its truncation.
    return Rect((box[0] - _viewPortRect.origin.x) / _scaleX, (box[1] - _viewPortRect.origin.y) / _scaleY,
        box[2] / _scaleX, box[3] / _scaleY);
}

void GLView::setViewName(const std::string& viewName)
{
    _viewName = viewName;
}

Vec2 GLView::toDesignPoint(float x, float y) const
{
    // There is no flip here: y still grows downward.
    return Vec2((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

} // namespace kite
