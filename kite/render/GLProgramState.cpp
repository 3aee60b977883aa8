/*
 * Holds per-program values for a program's user uniforms and vertex attributes and sends them to
 * GL at draw time. A UniformValue keeps either one value or a callback for one Uniform record, and
 * when applied it calls the program's cached setter chosen by the uniform's GL type; a
 * VertexAttribValue keeps either an attribute pointer or a callback. GLProgramState holds a
 * reference to one GLProgram and makes one value per user uniform, keyed by location and found
 * through a name-to-location map, and one per attribute, keyed by name. Its apply makes the
 * program current, uploads the built-ins, enables the attribute mask and sets the pointers, then
 * applies the uniforms. Records and the mask are refreshed lazily: a change only marks the state
 * dirty, and the next apply recomputes them.
 */
#include "kite/render/GLProgramState.h"

#include <cstring>

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLProgramStateCache.h"
#include "kite/render/GLStateCache.h"

namespace kite {

// ---- UniformValue ----

UniformValue::UniformValue(Uniform* uniform, GLProgram* program) : _uniform(uniform), _program(program) {}

void UniformValue::apply()
{
    // A value whose record the program no longer has (see refreshRecords) sends nothing.
    if (!_uniform)
        return;
    // A set callback takes over the whole upload, including the stored value.
    if (_useCallback) {
        _callback(_program, _uniform);
        return;
    }
    const GLint location = _uniform->location;
    // The union member read here is picked by the uniform's GL type, not by which setter was
    // called last; types not listed, such as GL_FLOAT_MAT3, upload nothing.
    switch (_uniform->type) {
    case GL_INT:
        _program->setUniformLocationWith1i(location, _value.intValue);
        break;
    case GL_FLOAT:
        _program->setUniformFloat(location, _value.floatValue);
        break;
    case GL_FLOAT_VEC2:
        _program->setUniformLocationWith2f(location, _value.v2Value[0], _value.v2Value[1]);
        break;
    case GL_FLOAT_VEC3:
        _program->setUniformLocationWith3f(location, _value.v3Value[0], _value.v3Value[1], _value.v3Value[2]);
        break;
    case GL_FLOAT_VEC4:
        _program->setUniformVec4(
            location, _value.v4Value[0], _value.v4Value[1], _value.v4Value[2], _value.v4Value[3]);
        break;
    case GL_FLOAT_MAT4:
        _program->setUniformLocationWithMatrix4fv(location, _value.matrixValue, 1);
        break;
    case GL_SAMPLER_2D:
        // The sampler uniform gets the unit number, not the texture id; for example, setTexture(7,
        // 1) sends 1.
        _program->setUniformLocationWith1i(location, static_cast<GLint>(_value.tex.textureUnit));
        GL::bindTexture2DN(_value.tex.textureUnit, _value.tex.textureId);
        break;
    default:
        break;
    }
}

void UniformValue::dropCallback()
{
    _callback = nullptr;
    _useCallback = false;
}

void UniformValue::setCallback(const UniformCallback& callback)
{
    _callback = callback;
    // An empty callback leaves _useCallback false, so apply falls back to the stored value.
    _useCallback = static_cast<bool>(callback);
}

void UniformValue::setInt(GLint value)
{
    // Each setter drops any callback, so the value just set is the one apply sends.
    dropCallback();
    _value.intValue = value;
}

void UniformValue::setFloat(GLfloat value)
{
    dropCallback();
    _value.floatValue = value;
}

void UniformValue::setVec2(const Vec2& value)
{
    dropCallback();
    _value.v2Value[0] = value.x;
    _value.v2Value[1] = value.y;
}

void UniformValue::setVec3(const Vec3& value)
{
    dropCallback();
    _value.v3Value[0] = value.x;
    _value.v3Value[1] = value.y;
    _value.v3Value[2] = value.z;
}

void UniformValue::setVec4(const Vec4& value)
{
    dropCallback();
    _value.v4Value[0] = value.x;
    _value.v4Value[1] = value.y;
    _value.v4Value[2] = value.z;
    _value.v4Value[3] = value.w;
}

void UniformValue::setMat4(const Mat4& value)
{
    dropCallback();
    std::memcpy(_value.matrixValue, value.m, sizeof(_value.matrixValue));
}

void UniformValue::setTexture(GLuint textureId, GLuint textureUnit)
{
    dropCallback();
    _value.tex.textureId = textureId;
    _value.tex.textureUnit = textureUnit;
}

// ---- VertexAttribValue ----

VertexAttribValue::VertexAttribValue(VertexAttrib* attribute) : _vertexAttrib(attribute) {}

void VertexAttribValue::apply()
{
    // The attribute sends nothing until setPointer or a non-empty callback enables it.
    if (!_enabled || !_vertexAttrib)
        return;
    if (_useCallback) {
        _callback(_vertexAttrib);
        return;
    }
    glVertexAttribPointer(_vertexAttrib->index, _pointer.size, _pointer.type, _pointer.normalized, _pointer.stride,
        _pointer.pointer);
}

void VertexAttribValue::setCallback(const VertexAttribCallback& callback)
{
    _callback = callback;
    _useCallback = static_cast<bool>(callback);
    // An empty callback also disables the attribute, so its earlier pointer is no longer sent.
    _enabled = _useCallback;
}

void VertexAttribValue::setPointer(
    GLint size, GLenum type, GLboolean normalized, GLsizei stride, const GLvoid* pointer)
{
    _callback = nullptr;
    _useCallback = false;
    _pointer.size = size;
    _pointer.type = type;
    _pointer.normalized = normalized;
    _pointer.stride = stride;
    _pointer.pointer = pointer;
    // A pointer always enables the attribute, and its bit enters the mask at the next refresh.
    _enabled = true;
}

// ---- GLProgramState ----

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& key)
{
    GLProgramCache* programs = GLProgramCache::getInstance();
    GLProgram* program = programs ? programs->getGLProgram(key) : nullptr;
    // Null when the cache cannot be made or the key names no built-in program.
    return program ? forProgram(program) : nullptr;
}

