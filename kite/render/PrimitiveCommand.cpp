/*
 * Records one primitive draw and plays it back: init stores the order, texture, program state,
 * blend function, primitive pointer and model-view; execute sets texture and blend through the GL
 * state cache, applies the state with that model-view, draws, and reports one draw of the
 * primitive's count.
 */
#include "kite/render/PrimitiveCommand.h"

#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Primitive.h"

namespace kite {

PrimitiveCommand::PrimitiveCommand()
{
    _type = Type::PRIMITIVE_COMMAND;
}

void PrimitiveCommand::init(float globalOrder, GLuint textureID, GLProgramState* programState,
    const BlendFunc& blendType, Primitive* primitive, const Mat4& modelView)
{
    _globalOrder = globalOrder;
    _textureID = textureID;
    _programState = programState;
    _blendType = blendType;
    _primitive = primitive;
    _modelView = modelView;
}

void PrimitiveCommand::execute() const
{
    // A command whose init was never called, or was given no primitive, draws and counts nothing.
    if (!_primitive)
        return;
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    if (_programState)
        _programState->apply(_modelView);
    _primitive->draw();
    addDrawnStatistics(1, static_cast<unsigned int>(_primitive->getCount()));
}

} // namespace kite
