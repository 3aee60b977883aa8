/*
 * Helpers shared by quad and triangles commands: one decides whether a refilled command's material
 * id is stale, and the other binds texture, blend and program state before a draw.
 */
#include "kite/render/CommandMaterial.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"

namespace kite {

bool materialNeedsNewID(const GLProgramState* currentState, GLuint currentTexture, const BlendFunc& currentBlend,
    const GLProgramState* programState, GLuint textureID, const BlendFunc& blend)
{
    const bool sameMaterial = textureID == currentTexture && blend == currentBlend && programState == currentState;
    const bool stateHasUniforms
        = programState && programState->getGLProgram() && !programState->getGLProgram()->getUniforms().empty();
    // Texture, blend and state that are all unchanged still answer true when the program has any
    // user uniform.
    return !sameMaterial || stateHasUniforms;
}

void bindMaterial(GLProgramState* programState, GLuint textureID, const BlendFunc& blend, const Mat4& modelView)
{
    GL::bindTexture2D(textureID);
    GL::blendFunc(blend.src, blend.dst);
    if (programState)
        programState->apply(modelView);
}

} // namespace kite