GLProgramState* GLProgramState::forProgram(GLProgram* program)
{
    GLProgramStateCache* states = GLProgramStateCache::getInstance();
    // The state returned comes from the state cache; no new init is run here.
    return states ? states->getGLProgramState(program) : nullptr;
}

GLProgramState::~GLProgramState()
{
    // The values point into the program's records: they go first.
    _uniforms.clear();
    _attributes.clear();
    // Gives back the reference taken in init.
    if (_glprogram)
        _glprogram->release();
}

bool GLProgramState::init(GLProgram* program)
{
    if (!program)
        return false;
    retainInto(_glprogram, program);
    _uniformsByName.clear();
    _uniforms.clear();
    _attributes.clear();
    // The mask starts at 0, and the dirty flag makes the first apply compute it; without that flag
    // applyAttributes would return early and enable nothing.
    _vertexAttribsFlags = 0;
    _uniformAttributeValueDirty = true;

    for (const auto& entry : program->getVertexAttribs())
        _attributes.emplace(entry.first, VertexAttribValue(program->getVertexAttrib(entry.first)));
    for (const auto& entry : program->getUniforms()) {
        // Uniform values are keyed by location and found by name through _uniformsByName, while
        // attribute values are keyed by name.
        _uniforms.emplace(entry.second.location, UniformValue(program->getUniform(entry.first), program));
        _uniformsByName[entry.first] = entry.second.location;
    }
    return true;
}

void GLProgramState::refreshRecords()
{
    // Records are fetched again by name, so each value points at the program's current record, or
    // at null when the name is gone.
    for (const auto& entry : _uniformsByName) {
        auto value = _uniforms.find(entry.second);
        if (value != _uniforms.end())
            value->second.setUniform(_glprogram->getUniform(entry.first));
    }
    _vertexAttribsFlags = 0;
    for (auto& entry : _attributes) {
        VertexAttrib* record = _glprogram->getVertexAttrib(entry.first);
        entry.second.setVertexAttrib(record);
        // One bit per enabled attribute index: for example, position at 0 and texture coordinates
        // at 2 give 0b101 = 5. Indices of 32 or more do not fit the 32-bit mask and are left out.
        if (record && entry.second.isEnabled() && record->index < 32)
            _vertexAttribsFlags |= 1u << record->index;
    }
    _uniformAttributeValueDirty = false;
}

void GLProgramState::apply(const Mat4& modelView)
{
    // Order matters: the setters write to the current program, so the use() call in applyGLProgram
    // must come before the uniforms.
    applyGLProgram(modelView);
    applyAttributes(true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView)
{
    if (!_glprogram)
        return;
    // Refreshing before use() and before applyAttributes means the mask used afterwards is up to
    // date.
    if (_uniformAttributeValueDirty)
        refreshRecords();
    _glprogram->use();
    _glprogram->uploadBuiltinUniforms(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags)
{
    // With no enabled attribute, even attribute callbacks are skipped.
    if (_vertexAttribsFlags == 0)
        return;
    // Passing false lets a caller that enables the attributes itself only set the pointers.
    if (applyAttribFlags)
        GL::enableVertexAttribs(_vertexAttribsFlags);
    for (auto& entry : _attributes)
        entry.second.apply();
}

void GLProgramState::applyUniforms()
{
    for (auto& entry : _uniforms)
        entry.second.apply();
}

UniformValue* GLProgramState::getUniformValue(const std::string& name)
{
    // Two lookups: name to location, then location to value.
    auto location = _uniformsByName.find(name);
    if (location == _uniformsByName.end())
        return nullptr;
    auto value = _uniforms.find(location->second);
    return value == _uniforms.end() ? nullptr : &value->second;
}

VertexAttribValue* GLProgramState::getVertexAttribValue(const std::string& name)
{
    auto value = _attributes.find(name);
    return value == _attributes.end() ? nullptr : &value->second;
}

void GLProgramState::setUniformInt(const std::string& name, GLint value)
{
    // An unknown name is ignored without a message, and the same holds for every setter below.
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setInt(value);
}

void GLProgramState::setUniformFloat(const std::string& name, GLfloat value)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setFloat(value);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setVec2(value);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setVec3(value);
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setVec4(value);
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setMat4(value);
}

void GLProgramState::setUniformTexture(const std::string& name, GLuint textureId, GLuint textureUnit)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setTexture(textureId, textureUnit);
}

void GLProgramState::setUniformCallback(const std::string& name, const UniformCallback& callback)
{
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setCallback(callback);
}

void GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
    GLsizei stride, const GLvoid* pointer)
{
    VertexAttribValue* attribute = getVertexAttribValue(name);
    if (!attribute)
        return;
    attribute->setPointer(size, type, normalized, stride, pointer);
    // The attribute mask is recomputed at the next apply.
    _uniformAttributeValueDirty = true;
}

void GLProgramState::setVertexAttribCallback(const std::string& name, const VertexAttribCallback& callback)
{
    VertexAttribValue* attribute = getVertexAttribValue(name);
    if (!attribute)
        return;
    attribute->setCallback(callback);
    // A callback can enable or disable the attribute, so the mask must be recomputed too.
    _uniformAttributeValueDirty = true;
}

}  // namespace kite
