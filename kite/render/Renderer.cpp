#include "kite/render/Renderer.h"

#include "kite/core/Configuration.h"
#include "kite/core/Log.h"
#include "kite/render/BatchCommand.h"
#include "kite/render/CustomCommand.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/GroupCommand.h"
#include "kite/render/MeshCommand.h"
#include "kite/render/PrimitiveCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/RendererGLExtensions.h"
#include "kite/render/TrianglesCommand.h"

#include <algorithm>

namespace kite {
namespace {

Renderer*& frameRendererSlot()
{
    static Renderer* renderer = nullptr;
    return renderer;
}

// Custom, batch and primitive commands issue their own GL calls.
void executeSelfDrawingCommand(RenderCommand* command)
{
    switch (command->getType()) {
    case RenderCommand::Type::CUSTOM_COMMAND:
        static_cast<CustomCommand*>(command)->execute();
        break;
    case RenderCommand::Type::BATCH_COMMAND:
        static_cast<BatchCommand*>(command)->execute();
        break;
    case RenderCommand::Type::PRIMITIVE_COMMAND:
        static_cast<PrimitiveCommand*>(command)->execute();
        break;
    default:
        break;
    }
}

} // namespace

Renderer* frameRenderer()
{
    return frameRendererSlot();
}

void setFrameRenderer(Renderer* renderer)
{
    frameRendererSlot() = renderer;
}

Renderer::Renderer()
    : _groupStack { 0 }
    , _renderGroups(1)
    , _visiting(1, false)
    , _groupCommandManager(new GroupCommandManager(this))
{
    _batchedTrianglesCommands.reserve(64);
}

Renderer::~Renderer()
{
    if (frameRenderer() == this)
        setFrameRenderer(nullptr);
    _renderGroups.clear();
    // Group commands outlive the renderer in their nodes: they keep the manager, which must stop
    // asking this renderer for queues.
    _groupCommandManager->detachRenderer();
    _groupCommandManager->release();
    if (!_glViewAssigned)
        return;
    glDeleteBuffers(2, _triangleBuffers);
    glDeleteBuffers(2, _quadBuffers);
    if (_glPaths.vertexArrayObjects) {
        GL::bindVAO(0);
        glext::deleteVertexArray(_trianglesVAO);
        glext::deleteVertexArray(_quadVAO);
    }
}

RendererGLPaths RendererGLPaths::fromConfiguration()
{
    const Configuration* configuration = Configuration::getInstance();
    RendererGLPaths paths;
    paths.vertexArrayObjects = configuration->supportsShareableVAO();
    paths.mapBuffer = configuration->checkForGLExtension("GL_OES_mapbuffer");
    return paths;
}

void Renderer::initGLView()
{
    initGLView(RendererGLPaths::fromConfiguration());
}

void Renderer::initGLView(const RendererGLPaths& paths)
{
    if (_glViewAssigned)
        return;
    _glPaths = paths;
    // The state cache binds vertex arrays only when the configuration reports them, and the entry
    // points must exist: otherwise the plain path is the only one that draws.
    _glPaths.vertexArrayObjects = paths.vertexArrayObjects && glext::vertexArrayObjectsUsable();
    _glPaths.mapBuffer = paths.mapBuffer && glext::hasMapBuffer();
    setupIndices();
    setupBuffer();
    // The GL keeps the quads' indices; they never change.
    _quadIndices.reset();
    _glViewAssigned = true;
}

void Renderer::addCommand(RenderCommand* command)
{
    addCommand(command, _groupStack.back());
}

void Renderer::addCommand(RenderCommand* command, int renderQueueID)
{
    if (!command)
        return;
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size())) {
        log("Renderer: no render queue %d; command dropped", renderQueueID);
        return;
    }
    if (command->isDepthTested())
        _depthTestedCommands.push_back(command);
    else
        _renderGroups[renderQueueID].push_back(command);
}

void Renderer::pushGroup(int renderQueueID)
{
    _groupStack.push_back(renderQueueID);
}

void Renderer::popGroup()
{
    if (_groupStack.size() > 1)
        _groupStack.pop_back();
}

int Renderer::createRenderQueue()
{
    _renderGroups.emplace_back();
    _visiting.push_back(false);
    return static_cast<int>(_renderGroups.size()) - 1;
}

