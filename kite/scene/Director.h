#pragma once

#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec2.h"

#include <cstdint>
#include <functional>
#include <sys/time.h>
#include <vector>

namespace kite {

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class GLView;
class LabelAtlas;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// The one object that runs the engine. It owns the scheduler, the action manager, the event
// dispatcher, the renderer and the console; keeps the scene stack and switches scenes between frames;
// sets the projection and keeps the model-view, projection and texture matrix stacks; measures the
// frame time and runs one frame per display tick. Main thread only.
class Director : public Ref {
public:
    // Names of the custom events the director dispatches; each carries the director as user data.
    static const char* const EVENT_PROJECTION_CHANGED;  // "director_projection_changed"
    static const char* const EVENT_AFTER_DRAW;  // "director_after_draw"
    static const char* const EVENT_AFTER_VISIT;  // "director_after_visit"
    static const char* const EVENT_AFTER_UPDATE;  // "director_after_update"

    enum class Projection : int32_t {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
    };

    enum class MatrixStackType : int32_t {
        MODELVIEW = 0,
        PROJECTION = 1,
        TEXTURE = 2,
    };

    // Reads the time of day into its argument; false when the clock cannot be read.
    using TimeOfDaySource = std::function<bool(timeval*)>;

    // The one director, a DisplayLinkDirector made and initialised on first use (null if that
    // allocation fails). While the director is being destroyed this answers null rather than the
    // half-destroyed director or a second one.
    static Director* getInstance();

    Director();
    ~Director() override;

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Builds the owned services in the order the rest of the engine relies on; true.
    virtual bool init();
    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    // One display tick: purges when end() was asked for, else draws a frame (unless the animation is
    // stopped) and drains the current autorelease pool.
    virtual void mainLoop() = 0;

    // --- GL view ---
    // Attaches the view (retained): window size from its design resolution, GL defaults, the
    // renderer's buffers, event dispatch on. Nothing when view is the current one.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }
    // Premultiplied-alpha blending, no depth test, the current projection again, black clear colour.
    void setGLDefaultValues();

    // --- Scenes ---
    // Pushes scene on the stack; it becomes the running scene at the second frame after this, since
    // the animation (re)starts with a zero frame time that skips one frame.
    void runWithScene(Scene* scene);
    // Replaces the top of the stack; the old running scene is cleaned up when the switch happens. A
    // scene still pending from an earlier replace is exited (if running) and cleaned up at once.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // Whether the scene now running is cleaned up when the next one takes its place.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // Purges at the next mainLoop.
    void end();

    // --- Animation ---
    // Keeps drawing but stops the scheduler and slows the display tick to 4 frames a second.
    void pause();
    // Restores the interval in force before pause() and skips the next frame (zero frame time).
    void resume();
    bool isPaused() const { return _paused; }
    double getAnimationInterval() const { return _animationInterval; }

    // One frame: frame time, scheduler, clear, scene switch, render per camera, swap.
    void drawScene();

    // --- Matrix stacks (types other than the three do nothing) ---
    void pushMatrix(MatrixStackType type);
    // Pushes matrix onto the MODELVIEW stack, to be popped with popMatrix. Each node's visit pushes its
    // model-view, and most nodes never change the stack while they draw, so matrix is only referred to
    // until something changes the stack; it must stay alive and unchanged until it is popped.
    void pushModelView(const Mat4& matrix);
    void popMatrix(MatrixStackType type);
    void loadIdentityMatrix(MatrixStackType type);
    void loadMatrix(MatrixStackType type, const Mat4& matrix);
    void multiplyMatrix(MatrixStackType type, const Mat4& matrix);
    // The top of the stack: TEXTURE for 2, PROJECTION for 1, MODELVIEW for any other value.
    const Mat4& getMatrix(MatrixStackType type) const;
    // One identity on each stack.
    void resetMatrixStack();

    // --- Projection and coordinates ---
    // Sets the viewport and the PROJECTION and MODELVIEW tops for p (CUSTOM leaves them), then
    // dispatches "director_projection_changed".
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    // Distance of the 3D eye from the z = 0 plane: window height / 1.1566.
    float getZEye() const;
    // PROJECTION top × MODELVIEW top; nothing when out is null.
    void GLToClipTransform(Mat4* out) const;
    // View point (origin top left) to GL point (origin bottom left) through the current matrices.
    // (0, 0) without a GL view.
    Vec2 convertToGL(const Vec2& point) const;

