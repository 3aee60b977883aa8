#include "kite/render/TrianglesCommand.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"

namespace kite {

TrianglesCommand::TrianglesCommand()
{
    _type = Type::TRIANGLES_COMMAND;
}

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* programState,
    const BlendFunc& blendType, const QuadVertex* vertices, int64_t vertexCount, const GLushort* indices,
    int64_t indexCount, const Mat4& modelView)
{
    _globalOrder = globalOrder;
    _vertices = vertices;
    _vertexCount = vertexCount;
    _indices = indices;
    _indexCount = indexCount;
    _modelView = modelView;

    const bool sameMaterial = textureID == _textureID && blendType == _blendType && programState == _programState;
    const bool stateHasUniforms
        = programState && programState->getGLProgram() && !programState->getGLProgram()->getUniforms().empty();
    if (sameMaterial && !stateHasUniforms)
        return;
    _textureID = textureID;
    _blendType = blendType;
    _programState = programState;
    _materialID = computeMaterialID(_programState, _textureID, _blendType);
}

void TrianglesCommand::applyMaterial() const
{
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    if (_programState)
        _programState->apply(_modelView);
}

} // namespace kite
