#include "kite/core/Log.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/MeshCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/Renderer.h"
#include "kite/render/TrianglesCommand.h"

#include <cstring>

// Staging of quads and triangles on the CPU and their drawing, one draw call per run of one material.
namespace kite {
namespace {

// Positions are moved to world space here, so that one draw call can hold nodes of any transform.
void transformPositions(QuadVertex* vertices, int64_t count, const Mat4& transform)
{
    const float* m = transform.m;
    for (int64_t i = 0; i < count; ++i) {
        Vec3& p = vertices[i].position;
        const float x = p.x;
        const float y = p.y;
        const float z = p.z;
        p.x = m[0] * x + m[4] * y + m[8] * z + m[12];
        p.y = m[1] * x + m[5] * y + m[9] * z + m[13];
        p.z = m[2] * x + m[6] * y + m[10] * z + m[14];
    }
}

void drawIndices(int64_t start, int64_t count)
{
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
        reinterpret_cast<const GLvoid*>(start * sizeof(GLushort)));
}

} // namespace

void Renderer::fillQuads(const QuadCommand* command, int64_t firstQuad, int64_t quadCount)
{
    QuadVertex* destination = &_quadVertices[static_cast<size_t>(_numberQuads) * 4];
    std::memcpy(static_cast<void*>(destination), command->getQuads() + firstQuad,
        static_cast<size_t>(quadCount) * sizeof(TexturedQuad));
    transformPositions(destination, quadCount * 4, command->getModelView());
    _numberQuads += static_cast<int>(quadCount);
}

bool Renderer::fillVerticesAndIndices(const TrianglesCommand* command)
{
    const int64_t vertexCount = command->getVertexCount();
    const int64_t indexCount = command->getIndexCount();
    const GLushort* indices = command->getIndices();
    GLushort* indexDestination = &_triangleIndices[static_cast<size_t>(_filledIndices)];
    for (int64_t i = 0; i < indexCount; ++i) {
        // An index past the command's own vertices would make the GPU read outside what was uploaded.
        if (indices[i] >= vertexCount) {
            log("Renderer: triangles command index %u past its %lld vertices; not drawn",
                static_cast<unsigned>(indices[i]), static_cast<long long>(vertexCount));
            return false;
        }
        indexDestination[i] = static_cast<GLushort>(indices[i] + _filledVertices);
    }
    QuadVertex* vertexDestination = &_triangleVertices[static_cast<size_t>(_filledVertices)];
    std::memcpy(static_cast<void*>(vertexDestination), command->getVertices(),
        static_cast<size_t>(vertexCount) * sizeof(QuadVertex));
    transformPositions(vertexDestination, vertexCount, command->getModelView());
    _filledVertices += static_cast<int>(vertexCount);
    _filledIndices += static_cast<int>(indexCount);
    return true;
}

void Renderer::countDraw(int64_t indexCount)
{
    _drawnBatches += 1;
    _drawnVertices += indexCount;
}

void Renderer::keepVertexArrayBound(GLuint vertexArray) const
{
    // A program state with attribute values of its own enables them on vertex array 0; the draw must
    // still read the renderer's buffers. Free when nothing was unbound.
    if (_glPaths.vertexArrayObjects)
        GL::bindVAO(vertexArray);
}

void Renderer::drawBatchedQuads()
{
    if (_numberQuads <= 0 || _batchedQuads.empty())
        return;

    const auto byteCount = static_cast<GLsizeiptr>(_numberQuads) * static_cast<GLsizeiptr>(sizeof(TexturedQuad));
    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(_quadVAO);
        glBindBuffer(GL_ARRAY_BUFFER, _quadBuffers[0]);
        uploadVertices(_quadVertices.get(), byteCount);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _quadBuffers[0]);
        uploadVertices(_quadVertices.get(), byteCount);
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        setVertexAttribPointers();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadBuffers[1]);

    int64_t start = 0;
    int64_t count = 0;
    for (const StagedQuads& staged : _batchedQuads) {
        const uint32_t materialID = staged.command->getMaterialID();
        if (materialID != _lastMaterialID || materialID == QuadCommand::MATERIAL_ID_DO_NOT_BATCH) {
            if (count > 0) {
                drawIndices(start, count);
                countDraw(count);
                start += count;
                count = 0;
            }
            staged.command->useMaterial();
            keepVertexArrayBound(_quadVAO);
            _lastMaterialID = materialID;
        }
        count += staged.quadCount * 6;
    }
    if (count > 0) {
        drawIndices(start, count);
        countDraw(count);
    }

    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    _batchedQuads.clear();
    _numberQuads = 0;
}

void Renderer::drawBatchedTriangles()
{
    if (_filledVertices <= 0 || _filledIndices <= 0 || _batchedTrianglesCommands.empty()) {
        _batchedTrianglesCommands.clear();
        _filledVertices = 0;
        _filledIndices = 0;
        return;
    }

    const auto vertexBytes = static_cast<GLsizeiptr>(_filledVertices) * static_cast<GLsizeiptr>(sizeof(QuadVertex));
    const auto indexBytes = static_cast<GLsizeiptr>(_filledIndices) * static_cast<GLsizeiptr>(sizeof(GLushort));
    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(_trianglesVAO);
        glBindBuffer(GL_ARRAY_BUFFER, _triangleBuffers[0]);
        uploadVertices(_triangleVertices.get(), vertexBytes);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _triangleBuffers[0]);
        uploadVertices(_triangleVertices.get(), vertexBytes);
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        setVertexAttribPointers();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _triangleBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, _triangleIndices.get(), GL_STATIC_DRAW);

    int64_t start = 0;
    int64_t count = 0;
    for (const TrianglesCommand* command : _batchedTrianglesCommands) {
        const uint32_t materialID = command->getMaterialID();
        if (materialID != _lastMaterialID || materialID == 0) {
            if (count > 0) {
                drawIndices(start, count);
                countDraw(count);
                start += count;
                count = 0;
            }
            command->applyMaterial();
            keepVertexArrayBound(_trianglesVAO);
            _lastMaterialID = materialID;
        }
        count += command->getIndexCount();
    }
    if (count > 0) {
        drawIndices(start, count);
        countDraw(count);
    }

    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    _batchedTrianglesCommands.clear();
    _filledVertices = 0;
    _filledIndices = 0;
}

void Renderer::endMeshBatch()
{
    if (!_lastBatchedMeshCommand)
        return;
    _lastBatchedMeshCommand->postBatchDraw();
    _lastBatchedMeshCommand = nullptr;
}

void Renderer::flush()
{
    drawBatchedQuads();
    _lastMaterialID = 0;
    drawBatchedTriangles();
    _lastMaterialID = 0;
    endMeshBatch();
}

} // namespace kite
