#include "kite/render/GLProgram.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Renderer.h"
#include "kite/render/RendererGLExtensions.h"

#include <cstddef>
#include <cstring>

// Creation of the renderer's GL buffers and the upload of staged vertices into them.
namespace kite {
namespace {

constexpr GLsizeiptr kVertexBytes = sizeof(QuadVertex) * Renderer::MAX_VERTICES;
constexpr GLsizeiptr kIndexBytes = sizeof(GLushort) * Renderer::MAX_INDICES;

} // namespace

void Renderer::setupIndices()
{
    _quadIndices.reset(new GLushort[MAX_INDICES]);
    for (int quad = 0; quad < MAX_QUADS; ++quad) {
        const auto vertex = static_cast<GLushort>(quad * 4);
        GLushort* indices = &_quadIndices[quad * 6];
        indices[0] = vertex;
        indices[1] = vertex + 1;
        indices[2] = vertex + 2;
        indices[3] = vertex + 3;
        indices[4] = vertex + 2;
        indices[5] = vertex + 1;
    }
}

void Renderer::setupBuffer()
{
    // Only the quads' indices are fixed; the rest is written before each draw, so the GL need not
    // hold (nor touch) a first copy of it.
    if (_glPaths.vertexArrayObjects)
        setupVBOAndVAO();
    else
        mapBuffers();
}

void Renderer::setVertexAttribPointers()
{
    constexpr GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(GLProgram::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, texCoords)));
}

void Renderer::setupVBOAndVAO()
{
    struct BufferSet {
        GLuint& vertexArray;
        GLuint* buffers;
        const GLushort* indices;
    };
    for (const BufferSet& set : { BufferSet { _trianglesVAO, _triangleBuffers, nullptr },
             BufferSet { _quadVAO, _quadBuffers, _quadIndices.get() } }) {
        set.vertexArray = glext::genVertexArray();
        GL::bindVAO(set.vertexArray);
        glGenBuffers(2, set.buffers);
        glBindBuffer(GL_ARRAY_BUFFER, set.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(GLProgram::POSITION);
        glEnableVertexAttribArray(GLProgram::COLOR);
        glEnableVertexAttribArray(GLProgram::TEX_COORD);
        setVertexAttribPointers();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, set.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, set.indices, GL_STATIC_DRAW);
    }
    // The vertex array first: unbinding the element buffer while one is bound would take it out of it.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Renderer::mapBuffers()
{
    GL::bindVAO(0);
    glGenBuffers(2, _triangleBuffers);
    glGenBuffers(2, _quadBuffers);
    glBindBuffer(GL_ARRAY_BUFFER, _triangleBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _triangleBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, _quadIndices.get(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Renderer::uploadVertices(const void* data, GLsizeiptr byteCount)
{
    if (_glPaths.mapBuffer) {
        // Orphans the old storage, so the GPU may still read last draw's vertices while these are written.
        // Measured with 10,000 and 50,000 moving sprites on Mesa's software driver, plain sub-data,
        // orphaning then sub-data, a whole new data store and this all come within the run-to-run noise
        // (about 4%) of each other; this is the one that never waits for a GPU still reading.
        glBufferData(GL_ARRAY_BUFFER, byteCount, nullptr, GL_DYNAMIC_DRAW);
        if (void* mapped = glext::mapBufferForWriting(GL_ARRAY_BUFFER)) {
            std::memcpy(mapped, data, static_cast<size_t>(byteCount));
            if (glext::unmapBuffer(GL_ARRAY_BUFFER))
                return;
        }
        // Mapping failed or the contents were lost: write them the plain way.
        glBufferSubData(GL_ARRAY_BUFFER, 0, byteCount, data);
        return;
    }
    glBufferData(GL_ARRAY_BUFFER, byteCount, data, GL_DYNAMIC_DRAW);
}

} // namespace kite
