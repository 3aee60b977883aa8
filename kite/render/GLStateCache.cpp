/*
 * Remembers, in one function-local static record, the GL state the engine last set, and skips
 * calls that would not change it. Each setter compares its argument with the cached value, updates
 * the record and only then calls GL. The delete functions clear any cached reference to the
 * deleted name, so a later object that reuses the name is really bound. invalidateStateCache
 * replaces the whole record with its defaults, so the next request of each kind reaches GL.
 */
#include "kite/render/GLStateCache.h"

#include "kite/core/Log.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/RendererGLExtensions.h"

namespace kite::GL {
namespace {

// All bits set marks a slot as not known, so a comparison with a real program, texture or blend
// factor fails and the call goes through.
constexpr GLuint kNone = ~0u;

// What the cache believes GL has. "kNone" means not known, so the next request reaches GL.
struct CachedState {
    GLuint currentProgram = kNone;
    GLenum blendSource = kNone;
    GLenum blendDestination = kNone;
    GLenum activeTextureUnit = kNone;
    GLuint boundTextures[kMaxTextureUnits];
    uint32_t enabledVertexAttribs = 0;
    GLuint boundVertexArray = 0;

    CachedState()
    {
        for (GLuint& texture : boundTextures)
            texture = kNone;
    }
};

CachedState& cache()
{
    static CachedState state;
    return state;
}

}  // namespace

void invalidateStateCache()
{
    resetFrameMatrixStacks();
    // The active unit is forgotten too: GL may have been told another one behind the cache's back.
    cache() = CachedState();
}

void useProgram(GLuint program)
{
    if (program == cache().currentProgram)
        return;
    cache().currentProgram = program;
    glUseProgram(program);
}

void deleteProgram(GLuint program)
{
    if (program == cache().currentProgram)
        cache().currentProgram = kNone;
    glDeleteProgram(program);
}

void blendFunc(GLenum sfactor, GLenum dfactor)
{
    if (sfactor == cache().blendSource && dfactor == cache().blendDestination)
        return;
    cache().blendSource = sfactor;
    cache().blendDestination = dfactor;
    setBlending(sfactor, dfactor);
}

void setBlending(GLenum sfactor, GLenum dfactor)
{
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void setProjectionMatrixDirty() {}

void enableVertexAttribs(uint32_t flags)
{
    // Attribute enable flags belong to the bound vertex-array object; binding 0 first makes the
    // changes land on the default object, which is the one the cached mask describes.
    bindVAO(0);
    // XOR keeps only the bits that differ: with cached 0b0111 and flags 0b0101 it gives 0b0010, so
    // only attribute 1 is disabled and the others cost no call.
    const uint32_t changed = flags ^ cache().enabledVertexAttribs;
    for (GLuint index = 0; index < 16; ++index) {
        const uint32_t bit = 1u << index;
        if (!(changed & bit))
            continue;
        if (flags & bit)
            glEnableVertexAttribArray(index);
        else
            glDisableVertexAttribArray(index);
    }
    cache().enabledVertexAttribs = flags;
}

void bindTexture2D(GLuint textureId)
{
    bindTexture2DN(0, textureId);
}

void bindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    if (textureUnit >= kMaxTextureUnits) {
        log("kite: GL: texture unit %u is out of range (0..%u)", textureUnit, kMaxTextureUnits - 1);
        return;
    }
    if (cache().boundTextures[textureUnit] == textureId)
        return;
    cache().boundTextures[textureUnit] = textureId;
    const GLenum unit = GL_TEXTURE0 + textureUnit;
    // The active unit is cached apart from the textures, so two bindings on the same unit cost a
    // single glActiveTexture.
    if (cache().activeTextureUnit != unit) {
        cache().activeTextureUnit = unit;
        glActiveTexture(unit);
    }
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void deleteTexture(GLuint textureId)
{
    // GL may hand a deleted name out again; clearing it from every unit means a new texture with
    // that name is bound for real.
    for (GLuint& bound : cache().boundTextures) {
        if (bound == textureId)
            bound = kNone;
    }
    glDeleteTextures(1, &textureId);
}

void bindVAO(GLuint vaoId)
{
    if (!glext::vertexArrayObjectsUsable())
        return;
    if (cache().boundVertexArray == vaoId)
        return;
    cache().boundVertexArray = vaoId;
    glext::bindVertexArray(vaoId);
}

}  // namespace kite::GL
