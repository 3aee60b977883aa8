/*
 * Keeps a CPU array of up to _capacity textured quads and an index array with two triangles per
 * quad. It mirrors them in a vertex buffer and an index buffer and draws a range of quads with one
 * glDrawElements. initWithTexture allocates the arrays and makes the GL buffers once, with a VAO
 * when the requested paths, the configuration and the extension all allow one. Quad edits only
 * mark _dirty, and the next draw uploads the used quads. _totalQuads counts the used prefix of the
 * array and is kept within _capacity.
 */
#include "kite/render/TextureAtlas.h"

#include "kite/core/Configuration.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/RendererGLExtensions.h"
#include "kite/render/Texture2D.h"

#include <cstddef>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kite {

namespace {

constexpr size_t kQuadBytes = sizeof(TexturedQuad);
// Six indices per quad.
constexpr size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);

// Grows or shrinks a calloc'd array, zeroing the bytes added. Null for zero bytes (the old array is
// freed) or when memory runs out (the old array is kept for the caller to free).
void* resizeZeroed(void* array, size_t oldBytes, size_t newBytes, bool& failed)
{
    failed = false;
    if (newBytes == 0) {
        std::free(array);
        return nullptr;
    }
    // realloc keeps the contents up to the smaller size, and only the added tail is zeroed;
    // growing from 2 to 5 quads zeroes the last three.
    void* resized = std::realloc(array, newBytes);
    // On failure the original array is left untouched.
    if (!resized) {
        failed = true;
        return nullptr;
    }
    if (newBytes > oldBytes)
        std::memset(static_cast<unsigned char*>(resized) + oldBytes, 0, newBytes - oldBytes);
    return resized;
}

} // namespace

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas()
{
    // The buffers and the VAO are deleted only if initWithTexture made them; the VAO is unbound
    // before its name is deleted.
    freeArrays();
    if (_buffersMade) {
        glDeleteBuffers(2, _buffersVBO);
        if (_glPaths.vertexArrayObjects) {
            GL::bindVAO(0);
            glext::deleteVertexArray(_VAOname);
        }
    }
    if (_texture)
        _texture->release();
}

std::string TextureAtlas::getDescription() const
{
    char text[64];
    std::snprintf(text, sizeof text, "<TextureAtlas | totalQuads = %d>", static_cast<int>(_totalQuads));
    return text;
}

