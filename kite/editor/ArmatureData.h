#pragma once

#include "kite/core/Map.h"
#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/editor/BaseData.h"
#include "kite/editor/DisplayData.h"

#include <string>
#include <vector>

namespace kite::editor {

// One bone of a skeleton: its rest pose (the BaseData part), its parent and its displays.
class BoneData : public BaseData {
public:
    BoneData() = default;

    virtual bool init() { return true; }
    void addDisplayData(DisplayData* displayData) { displayDataList.pushBack(displayData); }

    std::string name;
    // Empty for a top bone.
    std::string parentName;
    Vector<DisplayData*> displayDataList;
};

// A skeleton as the editor exported it.
class ArmatureData : public Ref {
public:
    ArmatureData() = default;

    bool init() { return true; }
    // Stores the bone under its name; a bone of a name already there replaces it in place.
    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& boneName) const { return boneDataDic.at(boneName); }
    // The bone names in the order the file gave them.
    const std::vector<std::string>& getBoneNames() const { return _boneNames; }

    std::string name;
    Map<std::string, BoneData*> boneDataDic;
    // The editor's data version of the file (see the version rules of the readers).
    float dataVersion = 0.1f;

private:
    std::vector<std::string> _boneNames;
};

// The editor data versions at which the file layout changed.
constexpr float VERSION_COMBINED = 0.3f;  // key frames by start index; poses relative to the rest pose
constexpr float VERSION_CHANGE_ROTATION_RANGE = 1.0f;  // skews stored already unwrapped
constexpr float VERSION_COLOR_READING = 1.1f;  // colour in a "color" member

}  // namespace kite::editor
