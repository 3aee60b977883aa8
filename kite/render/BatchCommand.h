#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/RenderCommand.h"

#include <GLES2/gl2.h>

namespace kite {

class GLProgram;

// A whole texture atlas drawn in one call with a program and blend function.
class BatchCommand : public RenderCommand {
public:
    // What the command needs of a texture atlas: the GL name of its texture and a draw of all its
    // quads. The texture atlas implements it.
    class Atlas {
    public:
        virtual GLuint getTextureName() const = 0;
        virtual void drawQuads() = 0;

    protected:
        ~Atlas() = default;
    };

    BatchCommand();

    // Takes the texture from the atlas; the program and atlas are not retained.
    void init(
        float globalOrder, GLProgram* program, const BlendFunc& blendType, Atlas* textureAtlas, const Mat4& modelView);
    // Uses the program with the model-view, binds the texture and blend function and draws the atlas.
    void execute();

    GLuint getTextureID() const { return _textureID; }
    GLProgram* getGLProgram() const { return _program; }
    const BlendFunc& getBlendType() const { return _blendType; }
    Atlas* getTextureAtlas() const { return _textureAtlas; }
    const Mat4& getModelView() const { return _modelView; }

private:
    GLuint _textureID = 0;
    GLProgram* _program = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
    Atlas* _textureAtlas = nullptr;
    Mat4 _modelView;
};

} // namespace kite
