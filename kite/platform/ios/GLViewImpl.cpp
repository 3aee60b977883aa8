/*
 * Implements the engine's GLView over a single KTEAGLView. Both factories allocate without
 * throwing, initialise and autorelease, and they delete the object when init fails. Surface
 * formats are shared by the whole process. chooseSurfaceFormats picks them from the GL context
 * attributes, and the view created in initWithRect receives them. Size changes of the wrapped view
 * come back through viewSizeChanged, which refits the design resolution.
 */
#include "kite/platform/ios/GLViewImpl.h"

#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"

#include <new>

namespace kite {
namespace {

constexpr uint32_t kDepthComponent16 = 0x81A5;
constexpr uint32_t kDepth24Stencil8 = 0x88F0;

// These are process-wide and outlive every view. chooseSurfaceFormats only moves them away from
// these defaults; it never sets them back.
std::string s_pixelFormat = kEAGLColorFormatRGB565;
uint32_t s_depthFormat = kDepthComponent16;

} // namespace

GLViewImpl* GLViewImpl::createWithEAGLView(KTEAGLView* view)
{
    // A failed allocation yields null. A failed init deletes the half-built object. On success,
    // autorelease leaves the object alive only while someone retains it.
    auto* glView = new (std::nothrow) GLViewImpl();
    if (glView && glView->initWithEAGLView(view)) {
        glView->autorelease();
        return glView;
    }
    delete glView;
    return nullptr;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName)
{
    auto* glView = new (std::nothrow) GLViewImpl();
    if (glView && glView->initWithFullScreen(viewName)) {
        glView->autorelease();
        return glView;
    }
    delete glView;
    return nullptr;
}

void GLViewImpl::chooseSurfaceFormats()
{
    const GLContextAttrs attrs = getGLContextAttrs();
    // The two checks are independent. For example, 8/8/8/8 colour with depth 16 changes only the
    // pixel format and keeps 16-bit depth.
    if (attrs.redBits == 8 && attrs.greenBits == 8 && attrs.blueBits == 8 && attrs.alphaBits == 8)
        s_pixelFormat = kEAGLColorFormatRGBA8;
    if (attrs.depthBits == 24 && attrs.stencilBits == 8)
        s_depthFormat = kDepth24Stencil8;
}

const std::string& GLViewImpl::getPixelFormat()
{
    return s_pixelFormat;
}

uint32_t GLViewImpl::getDepthFormat()
{
    return s_depthFormat;
}

GLViewImpl::~GLViewImpl()
{
    if (_eaglView)
        _eaglView->release();
}

bool GLViewImpl::initWithEAGLView(KTEAGLView* view)
{
    if (!view)
        return false;
    // This retain is balanced by the release in the destructor.
    view->retain();
    _eaglView = view;
    // The frame size is the view's size in pixels: its points times its content scale.
    setFrameSize(static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
    return true;
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect)
{
    // The formats must be settled before the view exists, because the view opens its surface with
    // them at creation.
    chooseSurfaceFormats();
    KTEAGLView* view = KTEAGLView::viewWithFrame(rect, s_pixelFormat, s_depthFormat, false);
    if (!view)
        return false;
    // Multiple touch is switched on before wrapping; otherwise the view would deliver only one
    // touch at a time.
    view->setMultipleTouchEnabled(true);
    setViewName(viewName);
    return initWithEAGLView(view);
}

bool GLViewImpl::initWithFullScreen(const std::string& viewName)
{
    return initWithRect(viewName, KTEAGLView::mainScreenBounds());
}

void GLViewImpl::end()
{
    // The frame driver is stopped first, so no tick calls mainLoop while the view is being taken
    // away.
    KTDirectorCaller::destroy();
    _eaglView->removeFromSuperview();
    // This release may destroy the object, so nothing of it is touched afterwards.
    release();
}

bool GLViewImpl::isOpenGLReady()
{
    return _eaglView != nullptr;
}

void GLViewImpl::swapBuffers()
{
    _eaglView->swapBuffers();
}

void GLViewImpl::setIMEKeyboardState(bool open)
{
    if (open)
        _eaglView->becomeFirstResponder();
    else
        _eaglView->resignFirstResponder();
}

bool GLViewImpl::setContentScaleFactor(float contentScaleFactor)
{
    // One factor drives both axes. The view re-reads its surface and draws a frame at its next
    // layout pass.
    _scaleX = _scaleY = contentScaleFactor;
    _eaglView->setNeedsLayout();
    return true;
}

float GLViewImpl::getContentScaleFactor() const
{
    return _eaglView->contentScaleFactor();
}

bool GLViewImpl::isRetinaDisplay() const
{
    return getContentScaleFactor() == 2.0f;
}

void* GLViewImpl::getEAGLView() const
{
    return _eaglView;
}

void GLViewImpl::viewSizeChanged()
{
    const float width = static_cast<float>(_eaglView->getWidth());
    const float height = static_cast<float>(_eaglView->getHeight());
    // With a zero width or height, the previous screen size and design resolution stay in place.
    if (!(width > 0.0f && height > 0.0f))
        return;
    _screenSize = Size(width, height);
    // Until the game sets a design resolution, it is the frame's, as at creation.
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN)
        _designResolutionSize = _screenSize;
    // This refits using the current policy, so the scales and viewport follow the new size.
    updateDesignResolutionSize();
}

} // namespace kite
