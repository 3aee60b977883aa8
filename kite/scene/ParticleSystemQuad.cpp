/*
 * Draws a particle emitter as one textured quad per particle. The quad and index arrays are sized
 * to the allocated pool and mirrored in GL buffers, with a vertex array object where the context
 * supports one and plain buffers otherwise. Each update, updateQuadWithParticle writes one
 * particle's corners and colour, postStep uploads the quad array, and draw submits one QuadCommand
 * over the first _particleIdx quads. While a batch node is attached, the quads are written into
 * the batch atlas slots from _atlasIndex, and the emitter's own arrays and buffers are freed.
 * initWithTotalParticles must run first, since every other path expects the arrays it allocates.
 */
#include "kite/scene/ParticleSystemQuad.h"

#include "kite/core/Configuration.h"
#include "kite/core/Log.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Renderer.h"
#include "kite/render/RendererGLExtensions.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/ParticleBatchNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kite {

namespace {

// π/180.
constexpr float kRadiansPerDegree = 0.017453292f;

// A colour channel times 255 as a byte; values the unclamped interpolation pushed out of range
// saturate.
uint8_t channelByte(float value)
{
    const float scaled = value * 255.0f;
    // The negated test also sends NaN to 0, along with zero and negatives. For example, 0.5 scales
    // to 127.5 and truncates to 127, while 1.2 saturates to 255.
    if (!(scaled > 0))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

bool vertexArrayObjectsSupported()
{
    // Vertex array objects are used only when the configuration allows shareable ones and the GL
    // extension is present.
    return Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayObjects();
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (!system)
        return nullptr;
    // The object is not autoreleased yet at this point, so a failed init deletes it directly.
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuad::~ParticleSystemQuad()
{
    freeArrays();
    deleteBuffers();
}

std::string ParticleSystemQuad::getDescription() const
{
    char text[96];
    // snprintf truncates the text to the 96-byte buffer and always ends it with a terminator.
    std::snprintf(text, sizeof(text), "<ParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag, _totalParticles);
    return text;
}

bool ParticleSystemQuad::initWithTotalParticles(int32_t numberOfParticles)
{
    // allocMemory sizes its arrays by _allocatedParticles, so the base init must run first.
    // Indices and buffers then need those arrays.
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles) || !allocMemory())
        return false;
    initIndices();
    setupBuffers();
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

// ---- Arrays and buffers ----

bool ParticleSystemQuad::allocMemory()
{
    // Frees any earlier arrays so that calling this again does not leak them.
    freeArrays();
    // As many quads as the pool holds records, so every live particle has one.
    const auto count = static_cast<size_t>(_allocatedParticles);
    _quads = static_cast<TexturedQuad*>(std::calloc(count, sizeof(TexturedQuad)));
    _indices = static_cast<GLushort*>(std::calloc(count * 6, sizeof(GLushort)));
    if (!_quads || !_indices) {
        log("ParticleSystemQuad: no memory for %d quads", _allocatedParticles);
        freeArrays();
        return false;
    }
    return true;
}

void ParticleSystemQuad::freeArrays()
{
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
}

void ParticleSystemQuad::initIndices()
{
    if (!_indices)
        return;
    // Two triangles a quad: top left, bottom left, top right; bottom right, top right, bottom left.
    for (int32_t i = 0; i < _allocatedParticles; ++i) {
        // Quad i uses vertices 4i to 4i+3. For i = 2, the six indices are 8, 9, 10, 11, 10, 9.
        const auto first = static_cast<GLushort>(i * 4);
        GLushort* six = _indices + i * 6;
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

void ParticleSystemQuad::setupBuffers()
{
    if (vertexArrayObjectsSupported())
        setupVBOandVAO();
    else
        setupVBO();
}

void ParticleSystemQuad::deleteBuffers()
{
    // Names are reset to 0 after deletion, so a second call does nothing. The VAO is unbound
    // before it is deleted.
    if (_buffersVBO[0] || _buffersVBO[1])
        glDeleteBuffers(2, _buffersVBO);
    _buffersVBO[0] = _buffersVBO[1] = 0;
    if (_VAOname) {
        GL::bindVAO(0);
        glext::deleteVertexArray(_VAOname);
        _VAOname = 0;
    }
}

void ParticleSystemQuad::setupVBOandVAO()
{
    // Clears any earlier buffers so that calling this again, as setTotalParticles does, does not
    // leak them.
    deleteBuffers();
    _VAOname = glext::genVertexArray();
    // The attribute pointers and the element buffer binding are recorded in the bound VAO.
    GL::bindVAO(_VAOname);
    glGenBuffers(2, _buffersVBO);

    const auto quadBytes = static_cast<GLsizeiptr>(sizeof(TexturedQuad) * _allocatedParticles);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, quadBytes, _quads, GL_DYNAMIC_DRAW);
    // Colour is four bytes per vertex, normalised to 0–1 for the shader.
    constexpr GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(GLProgram::POSITION);
    glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(GLProgram::COLOR);
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(GLProgram::TEX_COORD);
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(QuadVertex, texCoords)));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * _allocatedParticles), _indices,
        GL_STATIC_DRAW);

