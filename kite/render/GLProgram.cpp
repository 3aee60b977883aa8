/*
 * Wraps one GL program object that is built in a set order: initWithSources compiles and attaches
 * the shaders, link binds the predefined attribute slots, links, reads the active attributes and
 * user uniforms and drops the shaders, and updateUniforms finds the built-in uniforms and sets a
 * flag for each one present. uploadBuiltinUniforms then feeds only the flagged built-ins on each
 * draw, from the given model-view and the frame hooks. Every uniform setter goes through a
 * per-location byte cache, so a value equal to the last one sent is not sent again.
 * initWithSources clears that cache along with all other state read from an earlier program.
 */
#include "kite/render/GLProgram.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kite/core/Log.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Shaders.h"

namespace kite {
namespace {

// One of these is prepended to every vertex or fragment source, ahead of the built-in uniform
// header.
const char* const kVertexPrecision = "precision highp float;\n precision highp int;\n";
const char* const kFragmentPrecision = "precision mediump float;\n precision mediump int;\n";

// Indexed by attribute slot: entry i is bound to location i before linking, so this order decides
// the location of each name.
const char* const kPredefinedAttributeNames[GLProgram::ATTRIB_MAX] = {
    GLProgram::ATTRIBUTE_NAME_POSITION,
    GLProgram::ATTRIBUTE_NAME_COLOR,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD1,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD2,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD3,
    GLProgram::ATTRIBUTE_NAME_NORMAL,
};

// Indexed by built-in slot; updateUniforms looks up each name into _builtInUniforms at the same
// index.
const char* const kBuiltinUniformNames[GLProgram::UNIFORM_MAX] = {
    GLProgram::UNIFORM_NAME_AMBIENT_COLOR,
    GLProgram::UNIFORM_NAME_P_MATRIX,
    GLProgram::UNIFORM_NAME_MV_MATRIX,
    GLProgram::UNIFORM_NAME_MVP_MATRIX,
    GLProgram::UNIFORM_NAME_NORMAL_MATRIX,
    GLProgram::UNIFORM_NAME_TIME,
    GLProgram::UNIFORM_NAME_SIN_TIME,
    GLProgram::UNIFORM_NAME_COS_TIME,
    GLProgram::UNIFORM_NAME_RANDOM01,
    GLProgram::UNIFORM_NAME_SAMPLER0,
    GLProgram::UNIFORM_NAME_SAMPLER1,
    GLProgram::UNIFORM_NAME_SAMPLER2,
    GLProgram::UNIFORM_NAME_SAMPLER3,
};

// rand() gives 0 .. 2^31 - 1; this scales it into [0, 1).
constexpr float kRandomScale = 4.656613e-10f;

// The reported length counts the terminating null; resizing to strlen drops it, so a length of 12
// gives an 11-character string.
std::string shaderInfoLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Trims the text the same way as shaderInfoLog, for a program's link log.
std::string programInfoLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

GLProgram::GLProgram()
{
    // -1 until updateUniforms looks them up: location 0 is a real one.
    for (GLint& location : _builtInUniforms)
        location = -1;
}

// Shaders that are still held because link was never reached are deleted first, then the program
// object.
GLProgram::~GLProgram()
{
    deleteShaders();
    if (_program)
        GL::deleteProgram(_program);
}

// A null source skips that stage, so two nulls give an empty program object and true; a failed
// compile returns false and keeps the program object.
bool GLProgram::initWithSources(const GLchar* vertexSource, const GLchar* fragmentSource)
{
    // Starting over: the earlier program object and everything read from it go.
    deleteShaders();
    if (_program)
        GL::deleteProgram(_program);
    _userUniforms.clear();
    _vertexAttribs.clear();
    _uniformValueCache.clear();
    // Flags and built-in locations are reset as well, so updateUniforms must run again after the
    // next link.
    _flags = 0;
    for (GLint& location : _builtInUniforms)
        location = -1;

    _program = glCreateProgram();
    if (!_program) {
        log("kite: ERROR: GLProgram: could not create a program object (GL error 0x%x)", glGetError());
        return false;
    }
    if (vertexSource && !compileShader(&_vertexShader, GL_VERTEX_SHADER, vertexSource))
        return false;
    if (fragmentSource && !compileShader(&_fragmentShader, GL_FRAGMENT_SHADER, fragmentSource))
        return false;
    // Only shaders that compiled are attached; a null source leaves its handle at 0.
    if (_vertexShader)
        glAttachShader(_program, _vertexShader);
    if (_fragmentShader)
        glAttachShader(_program, _fragmentShader);
    return true;
}

bool GLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source)
        return false;
    const char* const kind = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    *shader = glCreateShader(type);
    if (!*shader) {
        log("kite: ERROR: GLProgram: could not create a %s shader (GL error 0x%x)", kind, glGetError());
        return false;
    }
    // The three strings are compiled as one text in this order: precision, built-in uniform
    // declarations, then the caller's source. The null lengths mean that each string is
    // null-terminated.
    const GLchar* texts[] = {
        type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision,
        shaders::builtinUniformHeader,
        source,
    };
    glShaderSource(*shader, 3, texts, nullptr);
    glCompileShader(*shader);

    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    log("kite: ERROR: Failed to compile %s shader:\n%s", kind, shaderInfoLog(*shader).c_str());
    // Zeroing the handle keeps deleteShaders from deleting it a second time.
    glDeleteShader(*shader);
    *shader = 0;
    return false;
}

