#include "kite/core/Log.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/MeshCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/Renderer.h"
#include "kite/render/TrianglesCommand.h"

#include <cstring>
#include <tuple>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define KITE_STAGING_SSE 1
#endif

// Staging of quads and triangles on the CPU and their drawing, one draw call per run of one material.
namespace kite {
namespace {

// Vertices are copied into the staging array with their positions moved to world space on the way, so
// that one draw call can hold nodes of any transform and each staged vertex is written once. Products
// are summed in the same order on both paths, so they give the same floats.
#if KITE_STAGING_SSE
void copyTransformed(QuadVertex* destination, const QuadVertex* source, int64_t count, const Mat4& transform)
{
    const float* m = transform.m;
    const __m128 column0 = _mm_loadu_ps(m);
    const __m128 column1 = _mm_loadu_ps(m + 4);
    const __m128 column2 = _mm_loadu_ps(m + 8);
    const __m128 column3 = _mm_loadu_ps(m + 12);
    for (int64_t i = 0; i < count; ++i) {
        // A vertex is x, y, z, the colour's four bytes, then u and v: the first 16 bytes go through
        // one register, the colour riding in the lane the position does not use.
        const auto* in = reinterpret_cast<const float*>(&source[i]);
        auto* out = reinterpret_cast<float*>(&destination[i]);
        const __m128 vertex = _mm_loadu_ps(in);
        __m128 moved = _mm_mul_ps(column0, _mm_shuffle_ps(vertex, vertex, _MM_SHUFFLE(0, 0, 0, 0)));
        moved = _mm_add_ps(moved, _mm_mul_ps(column1, _mm_shuffle_ps(vertex, vertex, _MM_SHUFFLE(1, 1, 1, 1))));
        moved = _mm_add_ps(moved, _mm_mul_ps(column2, _mm_shuffle_ps(vertex, vertex, _MM_SHUFFLE(2, 2, 2, 2))));
        moved = _mm_add_ps(moved, column3);
        // (moved z, moved z, colour, colour), then (moved x, moved y, moved z, colour).
        const __m128 zAndColour = _mm_shuffle_ps(moved, vertex, _MM_SHUFFLE(3, 3, 2, 2));
        _mm_storeu_ps(out, _mm_shuffle_ps(moved, zAndColour, _MM_SHUFFLE(2, 0, 1, 0)));
        std::memcpy(out + 4, in + 4, sizeof(TexCoord2F));
    }
}
#else
void copyTransformed(QuadVertex* destination, const QuadVertex* source, int64_t count, const Mat4& transform)
{
    const float* m = transform.m;
    for (int64_t i = 0; i < count; ++i) {
        const Vec3& p = source[i].position;
        QuadVertex& out = destination[i];
        out.position.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        out.position.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        out.position.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        out.color = source[i].color;
        out.texCoords = source[i].texCoords;
    }
}
#endif

void drawIndices(int64_t start, int64_t count)
{
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
        reinterpret_cast<const GLvoid*>(start * sizeof(GLushort)));
}

void applyMaterialOf(const QuadCommand* command)
{
    command->useMaterial();
}

void applyMaterialOf(const TrianglesCommand* command)
{
    command->applyMaterial();
}

} // namespace

void Renderer::stageQuadRun(const QuadCommand* command, int64_t quadCount)
{
    const uint32_t materialID = command->getMaterialID();
    if (!_batchedQuads.empty() && materialID != QuadCommand::MATERIAL_ID_DO_NOT_BATCH
        && _batchedQuads.back().materialID == materialID) {
        _batchedQuads.back().quadCount += quadCount;
        return;
    }
    _batchedQuads.push_back({ command, materialID, quadCount });
}

void Renderer::fillQuads(const QuadCommand* command, int64_t firstQuad, int64_t quadCount)
{
    QuadVertex* destination = &_quadVertices[static_cast<size_t>(_numberQuads) * 4];
    const auto* source = reinterpret_cast<const QuadVertex*>(command->getQuads() + firstQuad);
    copyTransformed(destination, source, quadCount * 4, command->getModelView());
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
    copyTransformed(&_triangleVertices[static_cast<size_t>(_filledVertices)], command->getVertices(), vertexCount,
        command->getModelView());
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

void Renderer::bindStagedVertices(
    GLuint vertexArray, const GLuint buffers[2], const QuadVertex* vertices, GLsizeiptr byteCount)
{
    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        uploadVertices(vertices, byteCount);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        uploadVertices(vertices, byteCount);
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        setVertexAttribPointers();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
}

void Renderer::unbindStagedBuffers() const
{
    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

template <typename Items, typename Describe>
void Renderer::drawInMaterialRuns(const Items& items, GLuint vertexArray, Describe describe)
{
    int64_t start = 0;
    int64_t count = 0;
    const auto drawRun = [&] {
        if (count <= 0)
            return;
        drawIndices(start, count);
        countDraw(count);
        start += count;
        count = 0;
    };
    for (const auto& item : items) {
        const auto [command, materialID, indexCount] = describe(item);
        // Material id 0 is never batched, for quads and triangles alike.
        if (materialID != _lastMaterialID || materialID == 0) {
            drawRun();
            applyMaterialOf(command);
            keepVertexArrayBound(vertexArray);
            _lastMaterialID = materialID;
        }
        count += indexCount;
    }
    drawRun();
}

void Renderer::drawBatchedQuads()
{
    if (_numberQuads <= 0 || _batchedQuads.empty())
        return;

    const auto byteCount = static_cast<GLsizeiptr>(_numberQuads) * static_cast<GLsizeiptr>(sizeof(TexturedQuad));
    bindStagedVertices(_quadVAO, _quadBuffers, _quadVertices.get(), byteCount);
    drawInMaterialRuns(_batchedQuads, _quadVAO, [](const StagedQuads& staged) {
        return std::make_tuple(staged.command, staged.materialID, staged.quadCount * 6);
    });
    unbindStagedBuffers();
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
    bindStagedVertices(_trianglesVAO, _triangleBuffers, _triangleVertices.get(), vertexBytes);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, _triangleIndices.get(), GL_STATIC_DRAW);
    drawInMaterialRuns(_batchedTrianglesCommands, _trianglesVAO, [](const TrianglesCommand* command) {
        return std::make_tuple(command, command->getMaterialID(), command->getIndexCount());
    });
    unbindStagedBuffers();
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
