/*
 * Staging calls add to shared CPU arrays and counters. stageQuadRun records which command and
 * material each stretch of quads belongs to, and fillQuads writes their vertices.
 * fillVerticesAndIndices writes triangle vertices and rebased indices. flush drains the quads,
 * then the triangles, then the open mesh batch. Each draw path uploads its vertices, binds its
 * buffers, passes its items to drawInMaterialRuns and clears its counters, while _lastMaterialID
 * decides across items when a material is applied again.
 */
#include "kite/core/Log.h"
#include "kite/core/math/MathUtil.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/MeshCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/Renderer.h"
#include "kite/render/TrianglesCommand.h"

#include <tuple>

// Staging of quads and triangles on the CPU and their drawing, one draw call per run of one material.
namespace kite {
namespace {

// start and count are in indices, not bytes; with an element buffer bound the last argument is a
// byte offset, so start 12 becomes offset 24 for two-byte indices.
void drawIndices(int64_t start, int64_t count)
{
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
        reinterpret_cast<const GLvoid*>(start * sizeof(GLushort)));
}

// The two overloads give drawInMaterialRuns one name to call for either command type, though the
// commands name the method differently.
void applyMaterialOf(const QuadCommand* command)
{
    command->useMaterial();
}

void applyMaterialOf(const TrianglesCommand* command)
{
    command->applyMaterial();
}

} // namespace

// Merges into the previous entry when both share a batchable material, so material 7 with 3 then 2
// quads becomes one entry of 5; drawing relies on entries being added in the same order as
// fillQuads writes their quads.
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
    // Each quad takes four vertices, so with 10 quads already staged this one starts at vertex 40.
    QuadVertex* destination = &_quadVertices[static_cast<size_t>(_numberQuads) * 4];
    const auto* source = reinterpret_cast<const QuadVertex*>(command->getQuads() + firstQuad);
    // Moved to world space on the way, so that one draw call can hold nodes of any transform and each
    // staged vertex is written once.
    MathUtil::transformVertices(command->getModelView().m, source, destination, quadCount * 4);
    _numberQuads += static_cast<int>(quadCount);
}

// Returns false with neither counter moved; any indices already copied for the rejected command
// are overwritten by the next one.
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
        // Rebases each index onto where this command's vertices land in the shared array: with 100
        // vertices already filled, index 3 becomes 103.
        indexDestination[i] = static_cast<GLushort>(indices[i] + _filledVertices);
    }
    MathUtil::transformVertices(command->getModelView().m, command->getVertices(),
        &_triangleVertices[static_cast<size_t>(_filledVertices)], vertexCount);
    _filledVertices += static_cast<int>(vertexCount);
    _filledIndices += static_cast<int>(indexCount);
    return true;
}

// The second counter grows by each draw's index count, not by distinct vertices.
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

// On the vertex-array path the attribute layout was recorded at setup, so only data is uploaded,
// and unbinding GL_ARRAY_BUFFER afterward does not detach it. Otherwise the pointers are set
// again, as they capture the buffer bound at that moment. The element buffer is bound last so a
// bound vertex array records it.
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

// On the vertex-array path unbinding the array is enough, as the element binding belongs to it.
void Renderer::unbindStagedBuffers() const
{
    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

// Runs are contiguous index ranges because items are walked in staging order. Example: materials
// 5, 5, 8 with 6, 12 and 6 indices draw (0, 18), then apply material 8 and draw (18, 6).
template <typename Items, typename Describe>
void Renderer::drawInMaterialRuns(const Items& items, GLuint vertexArray, Describe describe)
{
    int64_t start = 0;
    int64_t count = 0;
    // Draws the pending run, if any, with the material applied before it, then moves start past
    // it.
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

// Only vertices are uploaded: the quad indices never change and sit in the element buffer from
// setup, six per quad.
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
    // Clears all staged triangle state even when only part of it is empty, so nothing half-staged
    // reaches the next flush.
    if (_filledVertices <= 0 || _filledIndices <= 0 || _batchedTrianglesCommands.empty()) {
        _batchedTrianglesCommands.clear();
        _filledVertices = 0;
        _filledIndices = 0;
        return;
    }

    const auto vertexBytes = static_cast<GLsizeiptr>(_filledVertices) * static_cast<GLsizeiptr>(sizeof(QuadVertex));
    const auto indexBytes = static_cast<GLsizeiptr>(_filledIndices) * static_cast<GLsizeiptr>(sizeof(GLushort));
    bindStagedVertices(_trianglesVAO, _triangleBuffers, _triangleVertices.get(), vertexBytes);
    // Triangle indices change between flushes, so unlike the quad indices they are uploaded every
    // time.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, _triangleIndices.get(), GL_STATIC_DRAW);
    drawInMaterialRuns(_batchedTrianglesCommands, _trianglesVAO, [](const TrianglesCommand* command) {
        return std::make_tuple(command, command->getMaterialID(), command->getIndexCount());
    });
    unbindStagedBuffers();
    _batchedTrianglesCommands.clear();
    _filledVertices = 0;
    _filledIndices = 0;
}

// Lets the last batched mesh command finish its batch once, then forgets it so a second call does
// nothing.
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
    // Reset after each group so the first item of the next group always applies its material and
    // rebinds, even if its id matches the last one, since quads and triangles use different
    // buffers.
    _lastMaterialID = 0;
    drawBatchedTriangles();
    _lastMaterialID = 0;
    endMeshBatch();
}

} // namespace kite
