// Stencil clipping of the layout. Each clipping layout being drawn takes one stencil bit: it clears
// its bit everywhere, sets it inside its rectangle, and draws its content where its bit and every
// outer layout's bit are set, so nested layouts clip to the intersection. All GL work runs in
// custom commands, in order inside the layout's group command.

#include "kite/core/Log.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/DrawNode.h"
#include "kite/ui/Layout.h"

#include <GLES2/gl2.h>

namespace kite::ui {

namespace {

// Depth of stencil clipping being drawn: -1 outside any clipping layout.
int32_t stencilLayer = -1;
// Depth of stencil clipping being visited; the visit nests the layouts as the drawing will.
int32_t stencilVisitDepth = 0;

// The stencil bits of the surface, asked once.
int32_t stencilBits()
{
    static const int32_t bits = [] {
        GLint value = 0;
        glGetIntegerv(GL_STENCIL_BITS, &value);
        return static_cast<int32_t>(value);
    }();
    return bits;
}

// Fills the whole viewport with the current stencil settings.
void drawFullScreenQuad()
{
    Director* director = Director::getInstance();
    director->pushMatrix(Director::MatrixStackType::MODELVIEW);
    director->loadIdentityMatrix(Director::MatrixStackType::MODELVIEW);
    director->pushMatrix(Director::MatrixStackType::PROJECTION);
    director->loadIdentityMatrix(Director::MatrixStackType::PROJECTION);

    static const Vec2 corners[] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { 1.0f, 1.0f }, { -1.0f, 1.0f } };
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    program->use();
    program->setUniformsForBuiltins();
    const GLfloat white[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    program->setUniformLocationWith4fv(program->getUniformLocation("u_color"), white, 1);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    director->getRenderer()->addDrawnBatches(1);
    director->getRenderer()->addDrawnVertices(4);

    director->popMatrix(Director::MatrixStackType::PROJECTION);
    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

}  // namespace

void Layout::createClippingStencil()
{
    _clippingStencil = DrawNode::create();
    _clippingStencil->retain();
    if (_running)
        _clippingStencil->onEnter();
    setStencilClippingSize();
}

void Layout::releaseClippingStencil()
{
    if (_running)
        _clippingStencil->onExit();
    _clippingStencil->release();
    _clippingStencil = nullptr;
}

void Layout::setClippingStencilRunning(bool running)
{
    if (!_clippingStencil)
        return;
    if (running)
        _clippingStencil->onEnter();
    else
        _clippingStencil->onExit();
}

void Layout::setStencilClippingSize()
{
    if (!_clippingEnabled || _clippingType != ClippingType::STENCIL || !_clippingStencil)
        return;
    const Vec2 rect[] = { { 0.0f, 0.0f }, { _contentSize.width, 0.0f }, { _contentSize.width, _contentSize.height },
        { 0.0f, _contentSize.height } };
    _clippingStencil->clear();
    _clippingStencil->drawPolygon(rect, 4, Color4F(0.0f, 1.0f, 0.0f, 1.0f), 0.0f, Color4F(0.0f, 1.0f, 0.0f, 1.0f));
}

void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!isVisitableByVisitingCamera())
        return;
    // Each nested layout takes one stencil bit; past the last bit there is none to take, and the
    // content draws unclipped by this layout (the outer ones still clip it).
    if (stencilVisitDepth >= stencilBits()) {
        static bool told = false;
        if (!told) {
            log("ui: stencil clipping nested %d deep, past the %d stencil bits; deeper layouts do not clip",
                stencilVisitDepth + 1, stencilBits());
            told = true;
        }
        ProtectedNode::visit(renderer, parentTransform, parentFlags);
        return;
    }
    ++stencilVisitDepth;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushModelView(_modelViewTransform);

    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beforeVisitStencilCommand.init(_globalZOrder);
    _beforeVisitStencilCommand.func = [this]() { onBeforeVisitStencil(); };
    renderer->addCommand(&_beforeVisitStencilCommand);

    _clippingStencil->visit(renderer, _modelViewTransform, flags);

    _afterDrawStencilCommand.init(_globalZOrder);
    _afterDrawStencilCommand.func = [this]() { onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCommand);

    visitAllChildren(renderer, flags);

    _afterVisitStencilCommand.init(_globalZOrder);
    _afterVisitStencilCommand.func = [this]() { onAfterVisitStencil(); };
    renderer->addCommand(&_afterVisitStencilCommand);

    renderer->popGroup();
    director->popMatrix(Director::MatrixStackType::MODELVIEW);
    --stencilVisitDepth;
}

void Layout::onBeforeVisitStencil()
{
    ++stencilLayer;
    const GLuint bit = 1u << stencilLayer;
    _stencilLayerMask = bit | (bit - 1);

    _stencilTestWasEnabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &_savedStencilWriteMask);
    glGetIntegerv(GL_STENCIL_FUNC, &_savedStencilFunc);
    glGetIntegerv(GL_STENCIL_REF, &_savedStencilRef);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &_savedStencilValueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &_savedStencilFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &_savedStencilPassDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &_savedStencilPassDepthPass);

    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    _savedDepthWriteMask = depthWriteMask == GL_TRUE;
    glDepthMask(GL_FALSE);

    // Clear this layer's bit everywhere, then let the stencil shape set it inside the layout.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreenQuad();
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
}

void Layout::onAfterDrawStencil()
{
    glDepthMask(_savedDepthWriteMask ? GL_TRUE : GL_FALSE);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(_stencilLayerMask), _stencilLayerMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Layout::onAfterVisitStencil()
{
    glStencilFunc(
        static_cast<GLenum>(_savedStencilFunc), _savedStencilRef, static_cast<GLuint>(_savedStencilValueMask));
    glStencilOp(static_cast<GLenum>(_savedStencilFail), static_cast<GLenum>(_savedStencilPassDepthFail),
        static_cast<GLenum>(_savedStencilPassDepthPass));
    glStencilMask(static_cast<GLuint>(_savedStencilWriteMask));
    if (!_stencilTestWasEnabled)
        glDisable(GL_STENCIL_TEST);
    --stencilLayer;
}

}  // namespace kite::ui
