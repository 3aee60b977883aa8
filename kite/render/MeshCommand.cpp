#include "kite/render/MeshCommand.h"

#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/RendererGLExtensions.h"

#include <xxhash.h>

namespace kite {
namespace {

// What the mesh commands have switched on, shared by all of them: a command switches on only what is
// off, and the end of a batch switches off only what is on.
struct MeshRenderState {
    bool cullFaceEnabled = false;
    bool depthTestEnabled = false;
    bool depthWriteEnabled = false;
    GLenum cullFace = 0;
};

MeshRenderState& renderState()
{
    static MeshRenderState state;
    return state;
}

} // namespace

MeshCommand::MeshCommand()
{
    _type = Type::MESH_COMMAND;
}

MeshCommand::~MeshCommand()
{
    releaseVAO();
}

void MeshCommand::init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blendType,
    GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive, GLenum indexFormat, int64_t indexCount,
    const Mat4& modelView)
{
    // The vertex array holds the old buffers' set-up.
    if (vertexBuffer != _vertexBuffer || indexBuffer != _indexBuffer || programState != _programState)
        releaseVAO();
    _globalOrder = globalOrder;
    _textureID = textureID;
    _programState = programState;
    _blendType = blendType;
    _vertexBuffer = vertexBuffer;
    _indexBuffer = indexBuffer;
    _primitive = primitive;
    _indexFormat = indexFormat;
    _indexCount = indexCount;
    _modelView = modelView;
    genMaterialID();
}

void MeshCommand::setMatrixPalette(const Vec4* palette, int paletteSize)
{
    _matrixPalette = palette;
    _matrixPaletteSize = palette ? paletteSize : 0;
}

void MeshCommand::genMaterialID()
{
    const GLProgram* program = _programState ? _programState->getGLProgram() : nullptr;
    const uint32_t material[6] = { program ? program->getProgram() : 0u, _textureID, _vertexBuffer, _indexBuffer,
        _blendType.src, _blendType.dst };
    _materialID = XXH32(material, sizeof(material), 0);
}

void MeshCommand::preBatchDraw()
{
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    refreshAttributeSetUp();
    if (glext::vertexArrayObjectsUsable() && _vao == 0)
        buildVAO();
    if (_vao != 0) {
        GL::bindVAO(_vao);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    if (_programState)
        _programState->applyAttributes(true);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
}

void MeshCommand::batchDraw()
{
    applyRenderState();
    applyProgramAndUniforms();
    drawElements();
}

void MeshCommand::postBatchDraw()
{
    restoreRenderState();
    if (_vao != 0) {
        GL::bindVAO(0);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshCommand::execute()
{
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    refreshAttributeSetUp();
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    if (_programState)
        _programState->applyAttributes(true);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    applyRenderState();
    applyProgramAndUniforms();
    drawElements();
    restoreRenderState();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshCommand::refreshAttributeSetUp()
{
    // The state's attribute mask is brought up to date when its program is applied; read before that,
    // a state whose attributes were just set would give none, and a vertex array built then stays empty.
    if (_programState)
        _programState->applyGLProgram(_modelView);
}

void MeshCommand::applyProgramAndUniforms()
{
    if (!_programState)
        return;
    _programState->setUniformVec4("u_color", _displayColor);
    if (_matrixPalette) {
        // The state is shared and may outlive this command: the callback holds the palette, not the command.
        const Vec4* palette = _matrixPalette;
        const auto paletteSize = static_cast<unsigned int>(_matrixPaletteSize);
        _programState->setUniformCallback(
            "u_matrixPalette", [palette, paletteSize](GLProgram* program, Uniform* uniform) {
                if (program && uniform)
                    program->setUniformLocationWith4fv(uniform->location, &palette->x, paletteSize);
            });
    }
    _programState->applyGLProgram(_modelView);
    _programState->applyUniforms();
}

void MeshCommand::drawElements()
{
    glDrawElements(_primitive, static_cast<GLsizei>(_indexCount), _indexFormat, nullptr);
    addDrawnStatistics(1, static_cast<unsigned int>(_indexCount));
}

void MeshCommand::applyRenderState()
{
    MeshRenderState& state = renderState();
    if (_cullFaceEnabled && !state.cullFaceEnabled) {
        glEnable(GL_CULL_FACE);
        state.cullFaceEnabled = true;
    }
    if (_cullFaceEnabled && state.cullFace != _cullFace) {
        glCullFace(_cullFace);
        state.cullFace = _cullFace;
    }
    if (_depthTestEnabled && !state.depthTestEnabled) {
        glEnable(GL_DEPTH_TEST);
        state.depthTestEnabled = true;
    }
    if (_depthWriteEnabled && !state.depthWriteEnabled) {
        glDepthMask(GL_TRUE);
        state.depthWriteEnabled = true;
    }
}

void MeshCommand::restoreRenderState()
{
    MeshRenderState& state = renderState();
    if (state.cullFaceEnabled) {
        glDisable(GL_CULL_FACE);
        state.cullFaceEnabled = false;
    }
    if (state.depthTestEnabled) {
        glDisable(GL_DEPTH_TEST);
        state.depthTestEnabled = false;
    }
    if (state.depthWriteEnabled) {
        // Back to GL's own default rather than off: with the depth mask off, the next frame's clear
        // would leave the depth buffer as it was.
        glDepthMask(GL_TRUE);
        state.depthWriteEnabled = false;
    }
    state.cullFace = 0;
}

void MeshCommand::buildVAO()
{
    releaseVAO();
    _vao = glext::genVertexArray();
    GL::bindVAO(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const uint32_t flags = _programState ? _programState->getVertexAttribsFlags() : 0;
    for (GLuint index = 0; index < 16; ++index) {
        if (flags & (1u << index))
            glEnableVertexAttribArray(index);
    }
    if (_programState)
        _programState->applyAttributes(false);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // The vertex array first: unbinding the element buffer while it is bound would take it out of it.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshCommand::releaseVAO()
{
    if (_vao == 0)
        return;
    // The state cache must not go on believing a deleted name is bound: GL may hand it out again.
    GL::bindVAO(0);
    glext::deleteVertexArray(_vao);
    _vao = 0;
}

} // namespace kite
