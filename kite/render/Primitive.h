#pragma once

#include "kite/core/Ref.h"

#include <GLES2/gl2.h>
#include <map>

namespace kite {

// A GL vertex buffer with a fixed number of vertices of a fixed size.
class VertexBuffer : public Ref {
public:
    // Null when either size is not positive.
    static VertexBuffer* create(int sizePerVertex, int vertexCount);
    ~VertexBuffer() override;

    // Copies count vertices to the buffer from vertex begin; false when they do not fit.
    bool updateVertices(const void* vertices, int count, int begin);

    GLuint getVBO() const { return _vbo; }
    int getSizePerVertex() const { return _sizePerVertex; }
    int getVertexNumber() const { return _vertexNumber; }

private:
    VertexBuffer() = default;
    bool init(int sizePerVertex, int vertexCount);

    GLuint _vbo = 0;
    int _sizePerVertex = 0;
    int _vertexNumber = 0;
};

// A GL index buffer of 16-bit or 32-bit indices.
class IndexBuffer : public Ref {
public:
    enum class IndexType { INDEX_TYPE_SHORT_16, INDEX_TYPE_UINT_32 };

    // Null when the count is not positive.
    static IndexBuffer* create(IndexType type, int indexCount);
    ~IndexBuffer() override;

    // Copies count indices to the buffer from index begin; false when they do not fit.
    bool updateIndices(const void* indices, int count, int begin);

    GLuint getVBO() const { return _vbo; }
    IndexType getType() const { return _type; }
    // 2, or 4 for 32-bit indices.
    int getSizePerIndex() const { return _type == IndexType::INDEX_TYPE_SHORT_16 ? 2 : 4; }
    GLenum getGLType() const { return _type == IndexType::INDEX_TYPE_SHORT_16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
    int getIndexNumber() const { return _indexNumber; }

private:
    IndexBuffer() = default;
    bool init(IndexType type, int indexCount);

    GLuint _vbo = 0;
    IndexType _type = IndexType::INDEX_TYPE_SHORT_16;
    int _indexNumber = 0;
};

// One attribute read from a vertex buffer.
struct VertexStreamAttribute {
    GLuint semantic = 0; // the attribute index
    GLint size = 0; // components
    GLenum type = GL_FLOAT;
    GLboolean normalize = GL_FALSE;
    int offset = 0; // bytes into a vertex
};

// The vertex streams of a primitive, by attribute index; the buffers are retained.
class VertexData : public Ref {
public:
    static VertexData* create();
    ~VertexData() override;

    // Replaces the stream of the attribute's index; false without a buffer.
    bool setStream(VertexBuffer* buffer, const VertexStreamAttribute& stream);
    void removeStream(GLuint semantic);
    int getStreamCount() const { return static_cast<int>(_streams.size()); }

    // Enables exactly the streams' attributes and points each at its buffer.
    void use() const;

private:
    VertexData() = default;

    struct Stream {
        VertexBuffer* buffer;
        VertexStreamAttribute attribute;
    };
    std::map<GLuint, Stream> _streams;
};

// One draw from vertex streams: count vertices (or indices) of the GL primitive type from start.
class Primitive : public Ref {
public:
    // Retains both; the index buffer may be null (a draw of arrays). Null without vertex data.
    static Primitive* create(VertexData* vertexData, IndexBuffer* indexBuffer, GLenum type);
    ~Primitive() override;

    void setStart(int start) { _start = start; }
    void setCount(int count) { _count = count; }
    int getStart() const { return _start; }
    int getCount() const { return _count; }
    GLenum getType() const { return _type; }

    void draw();

private:
    Primitive() = default;

    VertexData* _vertexData = nullptr;
    IndexBuffer* _indices = nullptr;
    GLenum _type = GL_POINTS;
    int _start = 0;
    int _count = 0;
};

} // namespace kite
