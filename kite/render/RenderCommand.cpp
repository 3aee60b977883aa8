#include "kite/render/RenderCommand.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"

#include <xxhash.h>

namespace kite {

uint32_t computeMaterialID(const GLProgramState* programState, GLuint textureID, const BlendFunc& blend)
{
    if (!programState || !programState->getGLProgram())
        return 0;
    const GLProgram* program = programState->getGLProgram();
    // Every user uniform of the program has a value in the state, and values may differ between two
    // states of one program: such a draw must stand alone.
    if (!program->getUniforms().empty())
        return 0;
    const int32_t material[4] = { static_cast<int32_t>(program->getProgram()), static_cast<int32_t>(textureID),
        static_cast<int32_t>(blend.src), static_cast<int32_t>(blend.dst) };
    return XXH32(material, sizeof(material), 0);
}

} // namespace kite