void Renderer::render()
{
    _isRendering = true;
    if (_glViewAssigned) {
        for (RenderQueue& queue : _renderGroups)
            queue.sort();
        visitRenderQueue(0);
        flush();
        if (!_depthTestedCommands.empty()) {
            // Farthest first; equal depths keep the order they were added in.
            std::stable_sort(_depthTestedCommands.begin(), _depthTestedCommands.end(),
                [](const RenderCommand* a, const RenderCommand* b) {
                    return a->getGlobalOrder() > b->getGlobalOrder();
                });
            glEnable(GL_DEPTH_TEST);
            visitDepthTestedQueue();
            glDisable(GL_DEPTH_TEST);
        }
    }
    clean();
    _isRendering = false;
}

void Renderer::clean()
{
    for (RenderQueue& queue : _renderGroups)
        queue.clear();
    _batchedTrianglesCommands.clear();
    _batchedQuads.clear();
    _filledVertices = 0;
    _filledIndices = 0;
    _numberQuads = 0;
    _lastMaterialID = 0;
    _lastBatchedMeshCommand = nullptr;
    _depthTestedCommands.clear();
    _visitCulling.read = false;
}

void Renderer::clearDrawStats()
{
    _drawnBatches = 0;
    _drawnVertices = 0;
}

void Renderer::visitRenderQueue(int renderQueueID)
{
    // A group command that leads back into a queue being visited would recurse without end.
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size()) || _visiting[renderQueueID])
        return;
    _visiting[renderQueueID] = true;
    // Taken once: commands added while drawing wait for the next frame. The queue is looked up afresh
    // for each command because a command may create queues, which moves them.
    size_t counts[RenderQueue::LIST_COUNT];
    for (int which = 0; which < RenderQueue::LIST_COUNT; ++which)
        counts[which] = _renderGroups[renderQueueID].list(which).size();
    for (int which = 0; which < RenderQueue::LIST_COUNT; ++which) {
        for (size_t i = 0; i < counts[which]; ++i) {
            // A command that empties the queue while it draws ends the walk.
            const std::vector<RenderCommand*>& commands = _renderGroups[renderQueueID].list(which);
            if (i >= commands.size())
                break;
            prefetchAhead(commands, i);
            visitCommand(commands[i]);
        }
    }
    _visiting[renderQueueID] = false;
}

void Renderer::prefetchAhead(const std::vector<RenderCommand*>& commands, size_t index)
{
    // The commands sit in the nodes that made them, spread over memory and long out of the cache by
    // now: asking for them a few commands ahead lets the fetches overlap the staging of the ones before.
    constexpr size_t commandsAhead = 8;
    constexpr size_t quadsAhead = 4;
    if (index + commandsAhead < commands.size())
        __builtin_prefetch(commands[index + commandsAhead]);
    if (index + quadsAhead < commands.size()) {
        const RenderCommand* command = commands[index + quadsAhead];
        if (command && command->getType() == RenderCommand::Type::QUAD_COMMAND) {
            const auto* quadCommand = static_cast<const QuadCommand*>(command);
            // A quad's 96 bytes start anywhere in a 64-byte line: its first, middle and last bytes
            // name every line it spans.
            const auto* quad = reinterpret_cast<const char*>(quadCommand->getQuads());
            __builtin_prefetch(quad);
            __builtin_prefetch(quad + sizeof(TexturedQuad) / 2);
            __builtin_prefetch(quad + sizeof(TexturedQuad) - 1);
            __builtin_prefetch(&quadCommand->getModelView());
        }
    }
}

void Renderer::visitCommand(RenderCommand* command)
{
    if (!command)
        return;
    switch (command->getType()) {
    case RenderCommand::Type::QUAD_COMMAND:
        visitQuadCommand(static_cast<QuadCommand*>(command));
        break;
    case RenderCommand::Type::CUSTOM_COMMAND:
    case RenderCommand::Type::BATCH_COMMAND:
    case RenderCommand::Type::PRIMITIVE_COMMAND:
        flush();
        executeSelfDrawingCommand(command);
        break;
    case RenderCommand::Type::GROUP_COMMAND:
        flush();
        visitRenderQueue(static_cast<GroupCommand*>(command)->getRenderQueueID());
        break;
    case RenderCommand::Type::MESH_COMMAND:
        visitMeshCommand(static_cast<MeshCommand*>(command));
        break;
    case RenderCommand::Type::TRIANGLES_COMMAND:
        visitTrianglesCommand(static_cast<TrianglesCommand*>(command));
        break;
    default:
        break;
    }
}

