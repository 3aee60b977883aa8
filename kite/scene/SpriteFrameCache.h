#pragma once

#include "kite/core/Map.h"
#include "kite/core/Ref.h"
#include "kite/core/Value.h"
#include "kite/scene/SpriteFrame.h"

#include <set>
#include <string>

namespace kite {

class Texture2D;

// The process-wide registry of sprite frames by name, filled from sprite-sheet property lists and
// emptied sheet by sheet. A sheet's "frames" dictionary maps frame names to their geometry in one of
// four layouts, chosen by "metadata"/"format":
//   0: numbers "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight";
//   1: brace texts "frame", "offset", "sourceSize";
//   2: as 1, plus the boolean "rotated";
//   3: "spriteSize", "spriteOffset", "spriteSourceSize", "textureRect", "textureRotated" and a list of
//      "aliases", other names for the same frame.
// A name already registered keeps its first frame. Main thread only.
class SpriteFrameCache : public Ref {
public:
    // Made and initialised on first use; null when memory runs out.
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache() = default;
    ~SpriteFrameCache() override;

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    bool init();

    // Adds the frames of a sheet once per name as given, until it is removed by file. The texture is
    // "metadata"/"textureFileName" beside the property list, else the property list's own name with
    // ".png". Nothing happens, and the sheet is not marked as added, when the property list cannot be
    // read or the texture cannot be loaded, so a later call tries again.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture loaded from textureFileName.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Adds the frames of a sheet dictionary, all of them on texture.
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);

    // Removes the frames the sheet names (aliases stay) and lets the sheet be added again.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary);

    // The frame of the name or of the frame name the alias stands for; null when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

private:
    // The sheet's dictionary; empty when it cannot be read.
    static ValueMap readSheet(const std::string& plist);
    // sheetName names the sheet in the log when a frame is refused.
    void addSpriteFrames(const ValueMap& dictionary, Texture2D* texture, const std::string& sheetName);
    // Where the texture of a sheet read from plist is looked for.
    static std::string texturePathForSheet(const ValueMap& sheet, const std::string& plist);

    Map<std::string, SpriteFrame*> _spriteFrames;
    ValueMap _spriteFramesAliases;
    std::set<std::string> _loadedFileNames;
};

} // namespace kite
