#pragma once

#include "kite/scene/GLView.h"

#include <cstdint>
#include <string>

class KTEAGLView;

namespace kite {

// The engine's GL view on this platform: wraps one KTEAGLView and answers the buffer swap, the
// keyboard state, the content scale and end by calling it. The wrapped view is kept alive (retained)
// for as long as this object lives.
class GLViewImpl : public GLView {
public:
    // Wraps view: frame size and design resolution both become its pixel width and height; the
    // policy stays UNKNOWN and the scales 1 until a design resolution is set. Null when view is null
    // or allocation fails.
    static GLViewImpl* createWithEAGLView(KTEAGLView* view);
    // Makes a view of the whole screen (with multiple touch) and wraps it; null when that fails.
    static GLViewImpl* create(const std::string& viewName);

    // The surface formats for the next view, from the GL context attributes: RGBA8 when red, green,
    // blue and alpha are all 8, depth 24 with stencil 8 (0x88F0) when depth is 24 and stencil 8.
    // Other attributes leave the formats as they were (RGB565 and 16-bit depth at first).
    static void chooseSurfaceFormats();
    static const std::string& getPixelFormat();
    static uint32_t getDepthFormat();

    ~GLViewImpl() override;

    // Stops the frame driver, takes the view off the screen and releases this object once.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;

    // Sets both scales to the factor and asks the view for a new layout; true.
    bool setContentScaleFactor(float contentScaleFactor) override;
    float getContentScaleFactor() const override;
    // True only for a content scale of exactly 2.
    bool isRetinaDisplay() const override;
    // The wrapped KTEAGLView.
    void* getEAGLView() const override;

    // The wrapped view changed size: the frame becomes its new pixel size and the design resolution
    // is fitted to it again by the same policy, so the scales, the viewport and the director's window
    // size follow. A size without area (a minimised window) is ignored.
    void viewSizeChanged();

protected:
    GLViewImpl() = default;

    bool initWithEAGLView(KTEAGLView* view);
    bool initWithRect(const std::string& viewName, const Rect& rect);
    bool initWithFullScreen(const std::string& viewName);

private:
    KTEAGLView* _eaglView = nullptr;
};

} // namespace kite