    // The VAO is unbound before the element buffer. Unbinding the element buffer while the VAO was
    // still bound would erase that binding from it.
    GL::bindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleSystemQuad::setupVBO()
{
    deleteBuffers();
    glGenBuffers(2, _buffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(TexturedQuad) * _allocatedParticles), _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * _allocatedParticles), _indices,
        GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ParticleSystemQuad::postStep()
{
    // Nothing to upload while batched, since the arrays are freed, or before any buffer exists.
    if (!_quads || !_buffersVBO[0])
        return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Uploads _totalParticles quads, covering every slot in use, not only the ones live this
    // frame.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(TexturedQuad) * _totalParticles), _quads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// ---- Texture ----

void ParticleSystemQuad::setTexture(Texture2D* texture)
{
    setTextureWithRect(texture, Rect(Vec2::ZERO, texture ? texture->getContentSize() : Size::ZERO));
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect)
{
    // The base texture is replaced only when either texture is null or the GL names differ.
    // Texture coordinates are recomputed in every case.
    if (!_texture || !texture || texture->getName() != _texture->getName())
        ParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::updateTexCoords()
{
    // Needed after the pool grows, because the grown quad array was zeroed.
    if (_texture)
        initTexCoordsWithRect(Rect(Vec2::ZERO, _texture->getContentSize()));
}

TexturedQuad* ParticleSystemQuad::writableQuads(int64_t* count)
{
    if (!_batchNode) {
        *count = _quads ? _allocatedParticles : 0;
        return _quads;
    }
    TextureAtlas* atlas = _batchNode->getTextureAtlas();
    // For example, an atlas capacity of 100, an _atlasIndex of 80 and 50 particles give a room of
    // 20, so the count is 20. Without an atlas the count is 0 and the result is null.
    const int64_t room = atlas ? atlas->getCapacity() - _atlasIndex : 0;
    *count = std::clamp<int64_t>(std::min<int64_t>(room, _totalParticles), 0, _totalParticles);
    return *count ? atlas->getQuads() + _atlasIndex : nullptr;
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect)
{
    const float scale = Director::getInstance()->getContentScaleFactor();
    // The rect is converted from points to pixels. For example, at a scale of 2, the point rect
    // (0,0,16,16) on a 64×64-pixel texture becomes (0,0,32,32), giving u and v from 0 to 0.5.
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
        pointRect.size.height * scale);
    const float wide = _texture ? static_cast<float>(_texture->getPixelsWide()) : pointRect.size.width;
    const float high = _texture ? static_cast<float>(_texture->getPixelsHigh()) : pointRect.size.height;
    // The image's top row is texture row 0: the rect's top edge has the smaller v.
    const float left = rect.origin.x / wide;
    const float topV = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    const float bottomV = topV + rect.size.height / high;

    int64_t count = 0;
    TexturedQuad* quads = writableQuads(&count);
    // Every writable quad gets the same coordinates, live or not.
    for (int64_t i = 0; i < count; ++i) {
        quads[i].bl.texCoords = { left, bottomV };
        quads[i].br.texCoords = { right, bottomV };
        quads[i].tl.texCoords = { left, topV };
        quads[i].tr.texCoords = { right, topV };
    }
}

// ---- Writing and drawing the quads ----

void ParticleSystemQuad::updateQuadWithParticle(Particle* particle, const Vec2& newPosition)
{
    TexturedQuad* quad = nullptr;
    if (_batchNode) {
        int64_t count = 0;
        TexturedQuad* quads = writableQuads(&count);
        // A batched particle writes its own atlas slot, which is checked against the atlas's real
        // room.
        if (particle->atlasIndex < count)
            quad = quads + particle->atlasIndex;
    } else if (_quads) {
        // An unbatched emitter writes the slot at _particleIdx.
        quad = _quads + _particleIdx;
    }
    if (!quad)
        return;

    const Color4F& c = particle->color;
    // With _opacityModifyRGB set, the colour is premultiplied by alpha: r = 1 with a = 0.5 gives
    // bytes 127 and 127.
    const Color4B color = _opacityModifyRGB
        ? Color4B(channelByte(c.r * c.a), channelByte(c.g * c.a), channelByte(c.b * c.a), channelByte(c.a))
        : Color4B(channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a));
    quad->bl.color = quad->br.color = quad->tl.color = quad->tr.color = color;

    const float half = particle->size * 0.5f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    const auto place = [](QuadVertex& corner, float cornerX, float cornerY) {
        corner.position.x = cornerX;
        corner.position.y = cornerY;
    };
    // An unrotated square has sides of length size around the position. A size of 10 at (100,50)
    // gives bl (95,45) and tr (105,55).
    if (particle->rotation == 0) {
        place(quad->bl, x - half, y - half);
        place(quad->br, x + half, y - half);
        place(quad->tl, x - half, y + half);
        place(quad->tr, x + half, y + half);
        return;
    }
    // Turned clockwise by the rotation about the particle's centre.
    const float cosine = std::cos(particle->rotation * kRadiansPerDegree);
    // The sine is of minus the angle. At 90°, the corner (h,h) moves to (x+h, y−h), the lower
    // right, which is a clockwise turn.
    const float sine = std::sin(particle->rotation * -kRadiansPerDegree);
    const auto turned = [&](QuadVertex& corner, float dx, float dy) {
        place(corner, x + dx * cosine - dy * sine, y + dx * sine + dy * cosine);
    };
    turned(quad->bl, -half, -half);
    turned(quad->br, half, -half);
    turned(quad->tl, -half, half);
    turned(quad->tr, half, half);
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    // A batched emitter has no _quads, so the batch draws its quads instead.
    if (_particleIdx <= 0 || !_texture || !_quads)
        return;
    _quadCommand.init(
        _globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, _quads, _particleIdx, transform);
    renderer->addCommand(&_quadCommand);
}

// ---- Pool size and batch ----

void ParticleSystemQuad::setTotalParticles(int32_t totalParticles)
{
    // A count of 0 leaves the pool, the rate and the running system untouched.
    const int32_t count = poolSizeFor(totalParticles);
    if (count == 0)
        return;
    if (count > _allocatedParticles) {
        const auto records = static_cast<size_t>(count);
        // Each new block is kept only when its realloc succeeds, and the next realloc is tried
        // only after a success. On failure the sizes stay unchanged, so every array still holds at
        // least _allocatedParticles records.
        auto* particles = static_cast<Particle*>(std::realloc(_particles, records * sizeof(Particle)));
        if (particles)
            _particles = particles;
        auto* quads
            = particles ? static_cast<TexturedQuad*>(std::realloc(_quads, records * sizeof(TexturedQuad))) : nullptr;
        if (quads)
            _quads = quads;
        auto* indices
            = quads ? static_cast<GLushort*>(std::realloc(_indices, records * 6 * sizeof(GLushort))) : nullptr;
        if (!indices) {
            log("ParticleSystemQuad: no memory for a pool of %d particles", count);
            return;
        }
        _indices = indices;
        // The live particles are lost with the old contents.
        std::memset(_particles, 0, records * sizeof(Particle));
        std::memset(_quads, 0, records * sizeof(TexturedQuad));
        std::memset(_indices, 0, records * 6 * sizeof(GLushort));
        _particleCount = 0;
        // The sizes must be set before the next four calls, all of which read _allocatedParticles.
        // updateTexCoords restores the coordinates that the memset cleared.
        _allocatedParticles = _totalParticles = count;
        numberParticlesForBatch();
        initIndices();
        setupBuffers();
        updateTexCoords();
    } else {
        // Shrinking keeps the arrays; only the number of slots in use drops.
        _totalParticles = count;
    }
    // resetSystem restarts emission with the new rate.
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    resetSystem();
}

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* batchNode)
{
    if (_batchNode == batchNode)
        return;
    ParticleBatchNode* oldBatch = _batchNode;
    if (batchNode && !oldBatch) {
        TextureAtlas* atlas = batchNode->getTextureAtlas();
        // Checked only when attaching an unbatched emitter. For example, a capacity of 100, an
        // _atlasIndex of 60 and 50 particles need 110 slots and are refused.
        if (!atlas || atlas->getCapacity() < int64_t(_atlasIndex) + _totalParticles) {
            log("ParticleSystemQuad: the batch has no room for %d quads from quad %d", _totalParticles, _atlasIndex);
            return;
        }
    }
    ParticleSystem::setBatchNode(batchNode);

    if (!batchNode) {
        // Drawing itself again, with fresh arrays and buffers.
        if (allocMemory()) {
            initIndices();
            setTexture(oldBatch->getTexture());
            setupBuffers();
        }
    } else if (!oldBatch) {
        // The batch's atlas takes over the quads.
        if (_quads)
            std::memcpy(batchNode->getTextureAtlas()->getQuads() + _atlasIndex, _quads,
                sizeof(TexturedQuad) * static_cast<size_t>(_totalParticles));
        // Once these are freed, writableQuads and postStep work through the atlas only.
        freeArrays();
        deleteBuffers();
    }
}

}  // namespace kite