TextureAtlas* TextureAtlas::create(Texture2D* texture, int64_t capacity)
{
    // If initialisation fails, the atlas is deleted here; on success it is autoreleased.
    auto* atlas = new (std::nothrow) TextureAtlas();
    if (atlas && atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    delete atlas;
    return nullptr;
}

// held is only passed to retainInto once creation has succeeded, so a failure leaves held as it
// was.
bool TextureAtlas::replaceHeld(TextureAtlas*& held, Texture2D* texture, int64_t capacity)
{
    TextureAtlas* atlas = create(texture, capacity);
    if (!atlas)
        return false;
    retainInto(held, atlas);
    return true;
}

bool TextureAtlas::initWithTexture(Texture2D* texture, int64_t capacity)
{
    return initWithTexture(texture, capacity, RendererGLPaths::fromConfiguration());
}

bool TextureAtlas::initWithTexture(Texture2D* texture, int64_t capacity, const RendererGLPaths& paths)
{
    // The buffers are made once; a second initialisation only replaces the contents.
    if (capacity < 0 || capacity > MAX_QUADS)
        return false;
    // Old arrays are freed and the quad count cleared before the new arrays are allocated.
    freeArrays();
    _totalQuads = 0;
    _capacity = capacity;
    setTexture(texture);

    // Capacity 0 leaves both arrays null; setupIndices then writes nothing and the buffers are
    // given zero size.
    if (capacity > 0) {
        _quads = static_cast<TexturedQuad*>(std::calloc(static_cast<size_t>(capacity), kQuadBytes));
        _indices = static_cast<GLushort*>(std::calloc(static_cast<size_t>(capacity), kIndexBytesPerQuad));
        // On allocation failure the texture and the capacity are also undone, so the atlas holds
        // nothing.
        if (!_quads || !_indices) {
            freeArrays();
            _capacity = 0;
            setTexture(nullptr);
            return false;
        }
    }
    setupIndices();

    // On a second initialisation the existing buffers are only given new sizes and contents;
    // _glPaths keeps the choice made the first time.
    if (_buffersMade) {
        mapBuffers();
    } else {
        _glPaths.vertexArrayObjects = paths.vertexArrayObjects && Configuration::getInstance()->supportsShareableVAO()
            && glext::hasVertexArrayObjects();
        _glPaths.mapBuffer = paths.mapBuffer && glext::hasMapBuffer();
        if (_glPaths.vertexArrayObjects) {
            // setupVBOandVAO generates the two buffers itself.
            setupVBOandVAO();
        } else {
            glGenBuffers(2, _buffersVBO);
            mapBuffers();
        }
        _buffersMade = true;
    }
    _dirty = true;
    return true;
}

void TextureAtlas::setTexture(Texture2D* texture)
{
    if (texture)
        texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
}

// Hands out a writable array, so the quads are marked dirty on the assumption that the caller
// edits them.
TexturedQuad* TextureAtlas::getQuads()
{
    _dirty = true;
    return _quads;
}

void TextureAtlas::updateQuad(const TexturedQuad& quad, int64_t index)
{
    // May write past _totalQuads and then grows the count to cover the index. For example, with 3
    // used quads, index 7 makes the count 8, and quads 3 to 6 keep whatever they held before.
    if (index < 0 || index >= _capacity)
        return;
    _quads[index] = quad;
    if (index + 1 > _totalQuads)
        _totalQuads = index + 1;
    _dirty = true;
}

void TextureAtlas::insertQuad(const TexturedQuad& quad, int64_t index)
{
    // Needs a spare slot and an index no greater than the count. For example, with 5 used quads,
    // inserting at 2 moves 3 quads up by one.
    if (index < 0 || index > _totalQuads || _totalQuads >= _capacity)
        return;
    const int64_t moved = _totalQuads - index;
    ++_totalQuads;
    if (moved > 0)
        std::memmove(&_quads[index + 1], &_quads[index], static_cast<size_t>(moved) * kQuadBytes);
    _quads[index] = quad;
    _dirty = true;
}

void TextureAtlas::removeQuadAtIndex(int64_t index)
{
    if (index < 0 || index >= _totalQuads)
        return;
    // For example, with 5 used quads, removing index 1 moves 3 quads down by one.
    const int64_t moved = _totalQuads - index - 1;
    if (moved > 0)
        std::memmove(&_quads[index], &_quads[index + 1], static_cast<size_t>(moved) * kQuadBytes);
    --_totalQuads;
    _dirty = true;
}

void TextureAtlas::removeAllQuads()
{
    // Only the count is reset; the quad memory and the dirty flag are left as they were.
    _totalQuads = 0;
}

// Clamps the new count to the range 0 to capacity. For example, with capacity 10 and 8 used quads,
// adding 5 gives 10 and adding -9 gives 0.
void TextureAtlas::increaseTotalQuadsWith(int64_t amount)
{
    // Compared before adding, so that no amount can overflow the sum.
    if (amount > _capacity - _totalQuads)
        _totalQuads = _capacity;
    else if (amount < -_totalQuads)
        _totalQuads = 0;
    else
        _totalQuads += amount;
}

bool TextureAtlas::resizeCapacity(int64_t newCapacity)
{
    if (newCapacity == _capacity)
        return true;
    if (newCapacity < 0 || newCapacity > MAX_QUADS)
        return false;
    const auto oldCount = static_cast<size_t>(_capacity);
    const auto newCount = static_cast<size_t>(newCapacity);
    // Shrinking cuts off the quads beyond the new capacity.
    if (_totalQuads > newCapacity)
        _totalQuads = newCapacity;
    _capacity = newCapacity;

    bool quadsFailed = false;
    // Each array is resized on its own, so one may already be resized when the other fails; both
    // are then freed and the atlas is emptied.
    void* quads = resizeZeroed(_quads, oldCount * kQuadBytes, newCount * kQuadBytes, quadsFailed);
    if (!quadsFailed)
        _quads = static_cast<TexturedQuad*>(quads);
    bool indicesFailed = false;
    void* indices = resizeZeroed(_indices, oldCount * kIndexBytesPerQuad, newCount * kIndexBytesPerQuad, indicesFailed);
    if (!indicesFailed)
        _indices = static_cast<GLushort*>(indices);

    if (quadsFailed || indicesFailed) {
        freeArrays();
        _totalQuads = 0;
        _capacity = 0;
        return false;
    }
    // Indices are rebuilt for the full new capacity, and both buffers are given the new size.
    setupIndices();
    mapBuffers();
    _dirty = true;
    return true;
}

void TextureAtlas::drawQuads()
{
    drawNumberOfQuads(_totalQuads, 0);
}

void TextureAtlas::drawNumberOfQuads(int64_t count, int64_t start)
{
    // The range is checked against the capacity, not against the used count, and is written so
    // that it cannot overflow. For example, with capacity 10, start 8 with count 3 is refused
    // because 3 > 2.
    if (count <= 0 || start < 0 || start > _capacity || count > _capacity - start)
        return;
    GL::bindTexture2D(_texture ? _texture->getName() : 0);

    const auto indexCount = static_cast<GLsizei>(count * 6);
    // A byte offset into the bound index buffer; for example, start 4 gives 4 * 12 = 48 bytes.
    const auto* firstIndex = reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(start) * kIndexBytesPerQuad);
    if (_glPaths.vertexArrayObjects) {
        // The VAO keeps the attribute pointers and the index buffer, so only the vertex upload
        // needs GL_ARRAY_BUFFER bound.
        if (_dirty) {
            glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
            uploadQuads();
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            _dirty = false;
        }
        GL::bindVAO(_VAOname);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, firstIndex);
    } else {
        // Without a VAO, the attributes and both buffers are set up again on every draw and then
        // unbound.
        GL::bindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
        if (_dirty) {
            uploadQuads();
            _dirty = false;
        }
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        setVertexAttribPointers();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, firstIndex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Counts one draw call and indexCount vertices.
    addDrawnStatistics(1, static_cast<unsigned int>(indexCount));
}

