#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec4.h"
#include "kite/render/RenderCommand.h"

#include <GLES2/gl2.h>
#include <cstdint>

namespace kite {

class GLProgramState;

// Indexed geometry in GL buffers of its owner, drawn with its own cull and depth state. The renderer
// keeps consecutive mesh commands of one material inside one batch: the buffers are bound once
// (preBatchDraw), each command draws (batchDraw) and the batch ends (postBatchDraw).
class MeshCommand : public RenderCommand {
public:
    MeshCommand();
    ~MeshCommand() override;

    MeshCommand(const MeshCommand&) = delete;
    MeshCommand& operator=(const MeshCommand&) = delete;

    // The buffers are the owner's; the material id follows from the texture, state, buffers and blend.
    void init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blendType,
        GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive, GLenum indexFormat, int64_t indexCount,
        const Mat4& modelView);

    void setCullFaceEnabled(bool enabled) { _cullFaceEnabled = enabled; }
    void setCullFace(GLenum cullFace) { _cullFace = cullFace; }
    void setDepthTestEnabled(bool enabled) { _depthTestEnabled = enabled; }
    void setDepthWriteEnabled(bool enabled) { _depthWriteEnabled = enabled; }
    // Uploaded as "u_color".
    void setDisplayColor(const Vec4& color) { _displayColor = color; }
    // paletteSize vec4 values uploaded as "u_matrixPalette"; not copied.
    void setMatrixPalette(const Vec4* palette, int paletteSize);
    void setLightMask(uint32_t lightMask) { _lightMask = lightMask; }

    void preBatchDraw();
    void batchDraw();
    void postBatchDraw();
    // The three steps in one, for the depth-tested list, which draws without batching.
    void execute();

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getVertexArrayObject() const { return _vao; }
    const Vec4& getDisplayColor() const { return _displayColor; }
    uint32_t getLightMask() const { return _lightMask; }

private:
    void genMaterialID();
    void applyRenderState();
    void restoreRenderState();
    void buildVAO();
    void releaseVAO();
    void refreshAttributeSetUp();
    void applyProgramAndUniforms();
    void drawElements();

    GLuint _textureID = 0;
    GLProgramState* _programState = nullptr; // not retained
    BlendFunc _blendType = BlendFunc::DISABLE;
    Vec4 _displayColor = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    const Vec4* _matrixPalette = nullptr;
    int _matrixPaletteSize = 0;
    uint32_t _materialID = 0;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLenum _primitive = GL_TRIANGLES;
    GLenum _indexFormat = GL_UNSIGNED_SHORT;
    int64_t _indexCount = 0;
    bool _cullFaceEnabled = false;
    GLenum _cullFace = GL_BACK;
    bool _depthTestEnabled = false;
    bool _depthWriteEnabled = false;
    Mat4 _modelView;
    uint32_t _lightMask = 0;
};

} // namespace kite
