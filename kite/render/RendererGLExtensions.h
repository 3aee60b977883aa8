#pragma once

#include <GLES2/gl2.h>

// The OES entry points the renderer and the mesh commands call. The GLES library does not export
// extension functions, so each is looked up once through EGL; an absent one makes the call do nothing
// (0, null or false).
namespace kite::glext {

bool hasVertexArrayObjects();
// Vertex-array objects may be used: Configuration reports them shareable and every entry point they
// need was found.
bool vertexArrayObjectsUsable();
GLuint genVertexArray();
void bindVertexArray(GLuint vertexArray);
void deleteVertexArray(GLuint vertexArray);

bool hasMapBuffer();
// The bound buffer of the target mapped for writing; null when it cannot be mapped.
void* mapBufferForWriting(GLenum target);
// False when the buffer's contents were lost while mapped.
bool unmapBuffer(GLenum target);

} // namespace kite::glext
