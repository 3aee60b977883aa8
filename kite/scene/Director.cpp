/*
 * Creates the engine's single director on first request, then builds its services in init:
 * scheduler, action manager, event dispatcher, four custom events, texture cache, renderer, the GL
 * frame hooks and the console that receives log lines. The destructor unhooks the log sink and the
 * frame hooks that reach into these services, then releases them. Two flags stop getInstance from
 * creating a director while one is being allocated or torn down. The GL view and the notification
 * node are held by reference count, and each new one is retained before the previous one is
 * released.
 */
#include "kite/scene/Director.h"

#include "kite/core/Configuration.h"
#include "kite/core/EventCustom.h"
#include "kite/core/FrameEnd.h"
#include "kite/core/Log.h"
#include "kite/core/Scheduler.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Camera.h"
#include "kite/scene/Console.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Scene.h"

#include <climits>
#include <new>
#include <string>

namespace kite {

// init gives these names to the custom events it creates, so listeners match on these strings.
const char* const Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* const Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* const Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* const Director::EVENT_AFTER_UPDATE = "director_after_update";

namespace {

// Set before init runs, so a getInstance call made during init gets the director being built.
Director* s_sharedDirector = nullptr;
// Set from the allocation of the director until its init has run, and through its destructor: a
// getInstance from code running then (a log line, say) must not start a second director.
bool s_directorCreating = false;
bool s_directorDestroying = false;

} // namespace

Director* Director::getInstance()
{
    // Code run by the director's own destruction finds no director, neither the half-destroyed one
    // nor a new one.
    if (s_directorDestroying)
        return nullptr;
    // While the director is still being allocated, s_sharedDirector is null, so a nested call
    // answers nullptr instead of allocating again.
    if (s_sharedDirector || s_directorCreating)
        return s_sharedDirector;

    s_directorCreating = true;
    // With nothrow, a failed allocation answers nullptr and stores nothing, so a later call tries
    // again.
    auto* director = new (std::nothrow) DisplayLinkDirector();
    if (director) {
        director->_invalid = false;
        s_sharedDirector = director;
        director->init();
    }
    s_directorCreating = false;
    return director;
}

Director::Director() = default;

bool Director::init()
{
    initDefaultValues();
    // Reserving 15 slots lets the first 15 pushed scenes go in without reallocating.
    _scenesStack.reserve(15);

    // The scheduler comes first because the action manager is scheduled on it and the texture
    // cache is built with it.
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    // Actions step before any node's update.
    _scheduler->scheduleUpdate(_actionManager, INT_MIN, false);
    _eventDispatcher = new EventDispatcher();

    _eventAfterDraw = new EventCustom(EVENT_AFTER_DRAW);
    _eventAfterDraw->setUserData(this);
    _eventAfterVisit = new EventCustom(EVENT_AFTER_VISIT);
    _eventAfterVisit->setUserData(this);
    _eventAfterUpdate = new EventCustom(EVENT_AFTER_UPDATE);
    _eventAfterUpdate->setUserData(this);
    _eventProjectionChanged = new EventCustom(EVENT_PROJECTION_CHANGED);
    _eventProjectionChanged->setUserData(this);

    initTextureCache();
    initMatrixStack();

    _renderer = new Renderer();
    // The frame source reads _winSizeInPoints and _runningScene at each call, not their values at
    // this point.
    _renderer->setFrameSource({ [this] { return _winSizeInPoints; },
        [this] { return _runningScene && _runningScene->getDefaultCamera() != Camera::visitingCamera; } });
    setFrameRenderer(_renderer);

    GLFrameHooks& hooks = glFrameHooks();
    // Every hook captures this; the destructor resets them to defaults before the director goes
    // away.
    hooks.modelViewMatrix = [this] { return getMatrix(MatrixStackType::MODELVIEW); };
    hooks.projectionMatrix = [this] { return getMatrix(MatrixStackType::PROJECTION); };
    hooks.totalFrames = [this] { return _totalFrames; };
    hooks.animationInterval = [this] { return _animationInterval; };
    hooks.resetMatrixStacks = [this] { resetMatrixStack(); };
    hooks.addDrawnStatistics = [this](unsigned int batches, unsigned int vertices) {
        _renderer->addDrawnBatches(batches);
        _renderer->addDrawnVertices(vertices);
    };

    // The console is created last and the log sink is set only after it, so lines logged earlier
    // in init never reach the console.
    _console = new Console();
    setLogSink([this](const char* message) { _console->log(message); });
    return true;
}

void Director::initDefaultValues()
{
    Configuration* configuration = Configuration::getInstance();

    // The default of 60 gives an interval of 1/60, about 0.0167 seconds, and the old interval
    // starts equal to it.
    const double fps = configuration->getValue("kite.fps", Value(60)).asDouble();
    _oldAnimationInterval = _animationInterval = 1.0 / fps;

    _displayStats = configuration->getValue("kite.display_fps", Value(false)).asBool();

    const std::string projection = configuration->getValue("kite.gl.projection", Value("3d")).asString();
    // An unrecognised string leaves _projection at its prior value, just as an unknown PNG format
    // leaves the texture default unchanged.
    if (projection == "3d")
        _projection = Projection::_3D;
    else if (projection == "2d")
        _projection = Projection::_2D;
    else if (projection == "custom")
        _projection = Projection::CUSTOM;

    const std::string pngFormat
        = configuration->getValue("kite.texture.pixel_format_for_png", Value("rgba8888")).asString();
    if (pngFormat == "rgba8888")
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    else if (pngFormat == "rgba4444")
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    else if (pngFormat == "rgba5551")
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    // "kite.texture.pvrv2_has_alpha_premultiplied" goes to the image decoder once the engine has one.
}

void Director::initTextureCache()
{
    _textureCache = new TextureCache(_scheduler);
}

void Director::destroyTextureCache()
{
    // After a first call the pointer is null, so repeated calls do nothing.
    if (!_textureCache)
        return;
    _textureCache->waitForQuit();
    _textureCache->release();
    _textureCache = nullptr;
}

Director::~Director()
{
    // Stays true until the end of the destructor, so any getInstance call from the teardown below
    // answers nullptr.
    s_directorDestroying = true;
    // From here on messages are only printed: the console is about to go.
    setLogSink(nullptr);

    // Gone already when the director was purged; its loading thread must not outlive the director.
    destroyTextureCache();
    if (_runningScene)
        _runningScene->release();
    if (_notificationNode)
        _notificationNode->release();
    releaseStatsLabels();
    _scheduler->release();
    _actionManager->release();

    delete _eventAfterUpdate;
    delete _eventAfterDraw;
    delete _eventAfterVisit;
    delete _eventProjectionChanged;

    // The hooks are reset before the renderer is deleted, because addDrawnStatistics calls through
    // _renderer.
    glFrameHooks() = GLFrameHooks();
    closeFrames();
    delete _renderer;
    _renderer = nullptr;
    delete _console;
    _console = nullptr;

    _eventDispatcher->release();

    Configuration::destroyInstance();

    // Cleared only when this is the shared director, and before the scenes are released.
    if (s_sharedDirector == this)
        s_sharedDirector = nullptr;
    // Scene destructors still reach their nodes' own services, which they hold references to.
    std::vector<Scene*> scenes;
    scenes.swap(_scenesStack);
    for (Scene* scene : scenes)
        scene->release();

    // Reset so that a later getInstance can create a new director.
    s_directorDestroying = false;
}

void Director::setOpenGLView(GLView* view)
{
    if (view == _openGLView)
        return;

    // GPU info is gathered on every change of view, including clearing it, before the swap.
    Configuration::getInstance()->gatherGPUInfo();

    // The new view is retained before the old one is released.
    if (view)
        view->retain();
    if (_openGLView)
        _openGLView->release();
    _openGLView = view;
    if (!_openGLView)
        return;

    // The window size in points starts as the view's design resolution.
    _winSizeInPoints = _openGLView->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();
    _renderer->initGLView();
    _eventDispatcher->setEnabled(true);
}

Size Director::getWinSizeInPixels() const
{
    // 480 x 320 points with a content scale factor of 2 gives 960 x 640 pixels.
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const
{
    // Answers a zero size, and getVisibleOrigin below a zero origin, when there is no view.
    return _openGLView ? _openGLView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setNotificationNode(Node* node)
{
    if (node == _notificationNode)
        return;
    // The new node is retained before the old one is released; passing nullptr releases the
    // current node.
    if (node)
        node->retain();
    if (_notificationNode)
        _notificationNode->release();
    _notificationNode = node;
}

} // namespace kite
