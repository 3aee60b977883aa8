#pragma once

#include "kite/core/EventTouch.h"
#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"

#include <cstdint>
#include <string>

namespace kite {

// How the design resolution is fitted to the frame.
enum class ResolutionPolicy : int32_t {
    // Stretches the design area over the whole frame; the two axes may scale differently.
    EXACT_FIT = 0,
    // One scale, the larger: fills the frame and crops what spills over.
    NO_BORDER = 1,
    // One scale, the smaller: all of the design area shows, with bars beside it.
    SHOW_ALL = 2,
    // One scale from the heights; the design width follows the frame.
    FIXED_HEIGHT = 3,
    // One scale from the widths; the design height follows the frame.
    FIXED_WIDTH = 4,
    UNKNOWN = 5,
};

// Bits of the GL surface the platform layer creates: colour channels, depth and stencil.
struct GLContextAttrs {
    int32_t redBits = 5;
    int32_t greenBits = 6;
    int32_t blueBits = 5;
    int32_t alphaBits = 0;
    int32_t depthBits = 16;
    int32_t stencilBits = 0;
};

// The platform-neutral half of the window the engine draws into: the frame size in pixels, the
// design resolution in points and, between them, the scales and the GL viewport chosen by the
// resolution policy. It also turns the platform's raw touches into Touch objects and touch events
// for the director's event dispatcher. The platform subclass supplies the surface itself.
//
// Touch slots are process-wide, not per view: a finger that is down keeps its slot while views are
// replaced. Main thread only.
class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    // Read by the platform layer when it creates the surface.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // --- Supplied by the platform ---
    // Stops the frame driver, takes the surface off the screen and releases this view once.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    // Presents the frame just drawn; once at the end of every drawn frame.
    virtual void swapBuffers() = 0;
    // Shows (true) or hides the on-screen keyboard.
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual void pollEvents();
    // Called by the director once a frame; the platform delivers input itself, so nothing here.
    virtual void pollInputEvents();

    // The drawing surface in pixels.
    virtual const Size& getFrameSize() const;
    // Sets the frame size and the design size to (width, height) without recomputing the scales,
    // the viewport or the policy.
    virtual void setFrameSize(float width, float height);

    // The platform answers these; the base has no surface and no scale.
    virtual bool setContentScaleFactor(float scaleFactor);
    virtual float getContentScaleFactor() const;
    virtual bool isRetinaDisplay() const;
    // The platform view object, untyped; null here.
    virtual void* getEAGLView() const;

    // The part of the design area that shows: smaller than the design size only with NO_BORDER.
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;

    // Stores the design size and the policy and recomputes the scales and the viewport. A width or
    // height that is not positive is ignored: the previous design size and policy stay.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    // Viewport and scissor from design points to frame pixels (truncated to whole pixels).
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    // The current GL scissor box in design points.
    virtual Rect getScissorRect() const;

    virtual void setViewName(const std::string& viewName);
    const std::string& getViewName() const { return _viewName; }

    const Rect& getViewPortRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Raw touches from the platform: num entries of platform touch identifiers and positions in
    // frame pixels, origin at the top left. A new touch takes the lowest free of 15 slots; touches
    // beyond 15, and later phases of identifiers that are not down, are ignored. A non-positive
    // count or a missing array delivers nothing.
    virtual void handleTouchesBegin(int32_t num, const int64_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int32_t num, const int64_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int32_t num, const int64_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int32_t num, const int64_t ids[], const float xs[], const float ys[]);

protected:
    // Recomputes the scales and the viewport from the frame and design sizes and the policy, and
    // hands the design size to the director. Nothing while either size is still unknown.
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(
        EventTouch::EventCode eventCode, int32_t num, const int64_t ids[], const float xs[], const float ys[]);

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;

    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;

private:
    // A frame position in pixels to the design point it shows, still with the origin at the top left.
    Vec2 toDesignPoint(float x, float y) const;
    // Moves touch to the view point (x, y), converted once here to design and GL coordinates.
    void placeTouch(Touch* touch, int32_t slot, float x, float y) const;
};

} // namespace kite
