/*
 * Keeps three vertex lists (triangles, points, lines) in malloc'd client arrays, each mirrored by
 * a GL buffer object and, where vertex array objects are usable, by a vertex array that records
 * its attribute layout. drawPolygon appends to the triangle array and marks it dirty. draw queues
 * one custom command per non-empty array. When the renderer runs a command, its routine picks a
 * program, and drawBuffer re-uploads the whole array if dirty, binds it and draws its count of
 * vertices. init must succeed before any drawing, since it sizes the arrays that setUpGLBuffer
 * uploads.
 */
#include "kite/scene/DrawNode.h"

#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Renderer.h"
#include "kite/render/RendererGLExtensions.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace kite {
namespace {

// Position, colour and texture coordinates of the bound buffer's Vertex2D records.
void setVertexAttribPointers()
{
    // The offsets are taken relative to the buffer bound to GL_ARRAY_BUFFER at this call, so each
    // caller binds the node's buffer first; the colour's four unsigned bytes are normalized, so
    // 255 reaches the shader as 1.0.
    const GLsizei stride = sizeof(Vertex2D);
    glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(Vertex2D, texCoords)));
}

// Sends the full capacity, not just the used count, so the GL storage matches the client array
// after a grow; bytes past count are uploaded but glDrawArrays never reads them. The buffer is
// left bound, which setUpGLBuffer relies on before setting the attribute pointers.
void uploadWholeBuffer(GLuint bufferObject, const Vertex2D* vertices, int32_t capacity)
{
    glBindBuffer(GL_ARRAY_BUFFER, bufferObject);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex2D)) * capacity, vertices, GL_STREAM_DRAW);
}

Vec2 perpendicular(const Vec2& v)
{
    return Vec2(-v.y, v.x);
}

float dot(const Vec2& a, const Vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// Where the band's corners lie from each polygon point, per unit of border width, and the outward
// normal of the edge that starts at each point.
void bandOffsets(const Vec2* v, int32_t count, std::vector<Vec2>& offsets, std::vector<Vec2>& normals)
{
    offsets.resize(count);
    normals.resize(count);
    for (int32_t i = 0; i < count; ++i) {
        const Vec2& previous = v[(i - 1 + count) % count];
        const Vec2& current = v[i];
        const Vec2& next = v[(i + 1) % count];
        const Vec2 incoming = perpendicular(current - previous).getNormalized();
        const Vec2 outgoing = perpendicular(next - current).getNormalized();
        // turn is 1 plus the cosine between the two unit normals, so dividing their sum by it
        // gives an offset whose projection onto each normal is exactly 1, moving both adjacent
        // edges by one unit. For the square (0,0), (1,0), (1,1), (0,1) at (1,0): normals (0,1) and
        // (-1,0), turn 1, offset (-1,1); on a straight run both normals equal n, turn is 2 and the
        // offset is n.
        const double turn = static_cast<double>(dot(incoming, outgoing)) + 1.0;
        // An edge that turns straight back has no mitre: its band follows the outgoing edge instead of
        // dividing by zero. (A repeated point has a zero normal, which the mitre formula takes.)
        offsets[i] = turn > 1e-6 ? (incoming + outgoing) * static_cast<float>(1.0 / turn) : outgoing;
        // The normal of the edge from this point to the next, which drawPolygon stores as the
        // texture coordinates of that edge's band.
        normals[i] = outgoing;
    }
}

}  // namespace

DrawNode* DrawNode::create()
{
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

DrawNode::DrawNode() = default;

DrawNode::~DrawNode()
{
    // Runs whether or not init succeeded: a buffer whose GL name is still 0 is skipped, and free
    // accepts the null of an array never allocated.
    for (VertexBuffer* buffer : { &_triangles, &_lines, &_points }) {
        std::free(buffer->vertices);
        buffer->vertices = nullptr;
        if (buffer->bufferObject != 0)
            glDeleteBuffers(1, &buffer->bufferObject);
        buffer->bufferObject = 0;
    }
    if (_useVertexArrays) {
        // The state cache must not go on believing a deleted name is bound.
        GL::bindVAO(0);
        for (VertexBuffer* buffer : { &_triangles, &_lines, &_points })
            glext::deleteVertexArray(buffer->vertexArray);
    }
}

bool DrawNode::init()
{
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));

    // Growing from a capacity of 0 gives exactly the requested room (0 + max(0, 512) = 512), and
    // the arrays must exist before setUpGLBuffer uploads them; on failure no GL object has been
    // made yet.
    if (!ensureCapacity(INITIAL_TRIANGLE_CAPACITY) || !ensurePointCapacity(INITIAL_POINT_CAPACITY)
        || !ensureLineCapacity(INITIAL_LINE_CAPACITY))
        return false;

    _useVertexArrays = glext::vertexArrayObjectsUsable();
    for (VertexBuffer* buffer : { &_triangles, &_lines, &_points })
        setUpGLBuffer(*buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (_useVertexArrays)
        GL::bindVAO(0);

    _triangles.dirty = _points.dirty = _lines.dirty = true;
    return true;
}

