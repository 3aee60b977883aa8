#pragma once

#include <map>
#include <string>
#include <vector>

namespace kite {
class SpriteFrame;
}

namespace kite::editor {

// Loads the sprite sheets an armature file names into the sprite-frame cache and keeps a reference on
// each of their frames, so the frames outlive purges of the cache until the file is removed.
class ArmatureSpriteFrameHelper {
public:
    static ArmatureSpriteFrameHelper* getInstance();

    // Loads the sheet with its image, then holds its frames.
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath);
    // Holds the frames the sheet names that the cache has now; nothing when they are held already.
    void retainSpriteFramesFromFile(const std::string& plistPath);
    // Has the cache drop the sheet's frames, then lets go of them.
    void removeSpriteFrameFromFile(const std::string& plistPath);
    void releaseSpriteFramesFromFile(const std::string& plistPath);

private:
    ArmatureSpriteFrameHelper() = default;

    // Per sheet, the frames held (null where the cache had no frame of a name).
    std::map<std::string, std::vector<SpriteFrame*>> _spriteFrameMap;
};

}  // namespace kite::editor