bool GLProgram::link()
{
    if (!_program) {
        log("kite: ERROR: GLProgram: link before initWithSources");
        return false;
    }
    // Attribute bindings take effect only at link time, so they are made just before it.
    bindPredefinedVertexAttribs();
    glLinkProgram(_program);

    // Cleared before the status check, so a failed link leaves no attributes or uniforms from an
    // earlier one.
    _vertexAttribs.clear();
    _userUniforms.clear();
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    const bool linked = status == GL_TRUE;
    if (linked) {
        parseVertexAttribs();
        parseUniforms();
    } else {
        log("kite: ERROR: Failed to link program %u:\n%s", _program, programInfoLog(_program).c_str());
    }
    // The shaders go after linking whether or not it worked; a linked program keeps working
    // without them.
    deleteShaders();
    return linked;
}

void GLProgram::deleteShaders()
{
    if (_vertexShader)
        glDeleteShader(_vertexShader);
    if (_fragmentShader)
        glDeleteShader(_fragmentShader);
    _vertexShader = 0;
    _fragmentShader = 0;
}

void GLProgram::bindPredefinedVertexAttribs()
{
    // Every predefined name is bound, even when the shaders lack it; GL ignores bindings for names
    // that are not active attributes.
    for (GLuint index = 0; index < ATTRIB_MAX; ++index)
        glBindAttribLocation(_program, index, kPredefinedAttributeNames[index]);
}

void GLProgram::parseVertexAttribs()
{
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // maxLength already counts the terminating null, so the extra byte is spare room.
    std::vector<GLchar> name(static_cast<size_t>(maxLength) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        VertexAttrib attribute;
        GLsizei length = 0;
        glGetActiveAttrib(_program, static_cast<GLuint>(i), maxLength, &length, &attribute.size, &attribute.type,
            name.data());
        attribute.name.assign(name.data(), static_cast<size_t>(length));
        // For the predefined names this gives the slot that was bound before linking.
        attribute.index = static_cast<GLuint>(glGetAttribLocation(_program, attribute.name.c_str()));
        _vertexAttribs[attribute.name] = attribute;
    }
}

void GLProgram::parseUniforms()
{
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<GLchar> name(static_cast<size_t>(maxLength) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform;
        GLsizei length = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), maxLength, &length, &uniform.size, &uniform.type,
            name.data());
        uniform.name.assign(name.data(), static_cast<size_t>(length));
        // The built-ins have their own slots.
        if (uniform.name.compare(0, 3, "KT_") == 0)
            continue;
        // An array is reported as "name[0]"; it is stored, and found, by its plain name.
        const size_t subscript = uniform.name.rfind('[');
        // So "lights[0]" is stored as "lights".
        if (subscript != std::string::npos)
            uniform.name.erase(subscript);
        // The trimmed array name gives the location of the array's first element.
        uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
        // Some drivers flag a lookup of an array's plain name: clear it so that no later caller
        // takes the blame.
        glGetError();
        _userUniforms[uniform.name] = uniform;
    }
}

