/*
 * Fills a quad command for the renderer to stage and merge: init stores the order, quad pointer,
 * count and a pointer to the model-view every time, and recomputes the material id only when
 * materialNeedsNewID reports a change; useMaterial binds that material with the stored model-view.
 */
#include "kite/render/QuadCommand.h"

#include "kite/render/CommandMaterial.h"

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
    _modelView = &modelView;

    // The check compares the stored members with the new ones, so they may be overwritten only
    // after it.
    if (!materialNeedsNewID(_programState, _textureID, _blendType, programState, textureID, blendType))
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
    bindMaterial(_programState, _textureID, _blendType, *_modelView);
}

} // namespace kite
