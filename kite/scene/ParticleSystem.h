#pragma once

#include "kite/core/Types.h"
#include "kite/core/Value.h"
#include "kite/core/math/Vec2.h"
#include "kite/scene/Node.h"
#include "kite/scene/TextureProtocol.h"

#include <cstdint>
#include <string>

namespace kite {

class ParticleBatchNode;
class Texture2D;

// One particle of an emitter's pool.
struct Particle {
    Vec2 pos;  // node space, relative to the emission centre
    Vec2 startPos;  // where the emitter was at birth
    Color4F color;
    Color4F deltaColor;  // per second
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;  // degrees
    float deltaRotation = 0;
    float timeToLive = 0;  // seconds
    uint32_t atlasIndex = 0;
    // Gravity mode.
    struct {
        Vec2 dir;  // velocity, points per second
        float radialAccel = 0;
        float tangentialAccel = 0;
    } modeA;
    // Radius mode.
    struct {
        float angle = 0;  // radians
        float degreesPerSecond = 0;  // radians per second
        float radius = 0;
        float deltaRadius = 0;
    } modeB;
};

// An emitter: a fixed pool of particles, emitted at a steady rate for a duration (or for ever), aged
// and moved every frame in gravity or radius mode, their colour, size and spin interpolated over their
// lives. A subclass turns each live particle into what it draws (ParticleSystemQuad). Configured in code
// or from a particle property list. Every random draw comes from the C library's rand.
class ParticleSystem : public Node, public TextureProtocol {
public:
    enum class Mode : int32_t {
        GRAVITY = 0,
        RADIUS = 1,
    };
    enum class PositionType : int32_t {
        FREE = 0,  // particles stay where they were born in the world
        RELATIVE = 1,  // where they were born relative to the emitter's parent
        GROUPED = 2,  // they move with the emitter
    };

    // Emission for ever.
    static constexpr float DURATION_INFINITY = -1.0f;
    // An end size or end radius that keeps the start value.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // 16-bit indices address four vertices a quad: no pool is larger than this.
    static constexpr int32_t MAX_PARTICLES = 65536 / 4;

    ParticleSystem() = default;
    ~ParticleSystem() override;

    // Scale and rotation mark the transform as changed, for a batch.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setRotation(float degrees) override;
    // Updates run from entering the running scene until leaving it.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    // A pool of 150.
    bool init() override;

    // Loads a particle property list; its texture is looked up beside it.
    bool initWithFile(const std::string& plistFile);
    // dirname, when not empty, ends with "/" and is where the texture file is looked up.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

    // Writes one live particle's drawing at newPosition; nothing here.
    virtual void updateQuadWithParticle(Particle* particle, const Vec2& newPosition) { }
    // Runs after an update that wrote the particles; nothing here.
    virtual void postStep() { }
    virtual void updateWithNoTime() { update(0.0f); }
    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { _isAutoRemoveOnFinish = value; }

    // ---- Gravity mode ----
    virtual const Vec2& getGravity() { return _modeA.gravity; }
    virtual void setGravity(const Vec2& gravity) { _modeA.gravity = gravity; }
    virtual float getSpeed() const { return _modeA.speed; }
    virtual void setSpeed(float speed) { _modeA.speed = speed; }
    virtual float getSpeedVar() const { return _modeA.speedVar; }
    virtual void setSpeedVar(float speedVar) { _modeA.speedVar = speedVar; }
    virtual float getTangentialAccel() const { return _modeA.tangentialAccel; }
    virtual void setTangentialAccel(float accel) { _modeA.tangentialAccel = accel; }
    virtual float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    virtual void setTangentialAccelVar(float accelVar) { _modeA.tangentialAccelVar = accelVar; }
    virtual float getRadialAccel() const { return _modeA.radialAccel; }
    virtual void setRadialAccel(float accel) { _modeA.radialAccel = accel; }
    virtual float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    virtual void setRadialAccelVar(float accelVar) { _modeA.radialAccelVar = accelVar; }
    virtual bool getRotationIsDir() const { return _modeA.rotationIsDir; }
    virtual void setRotationIsDir(bool value) { _modeA.rotationIsDir = value; }

    // ---- Radius mode ----
    virtual float getStartRadius() const { return _modeB.startRadius; }
    virtual void setStartRadius(float radius) { _modeB.startRadius = radius; }
    virtual float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    virtual void setStartRadiusVar(float radiusVar) { _modeB.startRadiusVar = radiusVar; }
    virtual float getEndRadius() const { return _modeB.endRadius; }
    virtual void setEndRadius(float radius) { _modeB.endRadius = radius; }
    virtual float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    virtual void setEndRadiusVar(float radiusVar) { _modeB.endRadiusVar = radiusVar; }
    virtual float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { _modeB.rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degrees) { _modeB.rotatePerSecondVar = degrees; }

