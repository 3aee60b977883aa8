#pragma once

#include "kite/core/Map.h"
#include "kite/render/GLProgramState.h"

namespace kite {

class GLProgram;

// One shared program state per program; holds a reference to each until removed.
class GLProgramStateCache {
public:
    // The singleton, created on first use; null when it cannot be allocated.
    static GLProgramStateCache* getInstance();
    // Releases every state and deletes the singleton.
    static void destroyInstance();

    // The state of the program, made and stored on a miss; null for a null program.
    GLProgramState* getGLProgramState(GLProgram* program);
    void removeAllGLProgramState();

private:
    GLProgramStateCache() = default;

    Map<GLProgram*, GLProgramState*> _glProgramStates;
};

}  // namespace kite
