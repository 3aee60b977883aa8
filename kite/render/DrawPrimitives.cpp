/*
 * Draws line strips and loops straight from client memory with one cached program: lazyInit takes
 * and retains it once, drawPoly sets the built-in matrices and s_color on every call, and free
 * releases it so that a later draw takes it again.
 */
#include "kite/render/DrawPrimitives.h"

#include <GLES2/gl2.h>

#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"

namespace kite::DrawPrimitives {
namespace {

static_assert(sizeof(Vec2) == 2 * sizeof(GLfloat), "points are handed to GL as packed float pairs");

bool initialised = false;
GLProgram* program = nullptr;
GLint colorLocation = -1;

}  // namespace

Color4F s_color(1.0f, 1.0f, 1.0f, 1.0f);

void lazyInit()
{
    if (initialised)
        return;
    GLProgramCache* programs = GLProgramCache::getInstance();
    program = programs ? programs->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR) : nullptr;
    // Without a cache or a program, initialised stays false and the next call tries again.
    if (!program)
        return;
    // Retained so that it stays valid while held here; free balances this retain.
    program->retain();
    colorLocation = program->getUniformLocation("u_color");
    initialised = true;
}

void drawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon)
{
    lazyInit();
    if (!program || !points || numberOfPoints == 0)
        return;
    program->use();
    // Uses the frame's model-view from the frame hooks.
    program->setUniformsForBuiltins();
    const GLfloat color[4] = {s_color.r, s_color.g, s_color.b, s_color.a};
    program->setUniformLocationWith4fv(colorLocation, color, 1);

    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION);
    // The points are read from client memory, which needs no buffer object bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(numberOfPoints));
    // Each call is reported as one batch of numberOfPoints vertices.
    addDrawnStatistics(1, numberOfPoints);
}

void free()
{
    if (program)
        program->release();
    program = nullptr;
    colorLocation = -1;
    initialised = false;
}

}  // namespace kite::DrawPrimitives
