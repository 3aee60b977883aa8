// Emitting particles and moving them frame by frame.
#include "kite/scene/ParticleSystem.h"

#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec3.h"
#include "kite/scene/ParticleBatchNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kite {

namespace {

// Used to turn emission angles and spin rates given in degrees into the radians that std::cos,
// std::sin and the mode B angle use.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

// One draw in [-1, 1] from the C library's generator.
float randomMinus1To1()
{
    const float unit = static_cast<float>(std::rand()) * 4.656613e-10f;
    return unit + unit - 1.0f;
}

// value ± variance, with a fresh draw.
float vary(float value, float variance)
{
    // Example: vary(10, 2) lands somewhere in [8, 12], with a new random draw on every call.
    return value + variance * randomMinus1To1();
}

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Each channel gets its own draw and is clamped to [0, 1], so no variance can push a channel out
// of range.
Color4F varyColor(const Color4F& color, const Color4F& variance)
{
    const float r = clamp01(vary(color.r, variance.r));
    const float g = clamp01(vary(color.g, variance.g));
    const float b = clamp01(vary(color.b, variance.b));
    const float a = clamp01(vary(color.a, variance.a));
    return Color4F(r, g, b, a);
}

}  // namespace

// Fills a new particle record from the emitter's settings with fresh random draws. Each per-second
// delta is (end − start) / life, so the value reaches its end just as timeToLive runs out.
// Example: start alpha 1, end alpha 0, life 2 gives deltaColor.a = −0.5 per second.
void ParticleSystem::initParticle(Particle* particle)
{
    // Clamped at zero so a large life variance never gives a negative time to live.
    particle->timeToLive = std::max(0.0f, vary(_life, _lifeVar));
    const float x = vary(_sourcePosition.x, _posVar.x);
    particle->pos = Vec2(x, vary(_sourcePosition.y, _posVar.y));

    const Color4F start = varyColor(_startColor, _startColorVar);
    const Color4F end = varyColor(_endColor, _endColorVar);
    const float life = particle->timeToLive;
    particle->color = start;
    particle->deltaColor = Color4F(
        (end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life, (end.a - start.a) / life);

    particle->size = std::max(0.0f, vary(_startSize, _startSizeVar));
    // The sentinel end size keeps the size fixed for the whole life; otherwise the end size is
    // drawn and clamped like the start size.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, vary(_endSize, _endSizeVar));
        particle->deltaSize = (endSize - particle->size) / life;
    }

    const float startSpin = vary(_startSpin, _startSpinVar);
    const float endSpin = vary(_endSpin, _endSpinVar);
    particle->rotation = startSpin;
    particle->deltaRotation = (endSpin - startSpin) / life;

    // startPos records the emitter's origin at birth: in world space for FREE, or as the node
    // position for RELATIVE. Any other type leaves it as it was.
    if (_positionType == PositionType::FREE)
        particle->startPos = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        particle->startPos = _position;

    const float angle = vary(_angle, _angleVar) * kRadiansPerDegree;
    if (_emitterMode == Mode::GRAVITY) {
        const float speed = vary(_modeA.speed, _modeA.speedVar);
        // dir is a velocity: the unit vector at the drawn angle times the drawn speed. For
        // example, angle 90° and speed 50 give (0, 50).
        particle->modeA.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        particle->modeA.radialAccel = vary(_modeA.radialAccel, _modeA.radialAccelVar);
        particle->modeA.tangentialAccel = vary(_modeA.tangentialAccel, _modeA.tangentialAccelVar);
        // Example: dir (0, 50) gives atan2 = π/2, so rotation = −90 degrees.
        if (_modeA.rotationIsDir)
            particle->rotation = std::atan2(particle->modeA.dir.y, particle->modeA.dir.x) * -kDegreesPerRadian;
    } else {
        const float startRadius = vary(_modeB.startRadius, _modeB.startRadiusVar);
        const float endRadius = vary(_modeB.endRadius, _modeB.endRadiusVar);
        particle->modeB.radius = startRadius;
        // The sentinel test uses the emitter's undrawn end radius; on a match the radius stays
        // fixed.
        particle->modeB.deltaRadius
            = _modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.0f : (endRadius - startRadius) / life;
        particle->modeB.angle = angle;
        // Multiplied by kRadiansPerDegree, so stepParticle adds it directly to an angle held in
        // radians.
        particle->modeB.degreesPerSecond = vary(_modeB.rotatePerSecond, _modeB.rotatePerSecondVar) * kRadiansPerDegree;
    }
}

