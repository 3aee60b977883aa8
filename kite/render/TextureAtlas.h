#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Types.h"
#include "kite/render/Renderer.h"

#include <GLES2/gl2.h>
#include <cstdint>
#include <string>

namespace kite {

class Texture2D;

// One texture and a growable array of textured quads kept in a GL vertex buffer, drawn with one
// indexed draw call. Sprite batches, atlas nodes, labels and particle systems fill it; quads at and
// beyond the total count are not drawn. Main thread only, with the GL context current.
class TextureAtlas : public Ref {
public:
    // Indices are 16-bit: four vertices a quad address at most this many quads.
    static constexpr int64_t MAX_QUADS = 65536 / 4;

    // An autoreleased atlas over the texture, or null when initWithTexture fails.
    static TextureAtlas* create(Texture2D* texture, int64_t capacity);
    // A new atlas over the texture takes the place of the one held (released) and is retained there.
    // False, with the held atlas kept, when the new one cannot be made.
    static bool replaceHeld(TextureAtlas*& held, Texture2D* texture, int64_t capacity);

    TextureAtlas();
    ~TextureAtlas() override;

    virtual std::string getDescription() const;

    // Takes the buffer paths the context offers, or only those of paths that it offers as well.
    // False, with nothing retained, for a capacity outside 0..MAX_QUADS or when memory runs out.
    bool initWithTexture(Texture2D* texture, int64_t capacity);
    bool initWithTexture(Texture2D* texture, int64_t capacity, const RendererGLPaths& paths);

    int64_t getTotalQuads() const { return _totalQuads; }
    int64_t getCapacity() const { return _capacity; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    // For writing quads directly; marks the vertex buffer for refilling.
    TexturedQuad* getQuads();
    // The fixed index pattern, 6 per quad of capacity.
    const GLushort* getIndices() const { return _indices; }
    bool isDirty() const { return _dirty; }

    // Indexes outside the slots the operation can use (below capacity for update, up to the total for
    // insert, below the total for remove) are ignored rather than written past the arrays.
    void updateQuad(const TexturedQuad& quad, int64_t index);
    void insertQuad(const TexturedQuad& quad, int64_t index);
    void removeQuadAtIndex(int64_t index);
    // Keeps the quad data; only the count drops.
    void removeAllQuads();
    // Counts quads the caller wrote through getQuads; never beyond capacity.
    void increaseTotalQuadsWith(int64_t amount);

    // Reallocates the quads and indices, cutting the total when it shrinks. False and unchanged for a
    // capacity outside 0..MAX_QUADS; false and emptied (capacity 0) when memory runs out.
    bool resizeCapacity(int64_t newCapacity);

    void drawQuads();
    // Draws count quads from quad start; the caller has made the program current and set its uniforms
    // and the blend function. A run that leaves the capacity draws nothing.
    void drawNumberOfQuads(int64_t count, int64_t start);

private:
    void setupIndices();
    void setupVBOandVAO();
    // Re-specifies both buffers with the whole capacity.
    void mapBuffers();
    // Fills the bound vertex buffer with the quads in use.
    void uploadQuads();
    static void setVertexAttribPointers();
    void freeArrays();

    GLushort* _indices = nullptr;
    GLuint _VAOname = 0;
    GLuint _buffersVBO[2] = { 0, 0 }; // vertices, indices
    bool _dirty = false;
    int64_t _totalQuads = 0;
    int64_t _capacity = 0;
    Texture2D* _texture = nullptr;
    TexturedQuad* _quads = nullptr;
    RendererGLPaths _glPaths;
    bool _buffersMade = false;
};

} // namespace kite
