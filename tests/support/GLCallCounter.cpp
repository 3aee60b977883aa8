/*
 * Counts calls to selected GL functions by defining them again in the test program. Each
 * definition adds one to a per-name tally and then forwards to the next definition the dynamic
 * linker finds, the driver's. The flag and the table are shared by the whole process, so
 * constructing a counter clears the table and starts counting, and destroying one stops counting
 * and clears it. Calls made while no counter is alive still reach the driver but are not counted.
 */
#include "tests/support/GLCallCounter.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace kite::test {
namespace {

// Read by every counted entry point on each call; only the counter's constructor and destructor
// change it.
bool counting = false;

// A function-local static, built on first use, so the table exists whenever an entry point or a
// counter first reaches it.
std::map<std::string, int>& counts()
{
    static std::map<std::string, int> table;
    return table;
}

void record(const char* function)
{
    if (counting)
        ++counts()[function];
}

// The driver's definition of a GL function: the next one after this program's.
void* nextDefinition(const char* function)
{
    // RTLD_NEXT searches only the objects after this one in lookup order, skipping the program's
    // own definition of the same name, which would otherwise call itself without end.
    void* address = dlsym(RTLD_NEXT, function);
    if (!address) {
        std::fprintf(stderr, "GLCallCounter: no GL definition of %s\n", function);
        // Stops here and names the function, rather than forwarding the call through a null
        // pointer.
        std::abort();
    }
    return address;
}

}  // namespace

GLCallCounter::GLCallCounter()
{
    counts().clear();
    counting = true;
}

GLCallCounter::~GLCallCounter()
{
    counting = false;
    counts().clear();
}

int GLCallCounter::count(const std::string& function) const
{
    // Uses find rather than operator[], so asking about a function that was never called returns 0
    // and adds no entry.
    auto found = counts().find(function);
    return found == counts().end() ? 0 : found->second;
}

int GLCallCounter::total() const
{
    int sum = 0;
    // Example: two glUseProgram calls and one glDrawArrays call give 2 + 1 = 3.
    for (const auto& entry : counts())
        sum += entry.second;
    return sum;
}

void GLCallCounter::reset()
{
    counts().clear();
}

}  // namespace kite::test

// Each counted entry point: record the call, then hand it to the driver.
#define KITE_COUNTED_GL_CALL(name, parameters, arguments)                                             \
    extern "C" void GL_APIENTRY name parameters                                                       \
    {                                                                                                 \
        kite::test::record(#name);                                                                    \
        static const auto driver = reinterpret_cast<void(GL_APIENTRY*) parameters>(                   \
            kite::test::nextDefinition(#name));                                                       \
        driver arguments;                                                                             \
    }

// Each line defines one GL function that returns void. The first list gives its parameters and
// also forms the driver pointer's type; the second passes the same names on. The driver pointer is
// looked up once, on the first call.
KITE_COUNTED_GL_CALL(glFlush, (), ())
KITE_COUNTED_GL_CALL(glUseProgram, (GLuint program), (program))
KITE_COUNTED_GL_CALL(glDeleteProgram, (GLuint program), (program))
KITE_COUNTED_GL_CALL(glEnable, (GLenum capability), (capability))
KITE_COUNTED_GL_CALL(glDisable, (GLenum capability), (capability))
KITE_COUNTED_GL_CALL(glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
KITE_COUNTED_GL_CALL(glActiveTexture, (GLenum texture), (texture))
KITE_COUNTED_GL_CALL(glBindTexture, (GLenum target, GLuint texture), (target, texture))
KITE_COUNTED_GL_CALL(glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
KITE_COUNTED_GL_CALL(glEnableVertexAttribArray, (GLuint index), (index))
KITE_COUNTED_GL_CALL(glDisableVertexAttribArray, (GLuint index), (index))
KITE_COUNTED_GL_CALL(glVertexAttribPointer,
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
    (index, size, type, normalized, stride, pointer))
KITE_COUNTED_GL_CALL(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
KITE_COUNTED_GL_CALL(glUniform1i, (GLint location, GLint v0), (location, v0))
KITE_COUNTED_GL_CALL(glUniform1f, (GLint location, GLfloat v0), (location, v0))
KITE_COUNTED_GL_CALL(glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
KITE_COUNTED_GL_CALL(glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
KITE_COUNTED_GL_CALL(glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
    (location, v0, v1, v2, v3))
KITE_COUNTED_GL_CALL(glUniform1fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
KITE_COUNTED_GL_CALL(glUniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
KITE_COUNTED_GL_CALL(glUniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
KITE_COUNTED_GL_CALL(glUniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
    (location, count, transpose, value))
KITE_COUNTED_GL_CALL(glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
    (location, count, transpose, value))
KITE_COUNTED_GL_CALL(glTexSubImage2D,
    (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,
        GLenum type, const void* pixels),
    (target, level, xoffset, yoffset, width, height, format, type, pixels))
