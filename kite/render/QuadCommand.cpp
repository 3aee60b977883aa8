#include "kite/render/QuadCommand.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"

namespace kite {

QuadCommand::QuadCommand()
{
    _type = Type::QUAD_COMMAND;
}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blendType,
    const TexturedQuad* quads, int64_t quadCount, const Mat4& modelView)
{
    _globalOrder = globalOrder;
    _quads = quads;
    _quadCount = quadCount;
    _modelView = modelView;

    const bool sameMaterial = textureID == _textureID && blendType == _blendType && programState == _programState;
    // A state whose program has user uniforms is checked every time: its material id must stay 0
    // even when the uniforms appeared after the id was last computed.
    const bool stateHasUniforms
        = programState && programState->getGLProgram() && !programState->getGLProgram()->getUniforms().empty();
    if (sameMaterial && !stateHasUniforms)
        return;
    _textureID = textureID;
    _blendType = blendType;
    _programState = programState;
    generateMaterialID();
}

void QuadCommand::generateMaterialID()
{
    _materialID = computeMaterialID(_programState, _textureID, _blendType);
}

void QuadCommand::useMaterial() const
{
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    if (_programState)
        _programState->apply(_modelView);
}

} // namespace kite
