#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/RenderCommand.h"

#include <GLES2/gl2.h>
#include <cstdint>

namespace kite {

class GLProgramState;

// Indexed triangles drawn through a program state; the renderer merges consecutive triangles commands
// of one non-zero material id into one draw call, as it does quads. At most Renderer::MAX_VERTICES
// vertices and Renderer::MAX_INDICES indices per command.
class TrianglesCommand : public RenderCommand {
public:
    TrianglesCommand();

    // Stores everything; the material id is computed again when the texture, blend function or program
    // state changed, or when the state's program has user uniforms. Vertices and indices are not
    // copied: they must stay valid until the frame is drawn.
    void init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blendType,
        const QuadVertex* vertices, int64_t vertexCount, const GLushort* indices, int64_t indexCount,
        const Mat4& modelView);

    // Binds the texture and blend function and applies the program state with the model-view.
    void applyMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blendType; }
    const QuadVertex* getVertices() const { return _vertices; }
    const GLushort* getIndices() const { return _indices; }
    int64_t getVertexCount() const { return _vertexCount; }
    int64_t getIndexCount() const { return _indexCount; }
    const Mat4& getModelView() const { return _modelView; }

private:
    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    GLProgramState* _programState = nullptr; // not retained
    BlendFunc _blendType = BlendFunc::DISABLE;
    const QuadVertex* _vertices = nullptr;
    const GLushort* _indices = nullptr;
    int64_t _vertexCount = 0;
    int64_t _indexCount = 0;
    Mat4 _modelView;
};

} // namespace kite