    virtual bool isActive() const { return _isActive; }
    // {GL_SRC_ALPHA, GL_ONE}.
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    virtual ParticleBatchNode* getBatchNode() const { return _batchNode; }
    // Numbers the pool's records for the batch's atlas.
    virtual void setBatchNode(ParticleBatchNode* batchNode);
    virtual int32_t getTotalParticles() const { return _totalParticles; }
    // Never beyond the pool allocated; see ParticleSystemQuad for growing it.
    virtual void setTotalParticles(int32_t totalParticles);
    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // A zero-filled pool of numberOfParticles records; false when it cannot be had.
    virtual bool initWithTotalParticles(int32_t numberOfParticles);
    // Without a texture nothing changes; otherwise the blend and colour premultiplication suit it.
    virtual void updateBlendFunc();

    // Emits one particle unless the pool is full.
    bool addParticle();
    void initParticle(Particle* particle);
    // Kills every particle at the next update and starts emitting again.
    void resetSystem();
    // Stops emitting; the live particles finish their lives.
    void stopSystem();
    bool isFull() const { return _particleCount >= _totalParticles; }

    // ---- Plain settings ----
    const std::string& getPlistFile() const { return _plistFile; }
    float getElapsed() const { return _elapsed; }
    float getEmitCounter() const { return _emitCounter; }
    int32_t getParticleCount() const { return _particleCount; }
    int32_t getAllocatedParticles() const { return _allocatedParticles; }
    const Particle* getParticles() const { return _particles; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spin) { _startSpinVar = spin; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spin) { _endSpinVar = spin; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    int32_t getYCoordFlipped() const { return _yCoordFlipped; }
    int32_t getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int32_t index) { _atlasIndex = index; }
    bool isTransformChanged() const { return _transformSystemDirty; }

protected:
    // The pool's size held to what one draw can address; refused (0) when not above 0.
    static int32_t poolSizeFor(int32_t requested);
    // Where a texture file named in a property list is looked up.
    std::string texturePathFor(const std::string& textureName, const std::string& dirname) const;
    // The texture from the embedded image data; false when the data does not decode.
    bool loadEmbeddedTexture(const std::string& base64Text, const std::string& key);
    // In a batch, particle i draws into the batch's quads from the system's atlas index on at place i.
    void numberParticlesForBatch();
    // Moves one live particle by dt; false when it died (and was removed).
    bool stepParticle(Particle* particle, float dt, const Vec2& currentPosition, const Mat4& worldToNode);

    bool _isAutoRemoveOnFinish = false;
    std::string _plistFile;
    float _elapsed = 0;
    struct {
        Vec2 gravity;
        float speed = 0;
        float speedVar = 0;
        float tangentialAccel = 0;
        float tangentialAccelVar = 0;
        float radialAccel = 0;
        float radialAccelVar = 0;
        bool rotationIsDir = false;
    } _modeA;
    struct {
        float startRadius = 0;
        float startRadiusVar = 0;
        float endRadius = 0;
        float endRadiusVar = 0;
        float rotatePerSecond = 0;
        float rotatePerSecondVar = 0;
    } _modeB;
    Particle* _particles = nullptr;
    std::string _configName;
    float _emitCounter = 0;
    int32_t _particleIdx = 0;  // after an update, the number of particles written
    ParticleBatchNode* _batchNode = nullptr;  // not retained
    int32_t _atlasIndex = 0;
    bool _transformSystemDirty = false;
    int32_t _allocatedParticles = 0;
    bool _isActive = true;
    int32_t _particleCount = 0;
    float _duration = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0;
    float _lifeVar = 0;
    float _angle = 0;
    float _angleVar = 0;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0;
    float _startSizeVar = 0;
    float _endSize = 0;
    float _endSizeVar = 0;
    Color4F _startColor;
    Color4F _startColorVar;
    Color4F _endColor;
    Color4F _endColorVar;
    float _startSpin = 0;
    float _startSpinVar = 0;
    float _endSpin = 0;
    float _endSpinVar = 0;
    float _emissionRate = 0;
    int32_t _totalParticles = 0;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    int32_t _yCoordFlipped = 1;
    PositionType _positionType = PositionType::FREE;
};

}  // namespace kite
