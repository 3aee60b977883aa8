/*
 * Keeps the scene stack and the running scene. runWithScene and replaceScene only edit the stack
 * and record the pending scene. drawScene then calls setNextScene between frames, which makes the
 * exit, cleanup and enter calls and swaps the running scene. end only sets a flag; purgeDirector,
 * run from mainLoop, stops scheduling and events, releases every scene, shuts down the caches and
 * singletons, and drops the director's own reference.
 */
#include "kite/core/FileUtils.h"
#include "kite/core/Scheduler.h"
#include "kite/core/UserDefault.h"
#include "kite/render/DrawPrimitives.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLProgramStateCache.h"
#include "kite/render/GLStateCache.h"
#include "kite/scene/AnimationCache.h"
#include "kite/scene/BMFontConfiguration.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/FontFreeType.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Scene.h"
#include "kite/scene/SpriteFrameCache.h"
#include "kite/scene/TransitionScene.h"

namespace kite {

void Director::runWithScene(Scene* scene)
{
    if (!scene)
        return;
    // A plain run never cleans up the scene it later replaces.
    _sendCleanupToScene = false;
    scene->retain();
    _scenesStack.push_back(scene);
    _nextScene = scene;
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    // With nothing running, the scene is pushed rather than replacing the top.
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // The same pending scene again does nothing, so it is not retained twice.
    if (scene == _nextScene)
        return;

    if (_nextScene) {
        // A scene replaced before it ever ran is dropped now; it will not get another chance.
        if (_nextScene->isRunning())
            _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }

    _sendCleanupToScene = true;
    // Retaining before the old top is released keeps the scene alive when it is that old top.
    scene->retain();
    if (_scenesStack.empty()) {
        _scenesStack.push_back(scene);
    } else {
        Scene* oldTop = _scenesStack.back();
        _scenesStack.back() = scene;
        // This drops only the stack's reference; the running scene holds its own until
        // setNextScene releases it.
        oldTop->release();
    }
    _nextScene = scene;
}

// A transition makes its two scenes enter and leave by itself: the scene it replaces gets no exit
// calls from here, and the scene that replaces it no enter calls.
void Director::setNextScene()
{
    // Both checks are made before _runningScene is overwritten.
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;

    if (_runningScene && !nextIsTransition) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene)
            _runningScene->cleanup();
    }
    if (_runningScene)
        _runningScene->release();

    _runningScene = _nextScene;
    _nextScene = nullptr;
    if (_runningScene) {
        // This reference is separate from the stack's, so each is released on its own.
        _runningScene->retain();
        if (!runningIsTransition) {
            _runningScene->onEnter();
            _runningScene->onEnterTransitionDidFinish();
        }
    }
}

void Director::end()
{
    _purgeDirectorInNextLoop = true;
}

void Director::purgeDirector()
{
    _scheduler->unscheduleAll();
    _eventDispatcher->setEnabled(false);

    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;

    std::vector<Scene*> scenes;
    // The stack is emptied before its scenes are released.
    scenes.swap(_scenesStack);
    for (Scene* scene : scenes)
        scene->release();

    stopAnimation();
    releaseStatsLabels();

    FNTConfigRemoveCache();
    FontFreeType::shutdownFreeType();
    DrawPrimitives::free();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    GLProgramCache::destroyInstance();
    GLProgramStateCache::destroyInstance();
    FileUtils::destroyInstance();
    UserDefault::destroyInstance();
    GL::invalidateStateCache();
    destroyTextureCache();

    if (_openGLView) {
        _openGLView->end();
        _openGLView = nullptr;
    }

    // Last, after every member this method reads.
    release();
}

} // namespace kite
