#pragma once

#include "kite/core/Ref.h"
#include "kite/editor/BaseData.h"

#include <cstdint>
#include <string>

namespace kite::editor {

// What a bone display shows.
enum DisplayType : int32_t {
    CS_DISPLAY_SPRITE = 0,
    CS_DISPLAY_ARMATURE = 1,
    CS_DISPLAY_PARTICLE = 2,
    CS_DISPLAY_MAX = 3,  // none
};

// One display a bone can show; a key frame picks it by its index in the bone's list.
class DisplayData : public Ref {
public:
    DisplayData() = default;

    // Takes the name and the kind.
    virtual void copy(const DisplayData* source);

    int32_t displayType = CS_DISPLAY_MAX;
    // The sprite-frame name, the nested armature's name or the particle property-list path.
    std::string displayName;
};

class SpriteDisplayData : public DisplayData {
public:
    SpriteDisplayData() { displayType = CS_DISPLAY_SPRITE; }

    // Also takes the placement of another sprite display.
    void copy(const DisplayData* source) override;

    // Where the sprite sits relative to its bone.
    BaseData skinData;
};

class ArmatureDisplayData : public DisplayData {
public:
    ArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
};

class ParticleDisplayData : public DisplayData {
public:
    ParticleDisplayData() { displayType = CS_DISPLAY_PARTICLE; }
};

}  // namespace kite::editor
