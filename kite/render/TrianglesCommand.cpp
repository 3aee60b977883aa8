/*
 * Fills a triangles render command and applies its material. Geometry, counts and transform are
 * stored on every init. Texture, blend and program state are replaced, and the material id
 * recomputed, only when materialNeedsNewID asks for it.
 */
#include "kite/render/TrianglesCommand.h"

#include "kite/render/CommandMaterial.h"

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

    // When no new id is needed, the held texture, blend and program state are kept, along with the
    // id already stored.
    if (!materialNeedsNewID(_programState, _textureID, _blendType, programState, textureID, blendType))
        return;
    _textureID = textureID;
    _blendType = blendType;
    _programState = programState;
    _materialID = computeMaterialID(_programState, _textureID, _blendType);
}

void TrianglesCommand::applyMaterial() const
{
    bindMaterial(_programState, _textureID, _blendType, _modelView);
}

} // namespace kite