void DrawNode::setUpGLBuffer(VertexBuffer& buffer)
{
    // The vertex array is bound first so the enables and pointers below are recorded in it; each
    // attribute pointer also records the buffer bound at that moment, which uploadWholeBuffer has
    // just bound.
    if (_useVertexArrays) {
        buffer.vertexArray = glext::genVertexArray();
        GL::bindVAO(buffer.vertexArray);
    }
    glGenBuffers(1, &buffer.bufferObject);
    uploadWholeBuffer(buffer.bufferObject, buffer.vertices, buffer.capacity);
    if (_useVertexArrays) {
        // Recorded in the vertex array only; without one, each draw sets them again.
        glEnableVertexAttribArray(GLProgram::POSITION);
        glEnableVertexAttribArray(GLProgram::COLOR);
        glEnableVertexAttribArray(GLProgram::TEX_COORD);
        setVertexAttribPointers();
    }
}

bool DrawNode::grow(VertexBuffer& buffer, int32_t n)
{
    if (n < 0)
        return false;
    const int64_t needed = static_cast<int64_t>(buffer.count) + n;
    if (needed <= buffer.capacity)
        return true;
    // Grows by the current capacity or by n, whichever is larger, so the result covers count + n
    // as long as count stays within capacity: 512 with 500 used and n = 20 becomes 1024; 512 with
    // n = 2000 becomes 2512.
    const int64_t capacity = static_cast<int64_t>(buffer.capacity) + std::max<int64_t>(buffer.capacity, n);
    // The capacity is a GLsizei count of vertices and its byte size a GLsizeiptr.
    if (capacity > std::numeric_limits<int32_t>::max() / static_cast<int64_t>(sizeof(Vertex2D)))
        return false;
    // realloc leaves the old block untouched when it fails, so a refused grow keeps vertices,
    // capacity and count. Only the client array grows here; the GL buffer takes the new size at
    // its next upload.
    void* grown = std::realloc(buffer.vertices, static_cast<size_t>(capacity) * sizeof(Vertex2D));
    if (!grown)
        return false;
    buffer.vertices = static_cast<Vertex2D*>(grown);
    buffer.capacity = static_cast<int32_t>(capacity);
    return true;
}

bool DrawNode::ensureCapacity(int32_t n)
{
    return grow(_triangles, n);
}

bool DrawNode::ensurePointCapacity(int32_t n)
{
    return grow(_points, n);
}

bool DrawNode::ensureLineCapacity(int32_t n)
{
    return grow(_lines, n);
}

void DrawNode::drawPolygon(
    const Vec2* vertices, int32_t count, const Color4F& fillColor, float borderWidth, const Color4F& borderColor)
{
    // A fan needs a triangle; fewer points would make the vertex total negative.
    if (!vertices || count < 3)
        return;
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // The fan needs count - 2 triangles and the outline two triangles per edge, so 3(count - 2) +
    // 6·count = 3(3·count - 2); a quad takes 6 vertices filled, 30 with its outline.
    const int64_t total = outline ? 3 * (3 * static_cast<int64_t>(count) - 2) : 3 * (static_cast<int64_t>(count) - 2);
    if (total > std::numeric_limits<int32_t>::max() || !ensureCapacity(static_cast<int32_t>(total)))
        return;

    // Writing starts past the stored vertices, and count is raised only after all total vertices
    // have been written.
    Vertex2D* out = _triangles.vertices + _triangles.count;
    auto put = [&out](const Vec2& position, const Color4B& color, const Vec2& texCoords) {
        *out++ = Vertex2D { position, color, TexCoord2F { texCoords.x, texCoords.y } };
    };

    const Color4B fill(fillColor);
    for (int32_t i = 0; i < count - 2; ++i) {
        put(vertices[0], fill, Vec2::ZERO);
        put(vertices[i + 1], fill, Vec2::ZERO);
        put(vertices[i + 2], fill, Vec2::ZERO);
    }

    if (outline) {
        std::vector<Vec2> offsets;
        std::vector<Vec2> normals;
        bandOffsets(vertices, count, offsets, normals);
        const Color4B border(borderColor);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = (i + 1) % count;
            // Each corner moves by its mitre offset times borderWidth to both sides, so the band
            // is 2·borderWidth wide and the quads of neighbouring edges share corners.
            const Vec2 innerI = vertices[i] - offsets[i] * borderWidth;
            const Vec2 innerJ = vertices[j] - offsets[j] * borderWidth;
            const Vec2 outerI = vertices[i] + offsets[i] * borderWidth;
            const Vec2 outerJ = vertices[j] + offsets[j] * borderWidth;
            const Vec2& normal = normals[i];
            // Two triangles per edge, (innerI, innerJ, outerJ) and (innerI, outerI, outerJ); the
            // inner side carries -normal and the outer +normal, so interpolated texture
            // coordinates run from -normal to +normal across the band and pass through zero on the
            // polygon's edge.
            put(innerI, border, -normal);
            put(innerJ, border, -normal);
            put(outerJ, border, normal);
            put(innerI, border, -normal);
            put(outerI, border, normal);
            put(outerJ, border, normal);
        }
    }

    _triangles.count += static_cast<int32_t>(total);
    _triangles.dirty = true;
}

