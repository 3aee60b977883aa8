#pragma once

#include "host/InputEvents.h"
#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {
class Display;
}
namespace kite {
class GLViewImpl;
}

// Names of the surface's colour formats.
extern const char* const kEAGLColorFormatRGB565;  // "EAGLColorFormat565"
extern const char* const kEAGLColorFormatRGBA8;  // "EAGLColorFormatRGBA8"

// The on-screen view the engine draws into: the host display's window with its GL ES 2.0 context
// and default framebuffer, sized in pixels. It presents each frame; when its window changes size,
// the engine's GL view that wraps it takes the new size at once and the view lays itself out (and
// draws a frame) at the next layout pass. It hands the window's touches to the director's GL view in
// pixels. Like the device's view it takes one touch at a time unless multiple touch is enabled.
// Reference counted; main thread only.
class KTEAGLView : public kite::Ref, private host::InputHandler {
public:
    // At most this many touches of one notice reach the GL view.
    static constexpr int kMaxTouchesPerNotice = 10;

    // An autoreleased view on a new host window of frame's size (points), with the surface the
    // formats ask for; null (with "OpenGL ES 2.O is required.") when no GL ES 2.0 surface opens.
    static KTEAGLView* viewWithFrame(const kite::Rect& frame, const std::string& pixelFormat = kEAGLColorFormatRGB565,
        uint32_t depthFormat = 0, bool preserveBackbuffer = false);
    // The host's screen, in points: the size the device's screen has in this system.
    static kite::Rect mainScreenBounds();
    // GL internal format of a colour-format name: RGB565 (0x8D62) for kEAGLColorFormatRGB565, else
    // RGBA8 (0x8058).
    static uint32_t convertPixelFormat(const std::string& pixelFormat);

    ~KTEAGLView() override;

    // --- Surface ---
    // Reads the surface size again and has the director draw a frame at once.
    void layoutSubviews();
    // Asks for a layout at the next layout pass; layoutIfNeeded is that pass.
    void setNeedsLayout() { _needsLayout = true; }
    void layoutIfNeeded();
    // Presents the frame drawn into the default framebuffer; offscreen, where there is nothing to
    // present, it also flushes the frame's GL work.
    void swapBuffers();
    // Makes the view's GL context current; false when it cannot.
    bool makeContextCurrent();
    host::Display* context() const { return _display.get(); }
    // The window's id in SDL's events.
    uint32_t windowId() const;

    // Width and height in pixels: the bounds in points, truncated, times the content scale factor,
    // truncated again.
    int getWidth() const;
    int getHeight() const;
    // The drawable size in pixels as of the last layout.
    const kite::Size& surfaceSize() const { return _size; }
    const std::string& pixelFormat() const { return _pixelFormat; }
    uint32_t depthFormat() const { return _depthFormat; }
    bool preservesBackbuffer() const { return _preserveBackbuffer; }

    float contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float contentScaleFactor) { _contentScaleFactor = contentScaleFactor; }

    // Takes the view off the screen (hides its window).
    void removeFromSuperview();

    bool isMultipleTouchEnabled() const { return _multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { _multipleTouchEnabled = enabled; }

    // --- Keyboard ownership ---
    // Only while the engine holds the keyboard.
    bool canBecomeFirstResponder() const { return !_isUseUITextField; }
    // Takes the keyboard: starts the host's text input and sends the keyboard's will-show and
    // did-show notices to the input-method dispatcher.
    bool becomeFirstResponder();
    // Gives it back: stops the host's text input and sends the will-hide and did-hide notices.
    bool resignFirstResponder();
    bool isFirstResponder() const { return _isFirstResponder; }
    // Whether the keyboard is shown (between its did-show and did-hide notices).
    bool isKeyboardShown() const { return _isKeyboardShown; }

    // --- Text input, handed to the input-method dispatcher ---
    // UTF-8 text typed.
    void insertText(const std::string& text);
    void deleteBackward();

    // --- Touches, positions in view points ---
    void touchesBegan(const std::vector<host::TouchPoint>& touches);
    void touchesMoved(const std::vector<host::TouchPoint>& touches);
    void touchesEnded(const std::vector<host::TouchPoint>& touches);
    void touchesCancelled(const std::vector<host::TouchPoint>& touches);

private:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };

    KTEAGLView() = default;
    bool initWithFrame(
        const kite::Rect& frame, const std::string& pixelFormat, uint32_t depthFormat, bool preserveBackbuffer);
    bool setupSurface(const kite::Rect& frame);

    // The touches this view takes: with single-touch delivery only the one that is down, or a new
    // one when none is.
    std::vector<host::TouchPoint> acceptedTouches(Phase phase, const std::vector<host::TouchPoint>& touches);
    // Hands up to kMaxTouchesPerNotice touches, in pixels, to the director's GL view.
    void handToGLView(Phase phase, const std::vector<host::TouchPoint>& touches);
    // The director's GL view when it wraps this view, else null.
    kite::GLViewImpl* wrappingGLView() const;

    // host::InputHandler: this window's notices.
    void touch(uint32_t windowId, host::TouchPhase phase, const host::TouchPoint& point) override;
    void windowSizeChanged(uint32_t windowId) override;
    void windowMinimised(uint32_t windowId) override;
    // Typed text and the editing keys, while this view holds the keyboard; Return types a newline.
    void textInput(uint32_t windowId, const char* utf8) override;
    void editKey(uint32_t windowId, host::EditKey key) override;

    std::unique_ptr<host::Display> _display;
    std::string _pixelFormat;
    uint32_t _depthFormat = 0;
    bool _preserveBackbuffer = false;
    kite::Size _size;
    float _contentScaleFactor = 1.0f;
    bool _needsLayout = false;
    bool _multipleTouchEnabled = false;

    bool _isUseUITextField = true;
    bool _isFirstResponder = false;
    bool _isKeyboardShown = false;

    // Touches delivered and not yet ended, by identifier.
    std::map<int64_t, host::TouchPoint> _touchesDown;
};
