#pragma once

// What the armature fuzz targets share: whatever a file holds, reading it registers records or
// nothing, every armature it registered can be built, and playing, jumping through and switching its
// movements for a second of frames stays inside the data. The sprite sheets a file names are not
// loaded (that would read files the input names); displays without frames stay empty or blank.

#include <cstddef>
#include <string>
#include <vector>

#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/Armature.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DataReaderHelper.h"

namespace fuzz {

inline void playArmature(kite::editor::Armature* armature)
{
    kite::editor::ArmatureAnimation* animation = armature->getAnimation();
    const kite::editor::AnimationData* data = animation->getAnimationData();
    const size_t movements = data ? data->movementNames.size() : 0;
    for (size_t i = 0; i < movements && i < 4; ++i) {
        animation->playWithIndex(static_cast<int>(i));
        for (int frame = 0; frame < 60; ++frame)
            armature->update(1.0f / 60.0f);
        animation->gotoAndPlay(3);
        armature->update(1.0f / 60.0f);
        armature->getBoundingBox();
    }
    if (movements > 1) {
        animation->setSpeedScale(3.5f);
        animation->playWithIndexes({ 1, 0 }, 4, true);
        for (int frame = 0; frame < 30; ++frame)
            armature->update(1.0f / 60.0f);
    }
}

// Reads one input with read (given a parse context named after fileName), builds and plays every
// armature it registered, then forgets the file again.
template <class Read> void readAndPlayArmatures(const std::string& fileName, Read read)
{
    // Building an armature takes a GL program.
    if (!glReady())
        return;
    kite::editor::DataParseContext context;
    context.filename = fileName;
    read(&context);

    kite::editor::ArmatureDataManager* registry = kite::editor::ArmatureDataManager::getInstance();
    const std::vector<std::string> armatures = registry->getRelativeData(context.filename)->armatures;
    for (const std::string& name : armatures) {
        if (kite::editor::Armature* armature = kite::editor::Armature::create(name))
            playArmature(armature);
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    registry->removeArmatureFileInfo(context.filename);
}

}  // namespace fuzz
