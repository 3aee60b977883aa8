/*
 * Keeps one shared GLProgramState per GLProgram in a singleton that is created on first use.
 * getGLProgramState looks the program up; on a miss it builds and initialises a state, stores it
 * in the map and drops its own creation reference, so the map's reference alone keeps the state
 * alive. destroyInstance clears the map before deleting the cache.
 */
#include "kite/render/GLProgramStateCache.h"

#include <new>

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"

namespace kite {
namespace {

GLProgramStateCache* sharedStateCache = nullptr;

}  // namespace

GLProgramStateCache* GLProgramStateCache::getInstance()
{
    if (!sharedStateCache)
        sharedStateCache = new (std::nothrow) GLProgramStateCache();
    return sharedStateCache;
}

void GLProgramStateCache::destroyInstance()
{
    GLProgramStateCache* cache = sharedStateCache;
    // The global is cleared before teardown, so a getInstance made during removal builds a new
    // cache rather than reaching the one being deleted.
    sharedStateCache = nullptr;
    if (cache) {
        cache->removeAllGLProgramState();
        delete cache;
    }
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program)
{
    if (!program)
        return nullptr;
    if (GLProgramState* state = _glProgramStates.at(program))
        return state;
    auto* state = new (std::nothrow) GLProgramState();
    if (!state)
        return nullptr;
    state->init(program);
    _glProgramStates.insert(program, state);
    // The map's reference keeps it.
    state->release();
    return state;
}

void GLProgramStateCache::removeAllGLProgramState()
{
    _glProgramStates.clear();
}

}  // namespace kite