void GLProgram::updateUniforms()
{
    if (!_program)
        return;
    // A location is -1 when the program has no active uniform of that name.
    for (int slot = 0; slot < UNIFORM_MAX; ++slot)
        _builtInUniforms[slot] = glGetUniformLocation(_program, kBuiltinUniformNames[slot]);

    _flags = 0;
    if (_builtInUniforms[P_MATRIX] != -1)
        _flags |= FLAG_P;
    if (_builtInUniforms[MV_MATRIX] != -1)
        _flags |= FLAG_MV;
    if (_builtInUniforms[MVP_MATRIX] != -1)
        _flags |= FLAG_MVP;
    if (_builtInUniforms[NORMAL_MATRIX] != -1)
        _flags |= FLAG_NORMAL_MATRIX;
    // One flag covers all three time vectors, which are always uploaded together.
    if (_builtInUniforms[TIME] != -1 || _builtInUniforms[SIN_TIME] != -1 || _builtInUniforms[COS_TIME] != -1)
        _flags |= FLAG_TIME;
    if (_builtInUniforms[RANDOM01] != -1)
        _flags |= FLAG_RANDOM;

    // glUniform acts on the current program, so this program is made current before the sampler
    // values are set.
    use();
    // Sampler slot k gets texture unit k, so SAMPLER2 reads unit 2; samplers that are absent sit
    // at -1 and are skipped by the cache check.
    for (int unit = 0; unit < 4; ++unit)
        setUniformLocationWith1i(_builtInUniforms[SAMPLER0 + unit], unit);
}

void GLProgram::use()
{
    GL::useProgram(_program);
}

// The binding takes effect at the next link only.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) const
{
    glBindAttribLocation(_program, index, attributeName.c_str());
}

GLint GLProgram::getUniformLocation(const std::string& name) const
{
    return getUniformLocationForName(name.c_str());
}

GLint GLProgram::getUniformLocationForName(const char* name) const
{
    // -1 is also GL's answer for a name that is not in the program.
    if (!_program || !name)
        return -1;
    return glGetUniformLocation(_program, name);
}

// Holds only the user uniforms from the last successful link, keyed by plain name; the built-ins
// are not in it.
Uniform* GLProgram::getUniform(const std::string& name)
{
    auto found = _userUniforms.find(name);
    return found == _userUniforms.end() ? nullptr : &found->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name)
{
    auto found = _vertexAttribs.find(name);
    return found == _vertexAttribs.end() ? nullptr : &found->second;
}

// Returns whether GL must be told: true for a location's first value or a changed one, false for
// an identical value, a negative location or null data, in which case nothing is sent.
bool GLProgram::updateUniformLocation(GLint location, const void* data, size_t size)
{
    if (location < 0 || !data)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto found = _uniformValueCache.find(location);
    if (found == _uniformValueCache.end()) {
        _uniformValueCache.emplace(location, std::vector<uint8_t>(bytes, bytes + size));
        return true;
    }
    // Sizes first: a location may get a longer value than the one cached, and the cached bytes must
    // not be read past their end.
    std::vector<uint8_t>& cached = found->second;
    // A vec4 at location 3 set twice to (1, 0, 0, 1): the first call caches 16 bytes and sends
    // them, and the second call matches and is skipped.
    if (cached.size() == size && std::memcmp(cached.data(), bytes, size) == 0)
        return false;
    cached.assign(bytes, bytes + size);
    return true;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof(i1)))
        glUniform1i(location, i1);
}

void GLProgram::setUniformFloat(GLint location, GLfloat f1)
{
    if (updateUniformLocation(location, &f1, sizeof(f1)))
        glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2)
{
    const GLfloat floats[2] = {f1, f2};
    if (updateUniformLocation(location, floats, sizeof(floats)))
        glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3)
{
    const GLfloat floats[3] = {f1, f2, f3};
    if (updateUniformLocation(location, floats, sizeof(floats)))
        glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformVec4(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats)))
        glUniform4f(location, f1, f2, f3, f4);
}

void GLProgram::setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int count)
{
    // The bytes are compared over the whole array, so changing one element resends all count
    // values.
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * count))
        glUniform1fv(location, static_cast<GLsizei>(count), floats);
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int count)
{
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 3 * count))
        glUniform3fv(location, static_cast<GLsizei>(count), floats);
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int count)
{
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * count))
        glUniform4fv(location, static_cast<GLsizei>(count), floats);
}

