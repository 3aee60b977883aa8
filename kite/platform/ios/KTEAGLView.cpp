/*
 * Implements the view on a host::Display: a window with its GL ES context. Creation opens the
 * display from the requested formats and registers the view as an input handler. Touch notices for
 * this window are filtered through _touchesDown, scaled from points to pixels and handed to the
 * director's GL view. The keyboard maps to SDL text input plus the IME dispatcher's notices. A
 * resize is passed to the GLViewImpl that wraps this view, and the view's own layout runs later
 * through layoutIfNeeded.
 */
#include "kite/platform/ios/KTEAGLView.h"

#include "host/Display.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/scene/IMEDispatcher.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <cstdio>
#include <new>

// convertPixelFormat compares against these strings; any other name counts as RGBA8.
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

namespace {

constexpr uint32_t kGLRGB565 = 0x8D62;
constexpr uint32_t kGLRGBA8 = 0x8058;
constexpr uint32_t kGLDepth24Stencil8 = 0x88F0;

// The display's bits for the view's formats.
host::DisplayConfig surfaceConfig(const kite::Rect& frame, const std::string& pixelFormat, uint32_t depthFormat)
{
    host::DisplayConfig config;
    config.width = static_cast<int>(frame.size.width);
    config.height = static_cast<int>(frame.size.height);
    // Only RGB565 overrides the colour bits; RGBA8 keeps DisplayConfig's defaults. Depth format 0
    // removes depth and stencil, 24/8 keeps the defaults, and any other value, such as
    // GLViewImpl's initial 16-bit format, gives 16-bit depth with no stencil.
    if (KTEAGLView::convertPixelFormat(pixelFormat) == kGLRGB565) {
        config.redBits = 5;
        config.greenBits = 6;
        config.blueBits = 5;
        config.alphaBits = 0;
    }
    if (depthFormat == 0) {
        config.depthBits = 0;
        config.stencilBits = 0;
    } else if (depthFormat != kGLDepth24Stencil8) {
        config.depthBits = 16;
        config.stencilBits = 0;
    }
    return config;
}

void printGLError(const char* operation, int line)
{
    // glGetError returns and clears one pending error, so each call reports at most one.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        std::printf("OpenGL error 0x%04X in %s %d\n", error, operation, line);
}

}  // namespace

