#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/render/QuadCommand.h"
#include "kite/scene/ParticleSystem.h"

#include <GLES2/gl2.h>
#include <cstdint>
#include <string>

namespace kite {

// The particle emitter that draws: one textured quad per live particle, written in place into an array
// and drawn with one quad command a frame, which the renderer merges with neighbouring quads of the
// same material. Attached to a ParticleBatchNode it writes its quads into the batch's atlas instead.
class ParticleSystemQuad : public ParticleSystem {
public:
    // An autoreleased emitter loaded from a particle property list, or null when it cannot be.
    static ParticleSystemQuad* create(const std::string& plistFile);

    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override;

    std::string getDescription() const override;

    using Node::draw;
    // Submits the quads the last update wrote; nothing without a texture or without live particles.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateQuadWithParticle(Particle* particle, const Vec2& newPosition) override;
    // Refreshes the quad buffer.
    void postStep() override;
    void setBatchNode(ParticleBatchNode* batchNode) override;
    // Grows the pool (losing the live particles) or shrinks what is used of it, then restarts.
    void setTotalParticles(int32_t totalParticles) override;
    // The whole texture.
    void setTexture(Texture2D* texture) override;
    bool initWithTotalParticles(int32_t numberOfParticles) override;

    // The texture and the rectangle of it, in points, that every particle shows.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);

    const TexturedQuad* getQuads() const { return _quads; }
    const GLushort* getIndices() const { return _indices; }

protected:
    bool allocMemory();
    void initIndices();
    void initTexCoordsWithRect(const Rect& pointRect);
    void updateTexCoords();
    void setupVBOandVAO();
    void setupVBO();

private:
    // The buffers in the form the context offers.
    void setupBuffers();
    void deleteBuffers();
    void freeArrays();
    // The quads the system writes: its own, or its slots of the batch's atlas (count set to how many
    // of them the atlas really has).
    TexturedQuad* writableQuads(int64_t* count);

    TexturedQuad* _quads = nullptr;
    GLushort* _indices = nullptr;
    GLuint _VAOname = 0;
    GLuint _buffersVBO[2] = { 0, 0 };  // quads, indices
    QuadCommand _quadCommand;
};

}  // namespace kite
