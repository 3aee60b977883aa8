#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/RenderQueue.h"

#include <GLES2/gl2.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kite {

class RenderCommand;
class QuadCommand;
class TrianglesCommand;
class MeshCommand;
class GroupCommandManager;

// What the renderer reads from the frame driver (the director), which sits above the render folder:
// the director fills it when it creates its renderer. An empty member answers as a driver that cannot
// tell, and then nothing is culled.
struct RendererFrameSource {
    // The window size in points.
    std::function<Size()> winSize;
    // True while a camera other than the running scene's default one is visited: only the default
    // camera culls.
    std::function<bool()> visitsOtherCamera;
};

// Which GL extensions the renderer's buffers use.
struct RendererGLPaths {
    // Vertex-array objects (GL_OES_vertex_array_object) hold the attribute set-up of each buffer pair.
    bool vertexArrayObjects = false;
    // Staged vertices are written through a mapped buffer (GL_OES_mapbuffer) instead of re-uploaded.
    bool mapBuffer = false;

    // What the current context offers, as Configuration reports it.
    static RendererGLPaths fromConfiguration();
};

// Collects the render commands nodes add while the scene is visited, orders them by global Z, merges
// consecutive quads (and triangles) of one material into single draw calls and issues the GL calls.
// The staging arrays belong to the renderer, so a frame allocates nothing. Main thread only, with the
// GL context current.
class Renderer {
public:
    static constexpr int MAX_VERTICES = 65536;
    static constexpr int MAX_INDICES = 98304;
    static constexpr int MAX_QUADS = MAX_VERTICES / 4;

    Renderer();
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the GL buffers (with the paths the context offers, or the given ones) and lets render draw.
    // Called once, by the director when it gets its GL view.
    void initGLView();
    void initGLView(const RendererGLPaths& paths);

    // Into the queue on top of the group stack, or the given one; a depth-tested command goes to the
    // depth-tested list instead. A queue id that does not exist drops the command (logged).
    void addCommand(RenderCommand* command);
    void addCommand(RenderCommand* command, int renderQueueID);

    void pushGroup(int renderQueueID);
    // The main queue (0) at the bottom of the stack is never popped.
    void popGroup();

    // Appends an empty queue; its id.
    int createRenderQueue();

    // Sorts and draws every queue, then the depth-tested list, and empties them all. Before initGLView
    // it only empties them.
    void render();
    // Empties every queue and the staging state without drawing.
    void clean();

    // Counters of the current frame: draw calls and indices submitted.
    void clearDrawStats();
    int64_t getDrawnBatches() const { return _drawnBatches; }
    int64_t getDrawnVertices() const { return _drawnVertices; }
    // For commands that draw by themselves.
    void addDrawnBatches(int64_t batches) { _drawnBatches += batches; }
    void addDrawnVertices(int64_t vertices) { _drawnVertices += vertices; }

    GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }

    // False when the content box (0, 0, size) under the node-to-world transform lies entirely outside
    // the window; always true while a non-default camera is visited or the window size is unknown.
    bool checkVisibility(const Mat4& transform, const Size& size) const;
    // Reads the frame source once for the visit that follows, until render or clean: neither the
    // window nor the visiting camera changes while a scene is visited, so checkVisibility need not ask
    // for each node. Without it, checkVisibility asks the frame source each time.
    void beginVisit();

    void setFrameSource(RendererFrameSource source) { _frameSource = std::move(source); }

    bool isRendering() const { return _isRendering; }
    bool isGLViewAssigned() const { return _glViewAssigned; }
    const RendererGLPaths& getGLPaths() const { return _glPaths; }