void Renderer::visitQuadCommand(const QuadCommand* command)
{
    endMeshBatch();
    if (_filledIndices > 0) {
        drawBatchedTriangles();
        _lastMaterialID = 0;
    }
    if (!command->getQuads())
        return;
    if (!_quadVertices)
        _quadVertices.reset(new QuadVertex[MAX_VERTICES]);
    // A command with more quads than the buffer holds is staged and drawn in parts.
    int64_t first = 0;
    int64_t remaining = command->getQuadCount();
    while (remaining > 0) {
        const int64_t part = std::min<int64_t>(remaining, MAX_QUADS);
        if (_numberQuads + part > MAX_QUADS)
            drawBatchedQuads();
        stageQuadRun(command, part);
        fillQuads(command, first, part);
        first += part;
        remaining -= part;
    }
}

void Renderer::visitTrianglesCommand(const TrianglesCommand* command)
{
    endMeshBatch();
    if (_numberQuads > 0) {
        drawBatchedQuads();
        _lastMaterialID = 0;
    }
    const int64_t vertexCount = command->getVertexCount();
    const int64_t indexCount = command->getIndexCount();
    if (!command->getVertices() || !command->getIndices() || vertexCount <= 0 || indexCount <= 0)
        return;
    if (vertexCount > MAX_VERTICES || indexCount > MAX_INDICES) {
        log("Renderer: triangles command of %lld vertices and %lld indices exceeds the buffers; not drawn",
            static_cast<long long>(vertexCount), static_cast<long long>(indexCount));
        return;
    }
    if (!_triangleVertices) {
        _triangleVertices.reset(new QuadVertex[MAX_VERTICES]);
        _triangleIndices.reset(new GLushort[MAX_INDICES]);
    }
    if (_filledVertices + vertexCount > MAX_VERTICES || _filledIndices + indexCount > MAX_INDICES)
        drawBatchedTriangles();
    if (fillVerticesAndIndices(command))
        _batchedTrianglesCommands.push_back(command);
}

void Renderer::visitMeshCommand(MeshCommand* command)
{
    drawBatchedQuads();
    _lastMaterialID = 0;
    drawBatchedTriangles();
    _lastMaterialID = 0;
    if (_lastBatchedMeshCommand && _lastBatchedMeshCommand->getMaterialID() == command->getMaterialID()) {
        command->batchDraw();
        return;
    }
    endMeshBatch();
    command->preBatchDraw();
    command->batchDraw();
    _lastBatchedMeshCommand = command;
}

void Renderer::visitDepthTestedQueue()
{
    _batchedTrianglesCommands.clear();
    _filledVertices = 0;
    _filledIndices = 0;
    // Each command is drawn at once, in depth order, without merging.
    for (RenderCommand* command : _depthTestedCommands) {
        switch (command->getType()) {
        case RenderCommand::Type::QUAD_COMMAND:
            visitQuadCommand(static_cast<QuadCommand*>(command));
            drawBatchedQuads();
            break;
        case RenderCommand::Type::TRIANGLES_COMMAND:
            visitTrianglesCommand(static_cast<TrianglesCommand*>(command));
            drawBatchedTriangles();
            break;
        case RenderCommand::Type::CUSTOM_COMMAND:
        case RenderCommand::Type::BATCH_COMMAND:
        case RenderCommand::Type::PRIMITIVE_COMMAND:
            flush();
            executeSelfDrawingCommand(command);
            break;
        case RenderCommand::Type::GROUP_COMMAND:
            flush();
            visitRenderQueue(static_cast<GroupCommand*>(command)->getRenderQueueID());
            flush();
            break;
        case RenderCommand::Type::MESH_COMMAND:
            flush();
            static_cast<MeshCommand*>(command)->execute();
            break;
        default:
            break;
        }
    }
    flush();
}

} // namespace kite
