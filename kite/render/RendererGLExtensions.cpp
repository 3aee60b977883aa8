/*
 * Resolves the OES vertex-array and buffer-mapping entry points at run time and wraps each behind
 * a call that checks its pointer first. All lookups happen together when any wrapper first runs
 * and builds the static Entries; later calls only read the stored pointers. The has queries let
 * callers pick a path beforehand.
 */
#include "kite/render/RendererGLExtensions.h"

#include "kite/core/Configuration.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

namespace kite::glext {
namespace {

template <typename Function> Function lookUp(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

struct Entries {
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays = lookUp<PFNGLGENVERTEXARRAYSOESPROC>("glGenVertexArraysOES");
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray = lookUp<PFNGLBINDVERTEXARRAYOESPROC>("glBindVertexArrayOES");
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays
        = lookUp<PFNGLDELETEVERTEXARRAYSOESPROC>("glDeleteVertexArraysOES");
    PFNGLMAPBUFFEROESPROC mapBuffer = lookUp<PFNGLMAPBUFFEROESPROC>("glMapBufferOES");
    PFNGLUNMAPBUFFEROESPROC unmapBuffer = lookUp<PFNGLUNMAPBUFFEROESPROC>("glUnmapBufferOES");
};

const Entries& entries()
{
    // Built on first use, and the language makes that initialisation happen once even with
    // concurrent callers.
    static const Entries found;
    return found;
}

}  // namespace

bool hasVertexArrayObjects()
{
    return entries().genVertexArrays && entries().bindVertexArray && entries().deleteVertexArrays;
}

bool vertexArrayObjectsUsable()
{
    const Configuration* configuration = Configuration::getInstance();
    return configuration && configuration->supportsShareableVAO() && hasVertexArrayObjects();
}

GLuint genVertexArray()
{
    // Stays 0 when the entry point is absent, a value deleteVertexArray ignores.
    GLuint vertexArray = 0;
    if (entries().genVertexArrays)
        entries().genVertexArrays(1, &vertexArray);
    return vertexArray;
}

void bindVertexArray(GLuint vertexArray)
{
    if (entries().bindVertexArray)
        entries().bindVertexArray(vertexArray);
}

void deleteVertexArray(GLuint vertexArray)
{
    if (vertexArray != 0 && entries().deleteVertexArrays)
        entries().deleteVertexArrays(1, &vertexArray);
}

bool hasMapBuffer()
{
    return entries().mapBuffer && entries().unmapBuffer;
}

void* mapBufferForWriting(GLenum target)
{
    // GL_WRITE_ONLY_OES: the mapping is only written, as uploadVertices does with memcpy.
    return entries().mapBuffer ? entries().mapBuffer(target, GL_WRITE_ONLY_OES) : nullptr;
}

bool unmapBuffer(GLenum target)
{
    return entries().unmapBuffer && entries().unmapBuffer(target) == GL_TRUE;
}

} // namespace kite::glext