void TextureAtlas::setupIndices()
{
    // Quad n uses vertices 4n to 4n+3 as the triangles (4n, 4n+1, 4n+2) and (4n+3, 4n+2, 4n+1);
    // for example, quad 2 gives 8, 9, 10, 11, 10, 9.
    for (int64_t quad = 0; quad < _capacity; ++quad) {
        const auto vertex = static_cast<GLushort>(quad * 4);
        GLushort* indices = &_indices[quad * 6];
        indices[0] = vertex;
        indices[1] = static_cast<GLushort>(vertex + 1);
        indices[2] = static_cast<GLushort>(vertex + 2);
        indices[3] = static_cast<GLushort>(vertex + 3);
        indices[4] = static_cast<GLushort>(vertex + 2);
        indices[5] = static_cast<GLushort>(vertex + 1);
    }
}

void TextureAtlas::setVertexAttribPointers()
{
    constexpr GLsizei stride = sizeof(QuadVertex);
    // Attributes are interleaved in QuadVertex; colour is four normalised bytes.
    glVertexAttribPointer(GLProgram::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, texCoords)));
}

// The VAO is bound while the buffers and attributes are set, so that it records them. It is
// unbound before the buffers are unbound; otherwise binding element buffer 0 would remove the
// index buffer from the VAO.
void TextureAtlas::setupVBOandVAO()
{
    _VAOname = glext::genVertexArray();
    GL::bindVAO(_VAOname);
    glGenBuffers(2, _buffersVBO);

    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * kQuadBytes), _quads, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(GLProgram::POSITION);
    glEnableVertexAttribArray(GLProgram::COLOR);
    glEnableVertexAttribArray(GLProgram::TEX_COORD);
    setVertexAttribPointers();

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * kIndexBytesPerQuad), _indices, GL_STATIC_DRAW);

    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TextureAtlas::mapBuffers()
{
    // Unbinds the VAO first so that binding and then clearing the element buffer below does not
    // change the VAO's index buffer.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Both buffers are given the full capacity, filled from the current arrays.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * kQuadBytes), _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * kIndexBytesPerQuad), _indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TextureAtlas::uploadQuads()
{
    // Only the used prefix is uploaded; for example, 3 quads give 3 * sizeof(TexturedQuad) bytes.
    const auto usedBytes = static_cast<GLsizeiptr>(_totalQuads * kQuadBytes);
    if (_glPaths.vertexArrayObjects && _glPaths.mapBuffer) {
        // Orphans the old storage, so the GPU may still read the last draw's quads while these are
        // written. The same choice as the renderer's staged vertices, by the same measurement.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * kQuadBytes), nullptr, GL_DYNAMIC_DRAW);
        if (void* mapped = glext::mapBufferForWriting(GL_ARRAY_BUFFER)) {
            if (usedBytes > 0)
                std::memcpy(mapped, _quads, static_cast<size_t>(usedBytes));
            if (glext::unmapBuffer(GL_ARRAY_BUFFER))
                return;
        }
        // Mapping failed or the contents were lost: write them the plain way.
    }
    // Writes at offset 0 into a buffer already sized for the full capacity.
    if (usedBytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, usedBytes, _quads);
}

void TextureAtlas::freeArrays()
{
    std::free(_quads);
    std::free(_indices);
    // Nulling the pointers makes later calls to freeArrays and the destructor free null.
    _quads = nullptr;
    _indices = nullptr;
}

} // namespace kite
