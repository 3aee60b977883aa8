/*
 * Wraps GL vertex and index buffers in reference-counted objects and draws from them. VertexData
 * maps attribute indices to retained vertex buffers and their layouts. Primitive retains a
 * VertexData and an optional IndexBuffer. On draw it enables and points the attributes, then draws
 * over its start and count, indexed or as arrays. Each create returns an autoreleased object, or
 * null when its sizes are rejected.
 */
#include "kite/render/Primitive.h"

#include "kite/render/GLStateCache.h"

#include <new>

namespace kite {

VertexBuffer* VertexBuffer::create(int sizePerVertex, int vertexCount)
{
    // The nothrow new yields null instead of throwing. A failed init deletes the object, so
    // callers only ever get a fully made, autoreleased buffer.
    auto* buffer = new (std::nothrow) VertexBuffer();
    if (buffer && buffer->init(sizePerVertex, vertexCount)) {
        buffer->autorelease();
        return buffer;
    }
    delete buffer;
    return nullptr;
}

bool VertexBuffer::init(int sizePerVertex, int vertexCount)
{
    if (sizePerVertex <= 0 || vertexCount <= 0)
        return false;
    _sizePerVertex = sizePerVertex;
    _vertexNumber = vertexCount;
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Storage is reserved with no data. The size is widened to GLsizeiptr before multiplying, so
    // large sizes do not overflow int.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizePerVertex) * vertexCount, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

VertexBuffer::~VertexBuffer()
{
    if (_vbo != 0)
        glDeleteBuffers(1, &_vbo);
}

bool VertexBuffer::updateVertices(const void* vertices, int count, int begin)
{
    // The range is checked without computing begin + count: with 10 vertices, begin 8 and count 3
    // fails (3 > 2), while begin 8 and count 2 fits.
    if (!vertices || count <= 0 || begin < 0 || count > _vertexNumber - begin)
        return false;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Offsets and lengths are counted in vertices and scaled to bytes here.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin) * _sizePerVertex,
        static_cast<GLsizeiptr>(count) * _sizePerVertex, vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

IndexBuffer* IndexBuffer::create(IndexType type, int indexCount)
{
    auto* buffer = new (std::nothrow) IndexBuffer();
    if (buffer && buffer->init(type, indexCount)) {
        buffer->autorelease();
        return buffer;
    }
    delete buffer;
    return nullptr;
}

bool IndexBuffer::init(IndexType type, int indexCount)
{
    if (indexCount <= 0)
        return false;
    _type = type;
    _indexNumber = indexCount;
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo);
    // Sizes are 2 bytes per index for 16-bit and 4 for 32-bit, so 6 short indices reserve 12
    // bytes.
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(getSizePerIndex()) * indexCount, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

IndexBuffer::~IndexBuffer()
{
    if (_vbo != 0)
        glDeleteBuffers(1, &_vbo);
}

bool IndexBuffer::updateIndices(const void* indices, int count, int begin)
{
    if (!indices || count <= 0 || begin < 0 || count > _indexNumber - begin)
        return false;
    GL::bindVAO(0); // an element buffer bound under a vertex array would become part of it
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(begin) * getSizePerIndex(),
        static_cast<GLsizeiptr>(count) * getSizePerIndex(), indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

VertexData* VertexData::create()
{
    auto* data = new (std::nothrow) VertexData();
    if (data)
        data->autorelease();
    return data;
}

VertexData::~VertexData()
{
    // Each stream holds one retain, taken in setStream.
    for (auto& [semantic, stream] : _streams)
        stream.buffer->release();
}

bool VertexData::setStream(VertexBuffer* buffer, const VertexStreamAttribute& stream)
{
    if (!buffer)
        return false;
    // Retaining before the old stream is released means re-setting the same buffer for its
    // semantic never drops its count to zero in between.
    buffer->retain();
    removeStream(stream.semantic);
    _streams[stream.semantic] = Stream { buffer, stream };
    return true;
}

void VertexData::removeStream(GLuint semantic)
{
    auto found = _streams.find(semantic);
    if (found == _streams.end())
        return;
    found->second.buffer->release();
    _streams.erase(found);
}

void VertexData::use() const
{
    uint32_t flags = 0;
    // One bit per attribute index: streams at indices 0 and 2 give the mask 0b101.
    for (const auto& [semantic, stream] : _streams)
        flags |= 1u << semantic;
    GL::enableVertexAttribs(flags);
    for (const auto& [semantic, stream] : _streams) {
        glBindBuffer(GL_ARRAY_BUFFER, stream.buffer->getVBO());
        // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
        // The stride is the whole vertex size.
        glVertexAttribPointer(semantic, stream.attribute.size, stream.attribute.type, stream.attribute.normalize,
            stream.buffer->getSizePerVertex(),
            reinterpret_cast<const GLvoid*>(static_cast<intptr_t>(stream.attribute.offset)));
    }
}

Primitive* Primitive::create(VertexData* vertexData, IndexBuffer* indexBuffer, GLenum type)
{
    if (!vertexData)
        return nullptr;
    auto* primitive = new (std::nothrow) Primitive();
    if (!primitive)
        return nullptr;
    primitive->_vertexData = vertexData;
    vertexData->retain();
    // The index buffer is optional; null makes draw use glDrawArrays.
    primitive->_indices = indexBuffer;
    if (indexBuffer)
        indexBuffer->retain();
    primitive->_type = type;
    primitive->autorelease();
    return primitive;
}

Primitive::~Primitive()
{
    if (_vertexData)
        _vertexData->release();
    if (_indices)
        _indices->release();
}

void Primitive::draw()
{
    if (!_vertexData)
        return;
    _vertexData->use();
    if (_indices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices->getVBO());
        // _start counts indices, so it becomes a byte offset: start 6 with 16-bit indices begins
        // 12 bytes into the buffer.
        glDrawElements(_type, _count, _indices->getGLType(),
            reinterpret_cast<const GLvoid*>(static_cast<intptr_t>(_start) * _indices->getSizePerIndex()));
    } else {
        glDrawArrays(_type, _start, _count);
    }
    // Both buffer bindings are cleared after the draw, whichever path ran.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace kite