KTEAGLView* KTEAGLView::viewWithFrame(
    const kite::Rect& frame, const std::string& pixelFormat, uint32_t depthFormat, bool preserveBackbuffer)
{
    auto* view = new (std::nothrow) KTEAGLView();
    if (view && view->initWithFrame(frame, pixelFormat, depthFormat, preserveBackbuffer)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

kite::Rect KTEAGLView::mainScreenBounds()
{
    // The screen size is the width and height of a DisplayConfig left at its defaults.
    const host::DisplayConfig screen;
    return kite::Rect(0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

uint32_t KTEAGLView::convertPixelFormat(const std::string& pixelFormat)
{
    return pixelFormat == kEAGLColorFormatRGB565 ? kGLRGB565 : kGLRGBA8;
}

bool KTEAGLView::initWithFrame(
    const kite::Rect& frame, const std::string& pixelFormat, uint32_t depthFormat, bool preserveBackbuffer)
{
    // These are stored before the surface is set up, because setupSurface builds its config from
    // them.
    _pixelFormat = pixelFormat;
    _depthFormat = depthFormat;
    _preserveBackbuffer = preserveBackbuffer;
    if (!setupSurface(frame))
        return false;
    // The view registers for input only after its surface has opened, so a failed view never gets
    // notices. The destructor removes the handler.
    host::InputEvents::addHandler(this);
    return true;
}

bool KTEAGLView::setupSurface(const kite::Rect& frame)
{
    // A frame below one point on either side, or one holding NaN, opens no display and fails like
    // a failed open.
    if (!(frame.size.width >= 1.0f && frame.size.height >= 1.0f))
        _display = nullptr;
    else
        _display = host::Display::open(surfaceConfig(frame, _pixelFormat, _depthFormat));
    if (!_display) {
        std::fprintf(stderr, "kite/platform/ios/KTEAGLView: OpenGL ES 2.O is required.\n");
        return false;
    }
    // The screen's own pixels per point: above 1 only on a high-density display.
    int pointWidth = 0, pointHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(_display->window(), &pointWidth, &pointHeight);
    _display->drawableSize(pixelWidth, pixelHeight);
    // For example, a window 800 points wide with a drawable 1600 pixels wide gives 2.0. When
    // either width is 0, the factor stays as it was.
    if (pointWidth > 0 && pixelWidth > 0)
        _contentScaleFactor = static_cast<float>(pixelWidth) / static_cast<float>(pointWidth);
    _size = kite::Size(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    printGLError("setupSurface", __LINE__);
    return true;
}

KTEAGLView::~KTEAGLView()
{
    host::InputEvents::removeHandler(this);
    // Text input is stopped only if this view still held the keyboard.
    if (_isFirstResponder)
        SDL_StopTextInput();
}

void KTEAGLView::layoutSubviews()
{
    // The flag is cleared before drawing, so a layout requested during the frame is kept for the
    // next pass.
    _needsLayout = false;
    int width = 0, height = 0;
    _display->drawableSize(width, height);
    _size = kite::Size(static_cast<float>(width), static_cast<float>(height));
    if (kite::Director* director = kite::Director::getInstance())
        director->drawScene();
}

void KTEAGLView::layoutIfNeeded()
{
    if (_needsLayout)
        layoutSubviews();
}

void KTEAGLView::swapBuffers()
{
    _display->swapBuffers();
    // An offscreen surface has no screen to present to, and its swap ends none of the frame's GL
    // work: unflushed, the driver would queue every frame's drawing and memory would grow without
    // end. A window's swap flushes by itself.
    if (_display->isHeadless())
        glFlush();
}

bool KTEAGLView::makeContextCurrent()
{
    return _display->makeCurrent();
}

uint32_t KTEAGLView::windowId() const
{
    return SDL_GetWindowID(_display->window());
}

int KTEAGLView::getWidth() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(_display->window(), &width, &height);
    // For example, 800 points at a factor of 2 gives 1600; a fractional result is truncated.
    return static_cast<int>(width * _contentScaleFactor);
}

int KTEAGLView::getHeight() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(_display->window(), &width, &height);
    return static_cast<int>(height * _contentScaleFactor);
}

void KTEAGLView::removeFromSuperview()
{
    SDL_HideWindow(_display->window());
}

bool KTEAGLView::becomeFirstResponder()
{
    // The flag that canBecomeFirstResponder reads is cleared even when the view already holds the
    // keyboard.
    _isUseUITextField = false;
    if (_isFirstResponder)
        return true;
    SDL_StartTextInput();
    _isFirstResponder = true;
    // The host's keyboard is a real one: it has no frame on the screen and no animation.
    kite::IMEKeyboardNotificationInfo info;
    kite::IMEDispatcher* dispatcher = kite::IMEDispatcher::sharedDispatcher();
    dispatcher->dispatchKeyboardWillShow(info);
    dispatcher->dispatchKeyboardDidShow(info);
    _isKeyboardShown = true;
    return true;
}

bool KTEAGLView::resignFirstResponder()
{
    _isUseUITextField = true;
    if (!_isFirstResponder)
        return true;
    SDL_StopTextInput();
    _isFirstResponder = false;
    kite::IMEKeyboardNotificationInfo info;
    kite::IMEDispatcher* dispatcher = kite::IMEDispatcher::sharedDispatcher();
    dispatcher->dispatchKeyboardWillHide(info);
    dispatcher->dispatchKeyboardDidHide(info);
    _isKeyboardShown = false;
    return true;
}

void KTEAGLView::insertText(const std::string& text)
{
    kite::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
}

void KTEAGLView::deleteBackward()
{
    kite::IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void KTEAGLView::textInput(uint32_t windowId, const char* utf8)
{
    // Ignored when the event is for another window, when the view does not hold the keyboard, or
    // when the text is null.
    if (windowId == this->windowId() && _isFirstResponder && utf8)
        insertText(utf8);
}

void KTEAGLView::editKey(uint32_t windowId, host::EditKey key)
{
    if (windowId != this->windowId() || !_isFirstResponder)
        return;
    // Every edit key other than BACKSPACE types a newline.
    if (key == host::EditKey::BACKSPACE)
        deleteBackward();
    else
        insertText("\n");
}

void KTEAGLView::touchesBegan(const std::vector<host::TouchPoint>& touches)
{
    handToGLView(Phase::BEGAN, acceptedTouches(Phase::BEGAN, touches));
}

void KTEAGLView::touchesMoved(const std::vector<host::TouchPoint>& touches)
{
    handToGLView(Phase::MOVED, acceptedTouches(Phase::MOVED, touches));
}

void KTEAGLView::touchesEnded(const std::vector<host::TouchPoint>& touches)
{
    handToGLView(Phase::ENDED, acceptedTouches(Phase::ENDED, touches));
}

void KTEAGLView::touchesCancelled(const std::vector<host::TouchPoint>& touches)
{
    handToGLView(Phase::CANCELLED, acceptedTouches(Phase::CANCELLED, touches));
}

std::vector<host::TouchPoint> KTEAGLView::acceptedTouches(Phase phase, const std::vector<host::TouchPoint>& touches)
{
    // Only the first touches of one notice are passed on.
    std::vector<host::TouchPoint> accepted;
    // Touches beyond the cap are dropped without being recorded, so their later moves and ends are
    // dropped as well.
    for (size_t i = 0; i < touches.size() && i < static_cast<size_t>(kMaxTouchesPerNotice); ++i) {
        const host::TouchPoint& point = touches[i];
        const bool isDown = _touchesDown.count(point.id) > 0;
        if (phase == Phase::BEGAN) {
            // A begin for a touch that is already down is skipped. With multiple touch off, any
            // new touch is skipped while one is down. For example, with touch 3 down, touch 5's
            // begin and all its later notices are dropped.
            if (isDown || (!_multipleTouchEnabled && !_touchesDown.empty()))
                continue;
            _touchesDown[point.id] = point;
        } else if (!isDown) {
            continue;
        } else if (phase == Phase::MOVED) {
            _touchesDown[point.id] = point;
        } else {
            // Ended and cancelled touches both leave the map.
            _touchesDown.erase(point.id);
        }
        accepted.push_back(point);
    }
    return accepted;
}

void KTEAGLView::handToGLView(Phase phase, const std::vector<host::TouchPoint>& touches)
{
    kite::Director* director = kite::Director::getInstance();
    kite::GLView* glView = director ? director->getOpenGLView() : nullptr;
    // With no director or GL view, nothing is delivered, but acceptedTouches has already updated
    // _touchesDown.
    if (touches.empty() || !glView)
        return;

    // The arrays fit because every caller passes at most kMaxTouchesPerNotice touches:
    // acceptedTouches and the minimise loop both cap at that count.
    int64_t ids[kMaxTouchesPerNotice];
    float xs[kMaxTouchesPerNotice];
    float ys[kMaxTouchesPerNotice];
    int32_t count = 0;
    for (const host::TouchPoint& point : touches) {
        ids[count] = point.id;
        // Points are converted to pixels. For example, (100.5, 40) at scale 2 becomes (201, 80).
        xs[count] = static_cast<float>(static_cast<double>(point.x) * _contentScaleFactor);
        ys[count] = static_cast<float>(static_cast<double>(point.y) * _contentScaleFactor);
        ++count;
    }
    switch (phase) {
    case Phase::BEGAN:
        glView->handleTouchesBegin(count, ids, xs, ys);
        break;
    case Phase::MOVED:
        glView->handleTouchesMove(count, ids, xs, ys);
        break;
    case Phase::ENDED:
        glView->handleTouchesEnd(count, ids, xs, ys);
        break;
    case Phase::CANCELLED:
        glView->handleTouchesCancel(count, ids, xs, ys);
        break;
    }
}

void KTEAGLView::touch(uint32_t windowId, host::TouchPhase phase, const host::TouchPoint& point)
{
    // Each host notice carries one point and is taken only for this view's window.
    if (windowId != this->windowId())
        return;
    switch (phase) {
    case host::TouchPhase::BEGAN:
        touchesBegan({ point });
        break;
    case host::TouchPhase::MOVED:
        touchesMoved({ point });
        break;
    case host::TouchPhase::ENDED:
        touchesEnded({ point });
        break;
    }
}

kite::GLViewImpl* KTEAGLView::wrappingGLView() const
{
    kite::Director* director = kite::Director::getInstance();
    // The result is null when the GL view is of another class or wraps a different KTEAGLView, so
    // another view's resize never refits this one.
    auto* glView = director ? dynamic_cast<kite::GLViewImpl*>(director->getOpenGLView()) : nullptr;
    return glView && glView->getEAGLView() == this ? glView : nullptr;
}

void KTEAGLView::windowSizeChanged(uint32_t windowId)
{
    if (windowId != this->windowId())
        return;
    // The engine's view follows at once, so touches after this notice land by the new size; the
    // surface is read again, and a frame drawn, at the next layout pass.
    if (kite::GLViewImpl* glView = wrappingGLView())
        glView->viewSizeChanged();
    // The surface is re-read and a frame drawn at the next layoutIfNeeded.
    setNeedsLayout();
}

void KTEAGLView::windowMinimised(uint32_t windowId)
{
    // A finger cannot stay down on a window that left the screen, and its lift may never arrive.
    if (windowId != this->windowId() || _touchesDown.empty())
        return;
    // Each pass cancels up to ten touches, and cancelling erases them from the map, so the loop
    // ends. For example, 13 touches down take two passes, of 10 and then 3.
    while (!_touchesDown.empty()) {
        std::vector<host::TouchPoint> notice;
        // The notice is gathered before touchesCancelled runs, because that call erases entries
        // and would invalidate this iteration.
        for (auto entry = _touchesDown.begin();
             entry != _touchesDown.end() && notice.size() < static_cast<size_t>(kMaxTouchesPerNotice); ++entry)
            notice.push_back(entry->second);
        touchesCancelled(notice);
    }
}
