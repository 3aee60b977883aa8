// Configuring an emitter from a particle property list.
#include "kite/scene/ParticleSystem.h"

#include "kite/core/Base64.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/ZipUtils.h"
#include "kite/render/Image.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

namespace kite {

namespace {

// An embedded image file may unpack to at most this many bytes.
constexpr ssize_t kMaxEmbeddedImageBytes = 32 * 1024 * 1024;

// Reads the keys of one property list; a missing key reads as zero, false or the empty text.
class Keys {
public:
    // Holds only a reference, so a Keys must not outlive the map it reads; initWithDictionary
    // keeps it as a local over its own parameter.
    explicit Keys(const ValueMap& dictionary) : _dictionary(dictionary) { }

    bool has(const char* key) const { return _dictionary.count(key) != 0; }
    float number(const char* key) const { return has(key) ? _dictionary.at(key).asFloat() : 0.0f; }
    int integer(const char* key) const { return has(key) ? _dictionary.at(key).asInt() : 0; }
    bool boolean(const char* key) const { return has(key) && _dictionary.at(key).asBool(); }
    std::string text(const char* key) const { return has(key) ? _dictionary.at(key).asString() : std::string(); }
    // Designer files store some whole numbers as floats: read those as a float, truncated.
    int truncatedNumber(const char* key) const
    {
        // Truncates toward zero, so 3.9 reads as 3 and -3.9 as -3. NaN, infinity and any value
        // whose magnitude reaches the bound read as 0. The bound lies below INT_MAX, which keeps
        // the cast inside int's range.
        const float value = number(key);
        return std::isfinite(value) && std::fabs(value) < 2147483520.0f ? static_cast<int>(value) : 0;
    }
    Color4F color(const char* red, const char* green, const char* blue, const char* alpha) const
    {
        return Color4F(number(red), number(green), number(blue), number(alpha));
    }

private:
    const ValueMap& _dictionary;
};

// Null when there is no Director, so callers that reach for the cache must check.
TextureCache* textureCache()
{
    Director* director = Director::getInstance();
    return director ? director->getTextureCache() : nullptr;
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    // The full path is kept in _plistFile, which later log lines name.
    _plistFile = FileUtils::getInstance()->fullPathForFilename(plistFile);
    const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(_plistFile);
    // An empty map counts as unreadable, so a file that parses to no keys fails the same way as a
    // missing one.
    if (dictionary.empty()) {
        log("ParticleSystem: cannot read the particle file \"%s\" (full path \"%s\")", plistFile.c_str(),
            _plistFile.c_str());
        return false;
    }
    // The folder is taken from the name as passed and keeps its trailing slash: "fx/fire.plist"
    // gives "fx/", and "fire.plist" gives the empty text.
    const size_t slash = plistFile.rfind('/');
    return initWithDictionary(dictionary, slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname)
{
    const Keys keys(dictionary);
    // Must come first, because the override in ParticleSystemQuad allocates the arrays that later
    // steps write into. A missing maxParticles reads as 0.
    if (!initWithTotalParticles(keys.integer("maxParticles")))
        return false;
    _configName = keys.text("configName");
    _angle = keys.number("angle");
    _angleVar = keys.number("angleVariance");
    _duration = keys.number("duration");
    // With a configName present, the source factor goes through truncatedNumber, so a stored 1.0
    // reads as 1. Without one, it is read as an integer.
    _blendFunc.src = static_cast<uint32_t>(
        _configName.empty() ? keys.integer("blendFuncSource") : keys.truncatedNumber("blendFuncSource"));
    _blendFunc.dst = static_cast<uint32_t>(keys.integer("blendFuncDestination"));

    _startColor = keys.color("startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha");
    _startColorVar = keys.color(
        "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha");
    _endColor = keys.color("finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha");
    _endColorVar = keys.color(
        "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha");

    _startSize = keys.number("startParticleSize");
    _startSizeVar = keys.number("startParticleSizeVariance");
    _endSize = keys.number("finishParticleSize");
    _endSizeVar = keys.number("finishParticleSizeVariance");

    setPosition(keys.number("sourcePositionx"), keys.number("sourcePositiony"));
    _posVar = Vec2(keys.number("sourcePositionVariancex"), keys.number("sourcePositionVariancey"));

    _startSpin = keys.number("rotationStart");
    _startSpinVar = keys.number("rotationStartVariance");
    _endSpin = keys.number("rotationEnd");
    _endSpinVar = keys.number("rotationEndVariance");

    // A missing key reads as 0, so it picks whichever mode has the value 0, if any. Any other
    // value is rejected.
    const int emitterType = keys.integer("emitterType");
    if (emitterType == static_cast<int>(Mode::GRAVITY)) {
        _emitterMode = Mode::GRAVITY;
        _modeA.gravity = Vec2(keys.number("gravityx"), keys.number("gravityy"));
        _modeA.speed = keys.number("speed");
        _modeA.speedVar = keys.number("speedVariance");
        _modeA.radialAccel = keys.number("radialAcceleration");
        _modeA.radialAccelVar = keys.number("radialAccelVariance");
        _modeA.tangentialAccel = keys.number("tangentialAcceleration");
        _modeA.tangentialAccelVar = keys.number("tangentialAccelVariance");
        _modeA.rotationIsDir = keys.boolean("rotationIsDir");
    } else if (emitterType == static_cast<int>(Mode::RADIUS)) {
        _emitterMode = Mode::RADIUS;
        // Designer files store these three as whole numbers.
        const auto radiusKey = [&](const char* key) {
            // With a configName present, these three keys go through asInt. Otherwise they are
            // read as floats.
            return _configName.empty() ? keys.number(key) : static_cast<float>(keys.integer(key));
        };
        _modeB.startRadius = radiusKey("maxRadius");
        _modeB.startRadiusVar = keys.number("maxRadiusVariance");
        _modeB.endRadius = radiusKey("minRadius");
        _modeB.endRadiusVar = keys.has("minRadiusVariance") ? keys.number("minRadiusVariance") : 0.0f;
        _modeB.rotatePerSecond = radiusKey("rotatePerSecond");
        _modeB.rotatePerSecondVar = keys.number("rotatePerSecondVariance");
    } else {
        log("ParticleSystem: emitter type %d of %s is unknown", emitterType, _plistFile.c_str());
        return false;
    }

    _life = keys.number("particleLifespan");
    _lifeVar = keys.number("particleLifespanVariance");
    // For example, 100 particles with a 2-second life emit 50 particles a second.
    _emissionRate = static_cast<float>(_totalParticles) / _life;

    // A batched emitter returns here, leaving its texture, its _opacityModifyRGB and its
    // _yCoordFlipped untouched.
    if (_batchNode)
        return true;
    _opacityModifyRGB = false;
    // The resolved name doubles as the cache key for the embedded image below, so both routes
    // share one cache entry.
    const std::string textureName = texturePathFor(keys.text("textureFileName"), dirname);
    if (!textureName.empty()) {
        TextureCache* cache = textureCache();
        // When the cache is missing or makes no texture, _texture stays unset and the embedded
        // image is tried instead.
        if (Texture2D* texture = cache ? cache->addImage(textureName) : nullptr)
            setTexture(texture);
    }
    if (!_texture && keys.has("textureImageData")) {
        const std::string imageData = keys.text("textureImageData");
        // Empty embedded data is skipped without failing; only data that fails to become a texture
        // makes the whole load fail.
        if (!imageData.empty() && !loadEmbeddedTexture(imageData, textureName))
            return false;
    }
    // Defaults to 1 when the key is missing.
    _yCoordFlipped = keys.has("yCoordFlipped") ? keys.integer("yCoordFlipped") : 1;
    return true;
}

std::string ParticleSystem::texturePathFor(const std::string& textureName, const std::string& dirname) const
{
    // With dirname "fx/": "img/spark.png" becomes "fx/spark.png", "fx/spark.png" stays as it is,
    // and "spark.png" becomes "fx/spark.png". With an empty dirname the name is returned
    // unchanged, and an empty name stays empty.
    const size_t slash = textureName.rfind('/');
    if (slash != std::string::npos) {
        // A texture named with another folder is taken from the property list's folder.
        if (!dirname.empty() && textureName.compare(0, slash + 1, dirname) != 0)
            return dirname + textureName.substr(slash + 1);
        return textureName;
    }
    return dirname.empty() || textureName.empty() ? textureName : dirname + textureName;
}

bool ParticleSystem::loadEmbeddedTexture(const std::string& base64Text, const std::string& key)
{
    // The length is handed on as an unsigned int and the decoded length comes back as an int, so
    // longer text is refused.
    if (base64Text.size() > INT_MAX)
        return false;
    unsigned char* packed = nullptr;
    // The decoder allocates packed, which is released with std::free on the next step whatever
    // happens after.
    const int packedLength = base64Decode(reinterpret_cast<const unsigned char*>(base64Text.data()),
        static_cast<unsigned int>(base64Text.size()), &packed);
    unsigned char* imageBytes = nullptr;
    // Inflation starts from a 256 KiB buffer and stops at kMaxEmbeddedImageBytes. When decoding
    // gave no bytes, inflation is skipped and the length is 0.
    const ssize_t imageLength = packed
        ? ZipUtils::inflateMemoryWithLimit(packed, packedLength, &imageBytes, 256 * 1024, kMaxEmbeddedImageBytes)
        : 0;
    std::free(packed);

    Texture2D* texture = nullptr;
    // An Image is made only when inflation produced bytes. A null image therefore means that the
    // unpacking step failed, which the log message below reports.
    auto* image = imageBytes ? new (std::nothrow) Image() : nullptr;
    if (image && image->initFromMemory(imageBytes, imageLength)) {
        // The cache says why when it makes no texture of it.
        TextureCache* cache = textureCache();
        texture = cache ? cache->addImage(image, key) : nullptr;
    } else {
        log("ParticleSystem: the embedded image of %s does not decode: %s", _plistFile.c_str(),
            image ? image->getRefusal().c_str() : "its base64 and gzip or zlib wrapping does not unpack");
    }
    // The image and the inflated bytes are released on every path, whether or not a texture was
    // made.
    if (image)
        image->release();
    std::free(imageBytes);
    // Fails when the cache is missing or refused the image.
    if (!texture)
        return false;
    setTexture(texture);
    return true;
}

}  // namespace kite