// Emits new particles for the elapsed time and stops the emitter once its duration has passed. It
// then steps every live particle once, and may remove the emitter when the last particle dies.
void ParticleSystem::update(float dt)
{
    if (_isActive && _emissionRate != 0) {
        // rate is seconds per particle. Example: an emission rate of 10 gives 0.1 s; with the
        // counter at 0 and dt 0.25, the loop emits 2 particles and keeps 0.05 for the next frame.
        const float rate = 1.0f / _emissionRate;
        // Time only builds up while there is room, so a full system does not store a burst for
        // later.
        if (_particleCount < _totalParticles)
            _emitCounter += dt;
        while (_particleCount < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed)
            stopSystem();
    }

    // Computed once per frame and shared by every stepParticle call; it is in the same space that
    // each particle's startPos was recorded in.
    Vec2 currentPosition = Vec2::ZERO;
    if (_positionType == PositionType::FREE)
        currentPosition = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        currentPosition = _position;
    const Mat4 worldToNode = getWorldToNodeTransform();

    // stepParticle also reads _particleIdx to know which slot it is handling.
    _particleIdx = 0;
    while (_particleIdx < _particleCount) {
        // After a death the index does not advance: the last record now sits in this slot and is
        // stepped next.
        if (stepParticle(&_particles[_particleIdx], dt, currentPosition, worldToNode)) {
            ++_particleIdx;
            continue;
        }
        // Checked only after a death, so an emitter that never had particles is not removed here.
        if (_particleCount == 0 && _isAutoRemoveOnFinish) {
            unscheduleUpdate();
            // Removal may release the last reference: the emitter stays alive until this update returns.
            retain();
            autorelease();
            if (_parent)
                removeFromParentAndCleanup(true);
            return;
        }
    }
    _transformSystemDirty = false;
    // Batched emitters leave drawing to their batch node; postStep runs only for a visible emitter
    // that is not batched.
    if (_visible && !_batchNode)
        postStep();
}

// Ages one particle by dt. It returns false when the particle died and the last record took its
// place; otherwise it moves the particle, updates its colour, size and rotation, and writes its
// quad. particle must be &_particles[_particleIdx].
bool ParticleSystem::stepParticle(Particle* particle, float dt, const Vec2& currentPosition, const Mat4& worldToNode)
{
    particle->timeToLive -= dt;
    if (particle->timeToLive <= 0) {
        // Live records stay packed: the last one takes the dead one's place (and its quad in a batch).
        const int32_t last = _particleCount - 1;
        if (_batchNode)
            particleBatchDisableQuad(_batchNode, _atlasIndex + static_cast<int32_t>(particle->atlasIndex));
        if (_particleIdx != last) {
            // The slot keeps its own atlas index, so the record moved in writes into this slot's
            // quad.
            const uint32_t atlasIndex = particle->atlasIndex;
            *particle = _particles[last];
            particle->atlasIndex = atlasIndex;
        }
        --_particleCount;
        return false;
    }

    if (_emitterMode == Mode::GRAVITY) {
        // A particle exactly at the origin has no radial direction, so it gets neither radial nor
        // tangential acceleration.
        Vec2 radial = particle->pos.x || particle->pos.y ? particle->pos.getNormalized() : Vec2::ZERO;
        // The radial direction turned a quarter turn anticlockwise, scaled by the particle's
        // tangential acceleration.
        const Vec2 tangential = Vec2(-radial.y, radial.x) * particle->modeA.tangentialAccel;
        radial = radial * particle->modeA.radialAccel;
        // The accelerations and gravity change the velocity first; the position then moves by the
        // new velocity.
        particle->modeA.dir = particle->modeA.dir + (radial + tangential + _modeA.gravity) * dt;
        particle->pos = particle->pos + particle->modeA.dir * (dt * static_cast<float>(_yCoordFlipped));
    } else {
        particle->modeB.angle += particle->modeB.degreesPerSecond * dt;
        particle->modeB.radius += particle->modeB.deltaRadius * dt;
        // Mode B places the particle on a circle of the current radius, at the current angle. The
        // position comes from these two values alone and is not built up from earlier steps.
        particle->pos = Vec2(-std::cos(particle->modeB.angle) * particle->modeB.radius,
            -std::sin(particle->modeB.angle) * particle->modeB.radius * static_cast<float>(_yCoordFlipped));
    }

    Color4F& color = particle->color;
    const Color4F& delta = particle->deltaColor;
    color = Color4F(color.r + delta.r * dt, color.g + delta.g * dt, color.b + delta.b * dt, color.a + delta.a * dt);
    // Clamped at zero because a shrinking particle can overshoot past its end size.
    particle->size = std::max(0.0f, particle->size + particle->deltaSize * dt);
    particle->rotation += particle->deltaRotation * dt;

    Vec2 drawAt = particle->pos;
    if (_positionType == PositionType::FREE) {
        // Particles born elsewhere in the world are drawn where they were born, in today's node space.
        Vec3 now;
        Vec3 born;
        worldToNode.transformVector(currentPosition.x, currentPosition.y, 0, 1, &now);
        worldToNode.transformVector(particle->startPos.x, particle->startPos.y, 0, 1, &born);
        // Subtracting how far the emitter's origin has moved in node space since birth keeps the
        // particle at its birth point in the world.
        drawAt = drawAt - Vec2(now.x - born.x, now.y - born.y);
    } else if (_positionType == PositionType::RELATIVE) {
        drawAt = drawAt - (currentPosition - particle->startPos);
    }
    if (_batchNode)
        drawAt = drawAt + _position;
    updateQuadWithParticle(particle, drawAt);
    return true;
}

}  // namespace kite
