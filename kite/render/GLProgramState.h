#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "kite/core/Ref.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec2.h"
#include "kite/core/math/Vec3.h"
#include "kite/core/math/Vec4.h"

namespace kite {

class GLProgram;
struct Uniform;
struct VertexAttrib;

using UniformCallback = std::function<void(GLProgram*, Uniform*)>;
using VertexAttribCallback = std::function<void(VertexAttrib*)>;

// The value a program state holds for one user uniform, uploaded by apply through the program's
// cached setters according to the uniform's GL type (or handed to a callback).
class UniformValue {
public:
    UniformValue(Uniform* uniform, GLProgram* program);

    void apply();

    // Each setter replaces the value and drops a callback.
    void setCallback(const UniformCallback& callback);
    void setInt(GLint value);
    void setFloat(GLfloat value);
    void setVec2(const Vec2& value);
    void setVec3(const Vec3& value);
    void setVec4(const Vec4& value);
    void setMat4(const Mat4& value);
    void setTexture(GLuint textureId, GLuint textureUnit);

    void setUniform(Uniform* uniform) { _uniform = uniform; }
    Uniform* getUniform() const { return _uniform; }

private:
    void dropCallback();

    Uniform* _uniform;
    GLProgram* _program;
    bool _useCallback = false;
    UniformCallback _callback;
    union {
        GLint intValue;
        GLfloat floatValue;
        GLfloat v2Value[2];
        GLfloat v3Value[3];
        GLfloat v4Value[4];
        GLfloat matrixValue[16];
        struct {
            GLuint textureId;
            GLuint textureUnit;
        } tex;
    } _value = {};
};

// The pointer (or callback) a program state gives one vertex attribute; disabled until set.
class VertexAttribValue {
public:
    explicit VertexAttribValue(VertexAttrib* attribute);

    // Nothing unless enabled.
    void apply();

    // Each setter enables the value.
    void setCallback(const VertexAttribCallback& callback);
    void setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, const GLvoid* pointer);

    bool isEnabled() const { return _enabled; }
    void setVertexAttrib(VertexAttrib* attribute) { _vertexAttrib = attribute; }
    VertexAttrib* getVertexAttrib() const { return _vertexAttrib; }

private:
    VertexAttrib* _vertexAttrib;
    bool _useCallback = false;
    bool _enabled = false;
    VertexAttribCallback _callback;
    struct {
        GLint size;
        GLenum type;
        GLboolean normalized;
        GLsizei stride;
        const GLvoid* pointer;
    } _pointer = {};
};

// A program with values for its user uniforms and vertex attributes, applied in one call before a
// draw. Nodes draw through a program state, never a bare program; states of built-in programs are
// shared through GLProgramStateCache.
class GLProgramState : public Ref {
public:
    // The shared state of the built-in program under the key; null when there is no such program.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& key);
    // The shared state of the program (created on first request).
    static GLProgramState* forProgram(GLProgram* program);

    ~GLProgramState() override;

    // Retains the program and makes one value per user uniform and per attribute. False only for a
    // null program.
    bool init(GLProgram* program);

    // applyGLProgram, applyAttributes(true), then every uniform value.
    void apply(const Mat4& modelView);
    // Refreshes the records when dirty, makes the program current and uploads its built-ins.
    void applyGLProgram(const Mat4& modelView);
    // Enables the attribute mask (when asked) and sets the pointers; nothing when none is enabled.
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();

    // Null when the name is not a user uniform of the program.
    UniformValue* getUniformValue(const std::string& name);
    // Null when the name is not an active attribute of the program.
    VertexAttribValue* getVertexAttribValue(const std::string& name);

    // A name that is not a user uniform of the program is ignored.
    void setUniformInt(const std::string& name, GLint value);
    void setUniformFloat(const std::string& name, GLfloat value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformTexture(const std::string& name, GLuint textureId, GLuint textureUnit);
    void setUniformCallback(const std::string& name, const UniformCallback& callback);

    // Enable one attribute; a name that is not an active attribute is ignored.
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
        GLsizei stride, const GLvoid* pointer);
    void setVertexAttribCallback(const std::string& name, const VertexAttribCallback& callback);

    GLProgram* getGLProgram() const { return _glprogram; }
    // Bit (1 << index) of every enabled attribute, as of the last refresh.
    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }

protected:
    GLProgramState() = default;
    friend class GLProgramStateCache;

private:
    // Points the values at the program's current records and recomputes the attribute mask.
    void refreshRecords();

    bool _uniformAttributeValueDirty = true;
    std::unordered_map<std::string, GLint> _uniformsByName;
    std::unordered_map<GLint, UniformValue> _uniforms;
    std::unordered_map<std::string, VertexAttribValue> _attributes;
    uint32_t _vertexAttribsFlags = 0;
    GLProgram* _glprogram = nullptr;
};

}  // namespace kite
