/*
 * Builds a solid-colour layer whose quad is four corner vertices with one colour each. Content
 * size sets the corners, and updateColor sets the colours from the displayed colour and opacity.
 * draw queues a custom command and transforms the corners on the CPU into _noMVPVertices, which
 * onDraw sends with a program that applies no model-view matrix.
 */
#include "kite/scene/LayerColor.h"

#include "kite/core/String.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"

#include <new>

namespace kite {

LayerColor* LayerColor::create()
{
    // Each factory follows the same pattern: a failed allocation or init deletes the object and
    // returns null, and a success is autoreleased.
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::createWithColor(const Color4B& color)
{
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor::LayerColor() = default;

LayerColor::~LayerColor() = default;

std::string LayerColor::getDescription() const
{
    return formatToString("<LayerColor | Tag = %d>", _tag);
}

bool LayerColor::init()
{
    const Size& window = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size& window = Director::getInstance()->getWinSize();
    return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Layer::init sizes the layer to the window; setContentSize below then sets the requested size
    // and the quad.
    if (!Layer::init())
        return false;
    // Non-premultiplied blending replaces the field default, matching vertex colours whose
    // channels are not multiplied by alpha.
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
    // Both displayed and real values start from color, and its alpha becomes the opacity.
    _displayedOpacity = _realOpacity = color.a;
    for (Vec2& vertex : _squareVertices)
        vertex = Vec2(0.0f, 0.0f);
    updateColor();
    setContentSize(Size(width, height));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

void LayerColor::setContentSize(const Size& size)
{
    // This corner order lets a four-vertex triangle strip cover the rectangle as two triangles.
    _squareVertices[0] = Vec2(0.0f, 0.0f);
    _squareVertices[1] = Vec2(size.width, 0.0f);
    _squareVertices[2] = Vec2(0.0f, size.height);
    _squareVertices[3] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor()
{
    // Channels go from 0–255 to 0–1; for example, 128 gives about 0.502.
    const Color4F color(
        _displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f, _displayedOpacity / 255.0f);
    for (Color4F& vertexColor : _squareColors)
        vertexColor = color;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    _customCommand.init(_globalZOrder);
    // The lambda captures transform and flags by value so onDraw still has them when the renderer
    // runs the command.
    _customCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);

    // Each corner goes through _modelViewTransform and is divided by w, giving the positions that
    // the matrix-free program draws.
    for (int i = 0; i < 4; ++i) {
        Vec4 projected(_squareVertices[i].x, _squareVertices[i].y, _positionZ, 1.0f);
        _modelViewTransform.transformVector(&projected);
        _noMVPVertices[i] = Vec3(projected.x / projected.w, projected.y / projected.w, projected.z / projected.w);
    }
}

void LayerColor::onDraw(const Mat4& transform, uint32_t)
{
    GLProgram* program = getGLProgram();
    if (!program)
        return;
    program->use();
    program->uploadBuiltinUniforms(transform);

    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR);
    // The arrays live in this layer, not in a buffer object.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::POSITION, 3, GL_FLOAT, GL_FALSE, 0, _noMVPVertices);
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Four strip vertices draw the two triangles; the renderer's counters then gain one batch and
    // four vertices.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(4);
}

}  // namespace kite
