#pragma once

#include "kite/core/Map.h"
#include "kite/core/Ref.h"
#include "kite/editor/ArmatureData.h"
#include "kite/editor/MovementData.h"
#include "kite/editor/TextureData.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kite::editor {

// What one armature file added to the registry, so that removing the file removes it all.
struct RelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

// The process-wide registry of loaded armature data: armatures, animations and sub-textures by name
// (a later record of a name replaces the earlier one), and what each armature file added. The game
// loads a file through addArmatureFileInfo before it builds an armature of that file. Main thread only.
class ArmatureDataManager : public Ref {
public:
    // Made on first use; null when memory runs out.
    static ArmatureDataManager* getInstance();

    ~ArmatureDataManager() override;

    virtual bool init();

    // Reads the file (once per path) and registers what it holds, with its sprite sheets.
    void addArmatureFileInfo(const std::string& configFilePath);
    // Removes every record and sprite sheet the file added (by name, so records another file replaced
    // since go too) and lets the file be read again.
    virtual void removeArmatureFileInfo(const std::string& configFilePath);

    void addArmatureData(const std::string& name, ArmatureData* data, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& name) const { return _armatureDatas.at(name); }
    void removeArmatureData(const std::string& name) { _armatureDatas.erase(name); }
    void addAnimationData(const std::string& name, AnimationData* data, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& name) const { return _animationDatas.at(name); }
    void removeAnimationData(const std::string& name) { _animationDatas.erase(name); }
    void addTextureData(const std::string& name, TextureData* data, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& name) const { return _textureDatas.at(name); }
    void removeTextureData(const std::string& name) { _textureDatas.erase(name); }

    void addRelativeData(const std::string& configFilePath);
    RelativeData* getRelativeData(const std::string& configFilePath);
    void addSpriteFrameFromFile(
        const std::string& plistPath, const std::string& imagePath, const std::string& configFilePath = "");

    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }

private:
    ArmatureDataManager() = default;

    Map<std::string, ArmatureData*> _armatureDatas;
    Map<std::string, AnimationData*> _animationDatas;
    Map<std::string, TextureData*> _textureDatas;
    bool _autoLoadSpriteFile = false;
    std::unordered_map<std::string, RelativeData> _relativeDatas;
};

}  // namespace kite::editor