void DrawNode::clear()
{
    for (VertexBuffer* buffer : { &_triangles, &_points, &_lines }) {
        buffer->count = 0;
        buffer->dirty = true;
    }
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    using Routine = void (DrawNode::*)(const Mat4&, uint32_t);
    const std::pair<VertexBuffer*, Routine> buffers[] = {
        { &_triangles, &DrawNode::onDraw },
        { &_points, &DrawNode::onDrawPoints },
        { &_lines, &DrawNode::onDrawLines },
    };
    for (const auto& [buffer, routine] : buffers) {
        // Empty buffers get no command, so they are neither uploaded nor drawn this frame.
        if (buffer->count == 0)
            continue;
        buffer->command.init(_globalZOrder);
        // The renderer runs the command later, so transform and flags are copied in; routine needs
        // its init-capture because a structured binding cannot be captured by name before C++20.
        buffer->command.func = [this, routine = routine, transform, flags]() { (this->*routine)(transform, flags); };
        renderer->addCommand(&buffer->command);
    }
}

void DrawNode::onDraw(const Mat4& transform, uint32_t)
{
    // Triangles use the program of the state set in init, while points and lines fetch theirs from
    // the shared cache; a missing program skips the draw.
    GLProgram* program = getGLProgram();
    if (!program)
        return;
    program->use();
    program->uploadBuiltinUniforms(transform);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    drawBuffer(_triangles, GL_TRIANGLES, VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
}

void DrawNode::onDrawPoints(const Mat4& transform, uint32_t)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    if (!program)
        return;
    program->use();
    program->uploadBuiltinUniforms(transform);
    const GLfloat color[4] = { _pointColor.r, _pointColor.g, _pointColor.b, _pointColor.a };
    program->setUniformLocationWith4fv(program->getUniformLocation("u_color"), color, 1);
    program->setUniformFloat(program->getUniformLocation("u_pointSize"), static_cast<GLfloat>(_pointSize));
    drawBuffer(_points, GL_POINTS, VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR);
}

void DrawNode::onDrawLines(const Mat4& transform, uint32_t)
{
    GLProgram* program
        = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR);
    if (!program)
        return;
    program->use();
    program->uploadBuiltinUniforms(transform);
    glLineWidth(2.0f);
    drawBuffer(_lines, GL_LINES, VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
}

void DrawNode::drawBuffer(VertexBuffer& buffer, GLenum mode, uint32_t attribFlags)
{
    // A vertex array keeps referring to the same buffer name, so replacing its storage here needs
    // no new attribute setup.
    if (buffer.dirty) {
        uploadWholeBuffer(buffer.bufferObject, buffer.vertices, buffer.capacity);
        buffer.dirty = false;
    }
    if (_useVertexArrays) {
        GL::bindVAO(buffer.vertexArray);
    } else {
        // Without vertex arrays the enabled set and the pointers are global state, so they are set
        // again on each draw, after binding this buffer.
        GL::enableVertexAttribs(attribFlags);
        glBindBuffer(GL_ARRAY_BUFFER, buffer.bufferObject);
        setVertexAttribPointers();
    }
    glDrawArrays(mode, 0, buffer.count);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Whoever draws next from client memory must not write into this node's vertex array.
    if (_useVertexArrays)
        GL::bindVAO(0);
    addDrawnStatistics(1, static_cast<unsigned int>(buffer.count));
}

}  // namespace kite
