#pragma once

#include <string>

#include "kite/core/Ref.h"
#include "kite/core/Value.h"

namespace kite {

// Process-wide dictionary of engine settings and of what the GPU supports. Settings are read with
// getValue (unset keys answer the caller's default); GPU facts are valid once gatherGPUInfo has run
// with a GL context current, and answer 0 or false before.
class Configuration : public Ref {
public:
    static Configuration* getInstance();
    static void destroyInstance();

    ~Configuration() override;

    // Writes the engine's own keys ("kite.version" and the build facts).
    bool init();

    // Reads the GL strings, limits and extensions into the fields and the dictionary. Needs a current
    // GL context.
    void gatherGPUInfo();

    // The stored value, or defaultValue when the key is absent.
    Value getValue(const std::string& key, const Value& defaultValue = Value::Null) const;

    // Description of the whole dictionary, as Value describes a map.
    std::string getInfo() const;

    // True when the probed extension text contains the name (a substring match).
    bool checkForGLExtension(const std::string& searchName) const;

    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    int getMaxSamplesAllowed() const { return _maxSamplesAllowed; }
    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    // Always false: ETC data is decoded in software whatever the GPU offers.
    bool supportsETC() const { return false; }
    bool supportsS3TC() const { return _supportsS3TC; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return _supportsShareableVAO; }

    // Light counts the built-in 3D programs are compiled for.
    int getMaxDirLightInShader() const { return _maxDirLightInShader; }
    int getMaxPointLightInShader() const { return _maxPointLightInShader; }
    int getMaxSpotLightInShader() const { return _maxSpotLightInShader; }

private:
    Configuration() = default;

    // Sets the flag from the extension text and records it under key.
    void probeExtension(bool& flag, const char* extensionName, const char* key);

    int _maxTextureSize = 0;
    bool _supportsPVRTC = false;
    bool _supportsETC1 = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsNPOT = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    int _maxSamplesAllowed = 0;
    int _maxTextureUnits = 0;
    // A copy: the GL's own text dies with its context, which this object may outlive.
    std::string _glExtensions;
    int _maxDirLightInShader = 1;
    int _maxPointLightInShader = 1;
    int _maxSpotLightInShader = 1;
    ValueMap _valueDict;
};

// "kite" and the engine's version.
const char* getEngineVersion();

}  // namespace kite
