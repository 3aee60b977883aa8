#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/core/Ref.h"
#include "kite/core/math/Mat4.h"

namespace kite {

// One active vertex attribute of a linked program.
struct VertexAttrib {
    GLuint index = 0;  // the location
    GLint size = 0;    // array size
    GLenum type = 0;
    std::string name;
};

// One active uniform of a linked program that is not a built-in ("KT_") one.
struct Uniform {
    GLint location = -1;
    GLint size = 0;  // array size
    GLenum type = 0;
    std::string name;  // without an array subscript
};

// A linked OpenGL ES 2.0 program and what the engine knows of it: the locations of the built-in
// uniforms, which per-draw built-ins it needs, its user uniforms and attributes, and the bytes last
// uploaded to each uniform location, so that an unchanged value is never sent twice.
//
// Made in four steps: construct, initWithSources, link, updateUniforms. Main thread only, with the
// GL context current.
class GLProgram : public Ref {
public:
    // Attribute indices bound before every link.
    enum AttribIndex : GLuint {
        POSITION = 0,
        COLOR = 1,
        TEX_COORD = 2,
        TEX_COORD1 = 3,
        TEX_COORD2 = 4,
        TEX_COORD3 = 5,
        NORMAL = 6,
        ATTRIB_MAX = 7,
    };

    // Slots of the built-in uniform locations.
    enum BuiltinUniform : int {
        AMBIENT_COLOR = 0,
        P_MATRIX,
        MV_MATRIX,
        MVP_MATRIX,
        NORMAL_MATRIX,
        TIME,
        SIN_TIME,
        COS_TIME,
        RANDOM01,
        SAMPLER0,
        SAMPLER1,
        SAMPLER2,
        SAMPLER3,
        UNIFORM_MAX,
    };

    // Which per-draw built-ins a program declares (getBuiltinFlags).
    enum BuiltinFlags : uint32_t {
        FLAG_TIME = 1 << 0,
        FLAG_NORMAL_MATRIX = 1 << 1,
        FLAG_MVP = 1 << 2,
        FLAG_MV = 1 << 3,
        FLAG_P = 1 << 4,
        FLAG_RANDOM = 1 << 5,
    };

    // Keys of the built-in programs in GLProgramCache.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV =
        "ShaderPositionTextureColorAlphaTest_NoMV";
    static constexpr const char* SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
    static constexpr const char* SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
    static constexpr const char* SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
    static constexpr const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";
    static constexpr const char* SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
    static constexpr const char* SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";
    static constexpr const char* SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
    static constexpr const char* SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
    static constexpr const char* SHADER_3D_POSITION = "Shader3DPosition";
    static constexpr const char* SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";
    static constexpr const char* SHADER_3D_SKINPOSITION_TEXTURE = "Shader3DSkinPositionTexture";
    static constexpr const char* SHADER_3D_POSITION_NORMAL = "Shader3DPositionNormal";
    static constexpr const char* SHADER_3D_POSITION_NORMAL_TEXTURE = "Shader3DPositionNormalTexture";
    static constexpr const char* SHADER_3D_SKINPOSITION_NORMAL_TEXTURE = "Shader3DSkinPositionNormalTexture";

    // Built-in uniform names, in BuiltinUniform order.
    static constexpr const char* UNIFORM_NAME_AMBIENT_COLOR = "KT_AmbientColor";
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "KT_PMatrix";
    static constexpr const char* UNIFORM_NAME_MV_MATRIX = "KT_MVMatrix";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "KT_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_NORMAL_MATRIX = "KT_NormalMatrix";
    static constexpr const char* UNIFORM_NAME_TIME = "KT_Time";
    static constexpr const char* UNIFORM_NAME_SIN_TIME = "KT_SinTime";
    static constexpr const char* UNIFORM_NAME_COS_TIME = "KT_CosTime";
    static constexpr const char* UNIFORM_NAME_RANDOM01 = "KT_Random01";
    static constexpr const char* UNIFORM_NAME_SAMPLER0 = "KT_Texture0";
    static constexpr const char* UNIFORM_NAME_SAMPLER1 = "KT_Texture1";
    static constexpr const char* UNIFORM_NAME_SAMPLER2 = "KT_Texture2";
    static constexpr const char* UNIFORM_NAME_SAMPLER3 = "KT_Texture3";
    // Threshold of the alpha-test programs; its users look the location up themselves.
    static constexpr const char* UNIFORM_NAME_ALPHA_TEST_VALUE = "KT_alpha_value";

    // Attribute names, in AttribIndex order.
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
    static constexpr const char* ATTRIBUTE_NAME_NORMAL = "a_normal";

    GLProgram();
    ~GLProgram() override;

    // Creates the GL program object and compiles and attaches the given shaders (either source may be
    // null). False at the first source that fails to compile (its info log is logged). Giving sources
    // again starts over with a new program object and an empty uniform value cache.
    bool initWithSources(const GLchar* vertexSource, const GLchar* fragmentSource);
    // Binds the fixed attribute indices, links, reads the active attributes and user uniforms and
    // drops the shader objects. False (info log logged, maps left empty) when the link fails.
    bool link();
    // Looks up the built-in uniforms, computes the flags and points the samplers at units 0 to 3.
    void updateUniforms();

    // Makes this program current through the GL state cache.
    void use();

    // Takes effect at the next link.
    void bindAttribLocation(const std::string& attributeName, GLuint index) const;
    // Straight from GL: -1 when absent.
    GLint getUniformLocation(const std::string& name) const;
    GLint getUniformLocationForName(const char* name) const;

    // Records filled at link; null for a name the program lacks.
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _userUniforms; }
    const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }

    // Cached uniform setters: each sends its values to GL only when they differ from the last ones
    // sent to the location. Location -1 does nothing. GL writes uniforms of the current program, so
    // call use() first.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformFloat(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformVec4(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrices, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);

    // uploadBuiltinUniforms with the top of the director's model-view stack.
    void setUniformsForBuiltins();
    // Uploads the built-ins the flags ask for: matrices, time and random vectors.
    void uploadBuiltinUniforms(const Mat4& modelView);

    GLuint getProgram() const { return _program; }
    GLint getBuiltinUniformLocation(BuiltinUniform slot) const { return _builtInUniforms[slot]; }
    uint32_t getBuiltinFlags() const { return _flags; }

    virtual std::string getDescription() const;

protected:
    // Compiles one shader behind the precision line and the built-in uniform header. False, with the
    // info log logged, when the source is null or does not compile.
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    void bindPredefinedVertexAttribs();
    void parseVertexAttribs();
    void parseUniforms();
    // True when the bytes differ from the ones last sent to the location (and remembers them).
    bool updateUniformLocation(GLint location, const void* data, size_t size);

private:
    void deleteShaders();

    GLuint _program = 0;
    GLuint _vertexShader = 0;
    GLuint _fragmentShader = 0;
    GLint _builtInUniforms[UNIFORM_MAX] = {};
    uint32_t _flags = 0;
    std::unordered_map<std::string, Uniform> _userUniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
    std::unordered_map<GLint, std::vector<uint8_t>> _uniformValueCache;
};

}  // namespace kite
