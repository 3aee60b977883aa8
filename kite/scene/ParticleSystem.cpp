/*
 * Manages an emitter's pool of particles, its time in the running scene, and its texture and
 * blending. The pool is a calloc'd array sized through poolSizeFor. _allocatedParticles is its
 * real size, and _totalParticles is the usable part, never larger. Entering the scene schedules
 * update at priority 1, and leaving unschedules it. Texture and blend setters both end in
 * updateBlendFunc, which can turn premultiplied blending into non-premultiplied to suit the
 * texture.
 */
#include "kite/scene/ParticleSystem.h"

#include "kite/core/Log.h"
#include "kite/core/ScriptEngine.h"
#include "kite/render/Texture2D.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstdlib>

namespace kite {

namespace {

const BlendFunc kAdditive { GL_SRC_ALPHA, GL_ONE };

}  // namespace

ParticleSystem::~ParticleSystem()
{
    std::free(_particles);
    if (_texture)
        _texture->release();
}

int32_t ParticleSystem::poolSizeFor(int32_t requested)
{
    // For example, 0 or -5 are refused with 0, 20000 is cut to 16384, and 150 stays 150.
    if (requested <= 0) {
        log("ParticleSystem: a pool of %d particles is refused", requested);
        return 0;
    }
    if (requested > MAX_PARTICLES) {
        log("ParticleSystem: a pool of %d particles is cut to %d", requested, MAX_PARTICLES);
        return MAX_PARTICLES;
    }
    return requested;
}

bool ParticleSystem::init()
{
    return initWithTotalParticles(150);
}

bool ParticleSystem::initWithTotalParticles(int32_t numberOfParticles)
{
    const int32_t count = poolSizeFor(numberOfParticles);
    if (count == 0)
        return false;
    // Any earlier pool is freed, and calloc gives zero-filled records.
    std::free(_particles);
    _particles = static_cast<Particle*>(std::calloc(static_cast<size_t>(count), sizeof(Particle)));
    if (!_particles) {
        // With both counts at zero, isFull holds and addParticle emits nothing.
        _totalParticles = _allocatedParticles = 0;
        return false;
    }
    _totalParticles = _allocatedParticles = count;
    // Numbering happens only when a batch is already set.
    numberParticlesForBatch();
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    _transformSystemDirty = false;
    return true;
}

void ParticleSystem::setTotalParticles(int32_t totalParticles)
{
    const int32_t count = poolSizeFor(totalParticles);
    // The usable count can shrink but never outgrows the pool: with 150 allocated, a request for
    // 300 gives 150. A refused count leaves it unchanged.
    if (count > 0)
        _totalParticles = std::min(count, _allocatedParticles);
}

// ---- Emission control ----

bool ParticleSystem::addParticle()
{
    if (isFull())
        return false;
    // The live particles are the first _particleCount records, so a new one takes the next slot.
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0;
    // A zero time to live ends each particle at the next update. The loop leaves _particleIdx
    // equal to _particleCount.
    for (_particleIdx = 0; _particleIdx < _particleCount; ++_particleIdx)
        _particles[_particleIdx].timeToLive = 0;
}

void ParticleSystem::stopSystem()
{
    _isActive = false;
    // Setting elapsed to the duration marks the emission time as used up.
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::onEnter()
{
    // When the JavaScript engine handles the event, neither Node::onEnter nor the update
    // scheduling runs.
    if (_scriptType == ScriptType::JAVASCRIPT && ScriptEngineManager::sendNodeEventToEngineExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    // Scheduled after Node::onEnter, so _running is already true and the update is not registered
    // with !_running set.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit()
{
    // The update is unscheduled before Node::onExit pauses the node.
    unscheduleUpdate();
    Node::onExit();
}

// ---- Transform ----

void ParticleSystem::setScaleX(float scaleX)
{
    _transformSystemDirty = true;
    Node::setScaleX(scaleX);
}

void ParticleSystem::setScaleY(float scaleY)
{
    _transformSystemDirty = true;
    Node::setScaleY(scaleY);
}

void ParticleSystem::setScale(float scale)
{
    _transformSystemDirty = true;
    Node::setScale(scale);
}

void ParticleSystem::setRotation(float degrees)
{
    _transformSystemDirty = true;
    Node::setRotation(degrees);
}

// ---- Texture and blending ----

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (_texture == texture)
        return;
    // The new texture is retained before the old one is released. The equality check above already
    // skips reassigning the same texture.
    if (texture)
        texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
    updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc)
{
    if (_blendFunc == blendFunc)
        return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc()
{
    if (!_texture)
        return;
    _opacityModifyRGB = false;
    // A premultiplied blend with a premultiplied texture keeps its blend and sets
    // opacityModifyRGB. With a plain texture it becomes the non-premultiplied blend. Any other
    // blend only clears opacityModifyRGB.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (_texture->hasPremultipliedAlpha())
            _opacityModifyRGB = true;
        else
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

bool ParticleSystem::isBlendAdditive() const
{
    return _blendFunc == kAdditive;
}

void ParticleSystem::setBlendAdditive(bool additive)
{
    // This does not call updateBlendFunc or touch _opacityModifyRGB. Turning additive off picks
    // premultiplied unless the texture lacks premultiplied alpha.
    if (additive)
        _blendFunc = kAdditive;
    else if (_texture && !_texture->hasPremultipliedAlpha())
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    else
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
}

void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode)
{
    if (_batchNode == batchNode)
        return;
    _batchNode = batchNode;
    numberParticlesForBatch();
}

void ParticleSystem::numberParticlesForBatch()
{
    if (!_batchNode)
        return;
    // Only the first _totalParticles records are numbered, with particle i getting index i.
    for (int32_t i = 0; i < _totalParticles; ++i)
        _particles[i].atlasIndex = static_cast<uint32_t>(i);
}

}  // namespace kite
