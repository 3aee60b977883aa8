#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/RenderCommand.h"

#include <GLES2/gl2.h>
#include <cstdint>

namespace kite {

class GLProgramState;

// Textured quads drawn through a program state. The renderer transforms their vertices on the CPU and
// merges consecutive quad commands of one non-zero material id into one draw call.
class QuadCommand : public RenderCommand {
public:
    // Material id of a command that is never merged with another.
    static constexpr uint32_t MATERIAL_ID_DO_NOT_BATCH = 0;

    QuadCommand();

    // Stores the order, quads and model-view every time; the material id is computed again only when
    // the texture, blend function or program state changed, or when the state's program has user
    // uniforms. Neither the quads nor the model-view are copied: both must stay valid until the frame
    // is drawn. A node passes its own model-view, which lives as long as the node, so a moving sprite
    // writes no second copy of its matrix each frame.
    void init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blendType,
        const TexturedQuad* quads, int64_t quadCount, const Mat4& modelView);

    // Binds the texture and blend function and applies the program state with the model-view.
    void useMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blendType; }
    const TexturedQuad* getQuads() const { return _quads; }
    int64_t getQuadCount() const { return _quadCount; }
    const Mat4& getModelView() const { return *_modelView; }

private:
    void generateMaterialID();

    uint32_t _materialID = MATERIAL_ID_DO_NOT_BATCH;
    GLuint _textureID = 0;
    GLProgramState* _programState = nullptr; // not retained: the owner keeps it alive
    BlendFunc _blendType = BlendFunc::DISABLE;
    const TexturedQuad* _quads = nullptr;
    int64_t _quadCount = 0;
    const Mat4* _modelView = &Mat4::IDENTITY;
};

} // namespace kite