private:
    // A run of staged quads of one material, drawn with the material of its first command; commands
    // of a material that is never batched stand alone. The material id is read once, when the command
    // is staged.
    struct StagedQuads {
        const QuadCommand* command;
        uint32_t materialID;
        int64_t quadCount;
    };

    // The window to cull against, from the frame source; false when nothing is culled.
    bool cullingWindow(Size& winSize) const;
    void setupIndices();
    void setupBuffer();
    void setupVBOAndVAO();
    void mapBuffers();
    // Sets the three attribute pointers of the bound vertex buffer.
    static void setVertexAttribPointers();
    // Writes the first byteCount bytes of data into the bound vertex buffer.
    void uploadVertices(const void* data, GLsizeiptr byteCount);

    void visitRenderQueue(int renderQueueID);
    void visitCommand(RenderCommand* command);
    void visitQuadCommand(const QuadCommand* command);
    // Asks the cache for the commands a few places after index, and for the quads of a nearer one.
    static void prefetchAhead(const std::vector<RenderCommand*>& commands, size_t index);
    void visitTrianglesCommand(const TrianglesCommand* command);
    void visitMeshCommand(MeshCommand* command);
    void visitDepthTestedQueue();

    // Adds quadCount quads of command to the staged runs (the quads themselves go in through fillQuads).
    void stageQuadRun(const QuadCommand* command, int64_t quadCount);
    void fillQuads(const QuadCommand* command, int64_t firstQuad, int64_t quadCount);
    // False, with nothing staged, when an index points past the command's vertices.
    bool fillVerticesAndIndices(const TrianglesCommand* command);
    void drawBatchedQuads();
    // Binds one buffer pair (vertex and index) for drawing, with the first byteCount bytes of vertices
    // uploaded; unbindStagedBuffers undoes it.
    void bindStagedVertices(
        GLuint vertexArray, const GLuint buffers[2], const QuadVertex* vertices, GLsizeiptr byteCount);
    void unbindStagedBuffers() const;
    // Draws the bound indices in one call per run of consecutive items of one material; a command that
    // is never batched draws alone. describe(item) gives the item's command, material id and index count.
    template <typename Items, typename Describe>
    void drawInMaterialRuns(const Items& items, GLuint vertexArray, Describe describe);
    // Binds the vertex array again after a material was applied (vertex-array path only).
    void keepVertexArrayBound(GLuint vertexArray) const;
    void drawBatchedTriangles();
    void endMeshBatch();
    void flush();
    void countDraw(int64_t indexCount);

    std::vector<int> _groupStack;
    std::vector<RenderQueue> _renderGroups;
    // Queues being visited: a group command that leads back into one of them is skipped.
    std::vector<bool> _visiting;
    std::vector<RenderCommand*> _depthTestedCommands;

    uint32_t _lastMaterialID = 0;
    MeshCommand* _lastBatchedMeshCommand = nullptr;
    std::vector<const TrianglesCommand*> _batchedTrianglesCommands;
    std::vector<StagedQuads> _batchedQuads;

    // The staging arrays are made by the first command that needs them: a scene drawn by batch nodes
    // alone never stages a quad, and most never stage triangles.
    std::unique_ptr<QuadVertex[]> _triangleVertices;
    std::unique_ptr<GLushort[]> _triangleIndices;
    GLuint _trianglesVAO = 0;
    GLuint _triangleBuffers[2] = { 0, 0 }; // vertex, index
    int _filledVertices = 0;
    int _filledIndices = 0;

    std::unique_ptr<QuadVertex[]> _quadVertices;
    std::unique_ptr<GLushort[]> _quadIndices;
    GLuint _quadVAO = 0;
    GLuint _quadBuffers[2] = { 0, 0 }; // vertex, index
    int _numberQuads = 0;

    bool _glViewAssigned = false;
    RendererGLPaths _glPaths;
    int64_t _drawnBatches = 0;
    int64_t _drawnVertices = 0;
    bool _isRendering = false;
    GroupCommandManager* _groupCommandManager = nullptr;
    RendererFrameSource _frameSource;
    // What beginVisit read from the frame source.
    struct VisitCulling {
        bool read = false;
        bool culls = false;
        Size winSize;
    } _visitCulling;
};

// The frame driver's renderer, from which group commands take their render queues. The director sets
// it when it creates its renderer; a renderer that is destroyed while set clears it.
Renderer* frameRenderer();
void setFrameRenderer(Renderer* renderer);

} // namespace kite
