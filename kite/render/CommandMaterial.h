#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"

#include <GLES2/gl2.h>

namespace kite {

class GLProgramState;

// The material of a quad or triangles command is its texture, blend function and program state.

// Whether a command refilled with the given material must compute its material id again: the material
// changed, or its program has user uniforms, whose id must stay 0 even when the uniforms appeared
// after the id was last computed.
bool materialNeedsNewID(const GLProgramState* currentState, GLuint currentTexture, const BlendFunc& currentBlend,
    const GLProgramState* programState, GLuint textureID, const BlendFunc& blend);

// Makes the material current for a draw with the model-view.
void bindMaterial(GLProgramState* programState, GLuint textureID, const BlendFunc& blend, const Mat4& modelView);

} // namespace kite
