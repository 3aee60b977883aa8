#pragma once

#include "kite/core/Map.h"
#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/editor/BaseData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite::editor {

// A frame count or colour sum as a whole number: cut toward zero and kept inside the 32-bit range (not a
// number gives 0), so that no odd value in a file can make the conversion overflow.
int wholeNumber(float frames);

// The key frames of one bone in one movement.
class MovementBoneData : public Ref {
public:
    MovementBoneData() = default;

    virtual bool init() { return true; }
    void addFrameData(FrameData* frameData) { frameList.pushBack(frameData); }
    // The index must be below the frame count.
    FrameData* getFrameData(ssize_t index) const { return frameList.at(index); }

    // Time offset of the track as a fraction of the movement.
    float delay = 0.0f;
    float scale = 1.0f;
    // Length of the track in frames; playing a movement sets it to the movement's length.
    float duration = 0.0f;
    std::string name;
    Vector<FrameData*> frameList;
};

// One named clip of an armature.
class MovementData : public Ref {
public:
    MovementData() = default;

    void addMovementBoneData(MovementBoneData* track) { movBoneDataDic.insert(track->name, track); }
    MovementBoneData* getMovementBoneData(const std::string& boneName) const { return movBoneDataDic.at(boneName); }

    std::string name;
    int32_t duration = 0;
    float scale = 1.0f;
    // Frames spent blending from the previous pose into this movement.
    int32_t durationTo = 0;
    // Frames of one cycle after the blend-in; 0 takes `duration`.
    int32_t durationTween = 0;
    bool loop = true;
    // The easing of spans whose key frame has none.
    int32_t tweenEasing = 0;
    Map<std::string, MovementBoneData*> movBoneDataDic;
};

// All movements of one armature.
class AnimationData : public Ref {
public:
    AnimationData() = default;

    // A movement of a name already there replaces it; the name is listed again.
    void addMovement(MovementData* movement);
    MovementData* getMovement(const std::string& movementName) const { return movementDataDic.at(movementName); }
    ssize_t getMovementCount() const { return movementDataDic.size(); }

    std::string name;
    Map<std::string, MovementData*> movementDataDic;
    // In the order the movements were added; playing by index reads it.
    std::vector<std::string> movementNames;
};

}  // namespace kite::editor
