#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

namespace kite {

// Masks of vertex attributes for GL::enableVertexAttribs: bit (1 << index) per attribute index of
// GLProgram::AttribIndex.
enum VertexAttribFlags : uint32_t {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_NORMAL = 1 << 6,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
        VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// The GL state cache: remembers the current program, blend function, active texture unit, texture of
// each unit, enabled vertex attributes and bound vertex array object, and skips a GL call that would
// not change anything. It is truthful only while every such state change of the engine goes through
// these functions. Main thread only, with the context current.
namespace GL {

// Texture units the cache tracks.
constexpr GLuint kMaxTextureUnits = 16;

// Forgets everything known (the active unit too) and resets the director's matrix stacks.
void invalidateStateCache();

void useProgram(GLuint program);
// Forgets the program if it is the current one, then deletes it.
void deleteProgram(GLuint program);

// Caches the pair and applies it through setBlending when it changed.
void blendFunc(GLenum sfactor, GLenum dfactor);
// {GL_ONE, GL_ZERO} disables blending; anything else enables it with that function. Uncached.
void setBlending(GLenum sfactor, GLenum dfactor);

// Called when the projection changes; nothing depends on it here.
void setProjectionMatrixDirty();

// Enables and disables attributes 0 to 15 so that exactly the bits of flags are on.
void enableVertexAttribs(uint32_t flags);

void bindTexture2D(GLuint textureId);
// A unit outside 0..15 is refused (logged): the cache has no slot for it.
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
// Forgets the texture on every unit that has it, then deletes it.
void deleteTexture(GLuint textureId);

// Binds a vertex array object; nothing unless vertex-array objects are usable (glext).
void bindVAO(GLuint vaoId);

}  // namespace GL
}  // namespace kite
