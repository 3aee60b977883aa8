/*
 * Records an atlas draw's program, blend, model-view and texture name at init, then replays them
 * at execute and lets the atlas draw its quads.
 */
#include "kite/render/BatchCommand.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLStateCache.h"

namespace kite {

BatchCommand::BatchCommand()
{
    _type = Type::BATCH_COMMAND;
}

void BatchCommand::init(
    float globalOrder, GLProgram* program, const BlendFunc& blendType, Atlas* textureAtlas, const Mat4& modelView)
{
    _globalOrder = globalOrder;
    // The texture name is read once here; a null atlas gives 0, and a later texture change needs
    // another init.
    _textureID = textureAtlas ? textureAtlas->getTextureName() : 0;
    _program = program;
    _blendType = blendType;
    _textureAtlas = textureAtlas;
    _modelView = modelView;
}

void BatchCommand::execute()
{
    // Without a program or an atlas there is nothing that could be drawn.
    if (!_program || !_textureAtlas)
        return;
    // use comes first because the built-in uniforms are set on the current program.
    _program->use();
    _program->uploadBuiltinUniforms(_modelView);
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    _textureAtlas->drawQuads();
}

} // namespace kite
