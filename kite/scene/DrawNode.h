#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Vec2.h"
#include "kite/render/CustomCommand.h"
#include "kite/scene/Node.h"

#include <GLES2/gl2.h>
#include <cstdint>

namespace kite {

// One vertex of a draw node as its attribute pointers read it: position at byte 0, colour at 8,
// texture coordinates at 12.
struct Vertex2D {
    Vec2 position;
    Color4B color;
    TexCoord2F texCoords;
};

static_assert(sizeof(Vertex2D) == 20, "draw-node vertices are uploaded as packed 20-byte records");

// A node that collects untextured shapes in its own space and draws them with GL buffers of its own,
// one custom command per non-empty buffer. Filled polygons (with an optional outline band) go into the
// triangle buffer; the point and line buffers have their draw routines but nothing fills them yet.
class DrawNode : public Node {
public:
    // Room the three buffers start with, in vertices.
    static constexpr int32_t INITIAL_TRIANGLE_CAPACITY = 512;
    static constexpr int32_t INITIAL_POINT_CAPACITY = 64;
    static constexpr int32_t INITIAL_LINE_CAPACITY = 256;

    // An autoreleased node, or null when it cannot be made.
    static DrawNode* create();

    DrawNode();
    ~DrawNode() override;

    // The shared "ShaderPositionLengthTextureColor" program state, the client buffers and their GL
    // buffers (and vertex arrays where usable); false when a client buffer cannot be allocated.
    bool init() override;

    // A convex polygon filled by a fan from its first point; when the border has width and a visible
    // colour, a band of that width on both sides of every edge. Fewer than three points add nothing.
    void drawPolygon(
        const Vec2* vertices, int32_t count, const Color4F& fillColor, float borderWidth, const Color4F& borderColor);
    // Empties the three buffers; their room and GL objects stay.
    void clear();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Room for n more vertices in the triangle, point or line buffer: grows by at least its size.
    // False (nothing changed) when the room cannot be had.
    bool ensureCapacity(int32_t n);
    bool ensurePointCapacity(int32_t n);
    bool ensureLineCapacity(int32_t n);

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    int32_t getTriangleVertexCount() const { return _triangles.count; }
    int32_t getTriangleCapacity() const { return _triangles.capacity; }
    const Vertex2D* getTriangleVertices() const { return _triangles.vertices; }

protected:
    // One client vertex buffer with the GL objects it is uploaded into and the command that draws it.
    struct VertexBuffer {
        GLuint vertexArray = 0;
        GLuint bufferObject = 0;
        int32_t capacity = 0;
        int32_t count = 0;
        Vertex2D* vertices = nullptr;  // malloc'd, so it can grow in place
        bool dirty = false;
        CustomCommand command;
    };

    // Run by the renderer in the node's turn, one per buffer.
    void onDraw(const Mat4& transform, uint32_t flags);
    void onDrawPoints(const Mat4& transform, uint32_t flags);
    void onDrawLines(const Mat4& transform, uint32_t flags);

    // Uploads buffer when dirty, points the attributes of attribFlags at it (or binds its vertex array)
    // and draws its vertices as mode.
    void drawBuffer(VertexBuffer& buffer, GLenum mode, uint32_t attribFlags);
    void setUpGLBuffer(VertexBuffer& buffer);
    static bool grow(VertexBuffer& buffer, int32_t n);

    VertexBuffer _triangles;
    VertexBuffer _points;
    VertexBuffer _lines;
    Color4F _pointColor { 1.0f, 1.0f, 1.0f, 1.0f };
    int32_t _pointSize = 1;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Decided once by init, so the buffers are drawn the way they were set up.
    bool _useVertexArrays = false;
};

}  // namespace kite