    // --- Sizes ---
    // The window size in points, which is the design resolution.
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    // The view's visible size and origin; zero without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // --- Owned services ---
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    Console* getConsole() const { return _console; }
    TextureCache* getTextureCache() const { return _textureCache; }

    // --- Frame facts ---
    uint32_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // The next frame gets a zero frame time and so draws nothing.
    void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    // Replaces the time-of-day clock the frame time is measured with (replays, tests).
    void setTimeOfDaySource(TimeOfDaySource source);

    // A node visited after the scene every frame, retained; null by default.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode; }

    // --- Statistics ---
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    // The time a frame's own work takes, smoothed; measured only while statistics are displayed.
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    // (Re)builds the three statistics labels, keeping their texts; called when a view is attached or
    // the design resolution changes. Without the built-in character image there are no labels.
    void createStatsLabel();
    // Drawn in the bottom-left corner while statistics are displayed: the smoothed frame rate with the
    // seconds per frame, the draw calls and the vertices of the last frame.
    LabelAtlas* getFPSLabel() const { return _FPSLabel; }
    LabelAtlas* getDrawnBatchesLabel() const { return _drawnBatchesLabel; }
    LabelAtlas* getDrawnVerticesLabel() const { return _drawnVerticesLabel; }
    float getFrameRate() const { return _frameRate; }

protected:
    // The GL view writes the window size when its design resolution changes.
    friend class GLView;

    void initDefaultValues();
    void initTextureCache();
    // Waits for the cache's loading thread, then releases the cache.
    void destroyTextureCache();
    void initMatrixStack();
    // The stack of type; null for values other than the three.
    std::vector<Mat4>* matrixStack(MatrixStackType type);
    // Copies a matrix pushed by reference onto the MODELVIEW stack.
    void settlePushedModelView();
    void setNextScene();
    void purgeDirector();
    void calculateDeltaTime();
    void showStats();
    void releaseStatsLabels();
    void calculateSecondsPerFrame();
    bool readTimeOfDay(timeval* now) const;
    void dispatchDirectorEvent(EventCustom* event);

    bool _purgeDirectorInNextLoop = false;

    std::vector<Mat4> _modelViewMatrixStack;
    // The MODELVIEW top pushed by pushModelView and not copied onto the stack yet; null when none.
    const Mat4* _pushedModelView = nullptr;
    std::vector<Mat4> _projectionMatrixStack;
    std::vector<Mat4> _textureMatrixStack;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    EventCustom* _eventProjectionChanged = nullptr;
    EventCustom* _eventAfterDraw = nullptr;
    EventCustom* _eventAfterVisit = nullptr;
    EventCustom* _eventAfterUpdate = nullptr;

    float _deltaTime = 0.0f;

    GLView* _openGLView = nullptr;

    TextureCache* _textureCache = nullptr;

    double _animationInterval = 0.0;
    double _oldAnimationInterval = 0.0;

    bool _displayStats = false;
    float _accumDt = 0.0f;
    float _frameRate = 0.0f;
    LabelAtlas* _FPSLabel = nullptr;  // retained
    LabelAtlas* _drawnBatchesLabel = nullptr;  // retained
    LabelAtlas* _drawnVerticesLabel = nullptr;  // retained

    bool _paused = false;
    uint32_t _totalFrames = 0;
    float _secondsPerFrame = 0.0f;
    float _previousSecondsPerFrame = 0.0f;

    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;  // held by the scene stack, not here
    bool _sendCleanupToScene = false;
    std::vector<Scene*> _scenesStack;  // each retained

    timeval _lastUpdate {};
    TimeOfDaySource _timeOfDaySource;
    bool _nextDeltaTimeZero = false;

    Projection _projection = Projection::_3D;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;

    Node* _notificationNode = nullptr;  // retained

    Renderer* _renderer = nullptr;
    Console* _console = nullptr;
};

// The director driven by the platform's display link, which calls mainLoop once per screen refresh.
class DisplayLinkDirector : public Director {
public:
    DisplayLinkDirector() = default;

    void setAnimationInterval(double interval) override;
    void stopAnimation() override;
    void startAnimation() override;
    void mainLoop() override;

    // True while the animation is stopped: the display link keeps calling, mainLoop does nothing.
    bool isInvalid() const { return _invalid; }

private:
    friend class Director;

    bool _invalid = false;
};

}  // namespace kite