void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrices, unsigned int count)
{
    if (updateUniformLocation(location, matrices, sizeof(GLfloat) * 9 * count))
        glUniformMatrix3fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count)
{
    // One 4x4 matrix is 64 bytes, which is the size compared and cached.
    if (updateUniformLocation(location, matrices, sizeof(GLfloat) * 16 * count))
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
}

void GLProgram::setUniformsForBuiltins()
{
    // The model-view comes from the frame hooks, and is identity when the director has not filled
    // them.
    uploadBuiltinUniforms(frameModelViewMatrix());
}

void GLProgram::uploadBuiltinUniforms(const Mat4& modelView)
{
    // The projection is fetched only when a flagged uniform needs it.
    const Mat4 projection = (_flags & (FLAG_P | FLAG_MVP)) ? frameProjectionMatrix() : Mat4::IDENTITY;
    if (_flags & FLAG_P)
        setUniformLocationWithMatrix4fv(_builtInUniforms[P_MATRIX], projection.m, 1);
    if (_flags & FLAG_MV)
        setUniformLocationWithMatrix4fv(_builtInUniforms[MV_MATRIX], modelView.m, 1);
    if (_flags & FLAG_MVP) {
        // Projection times model-view is computed here once, so shaders need not multiply the two
        // per vertex.
        const Mat4 modelViewProjection = projection * modelView;
        setUniformLocationWithMatrix4fv(_builtInUniforms[MVP_MATRIX], modelViewProjection.m, 1);
    }

    if (_flags & FLAG_NORMAL_MATRIX) {
        // The translation is zeroed and the inverse transposed, so normals stay perpendicular to
        // surfaces under non-uniform scales.
        Mat4 normalMatrix = modelView;
        normalMatrix.m[12] = normalMatrix.m[13] = normalMatrix.m[14] = 0.0f;
        normalMatrix = normalMatrix.getInversed();
        normalMatrix.transpose();
        const GLfloat* m = normalMatrix.m;
        // Takes the upper-left 3x3 in column order, leaving out indices 3, 7 and 11 and the last
        // column.
        const GLfloat upperLeft[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        setUniformLocationWithMatrix3fv(_builtInUniforms[NORMAL_MATRIX], upperLeft, 1);
    }

    if (_flags & FLAG_TIME) {
        // Seconds since the start, as frames times interval: 120 frames at 1/60 give 2.0, so TIME
        // is (0.2, 2, 4, 8) and SIN_TIME is (0.25, 0.5, 1, sin 2).
        const float time = static_cast<float>(static_cast<double>(frameTotalFrames()) * frameAnimationInterval());
        setUniformVec4(_builtInUniforms[TIME], time / 10.0f, time, time * 2.0f, time * 4.0f);
        setUniformVec4(_builtInUniforms[SIN_TIME], time / 8.0f, time / 4.0f, time / 2.0f, std::sin(time));
        setUniformVec4(_builtInUniforms[COS_TIME], time / 8.0f, time / 4.0f, time / 2.0f, std::cos(time));
    }

    if (_flags & FLAG_RANDOM) {
        // Drawn one by one: the order of argument evaluation is unspecified.
        const float x = static_cast<float>(std::rand()) * kRandomScale;
        const float y = static_cast<float>(std::rand()) * kRandomScale;
        const float z = static_cast<float>(std::rand()) * kRandomScale;
        const float w = static_cast<float>(std::rand()) * kRandomScale;
        setUniformVec4(_builtInUniforms[RANDOM01], x, y, z, w);
    }
}

std::string GLProgram::getDescription() const
{
    // Shows the object address in hex beside the program and shader handles; the shader handles
    // read 0 once the shaders are deleted.
    char text[128];
    std::snprintf(text, sizeof(text), "<GLProgram = %08zX | Program = %i, VertexShader = %i, FragmentShader = %i>",
        reinterpret_cast<size_t>(this), static_cast<int>(_program), static_cast<int>(_vertexShader),
        static_cast<int>(_fragmentShader));
    return text;
}

}  // namespace kite
