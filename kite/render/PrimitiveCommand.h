#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/RenderCommand.h"

#include <GLES2/gl2.h>

namespace kite {

class GLProgramState;
class Primitive;

// One draw of a primitive through a program state, made by the renderer in its place in the draw order.
class PrimitiveCommand : public RenderCommand {
public:
    PrimitiveCommand();

    // Nothing is retained: the owner keeps the state and primitive alive until the frame is drawn.
    void init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blendType,
        Primitive* primitive, const Mat4& modelView);

    // Binds the texture and blend function, applies the state, draws the primitive and counts the draw.
    void execute() const;

    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blendType; }
    Primitive* getPrimitive() const { return _primitive; }
    const Mat4& getModelView() const { return _modelView; }

private:
    GLuint _textureID = 0;
    GLProgramState* _programState = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
    Primitive* _primitive = nullptr;
    Mat4 _modelView;
};

} // namespace kite
