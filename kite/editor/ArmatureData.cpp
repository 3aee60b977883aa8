/*
 * Registers a bone under its name, keeping each name once in file order.
 */
#include "kite/editor/ArmatureData.h"

namespace kite::editor {

void ArmatureData::addBoneData(BoneData* boneData)
{
    if (!boneDataDic.at(boneData->name))
        _boneNames.push_back(boneData->name);
    boneDataDic.insert(boneData->name, boneData);
}

}  // namespace kite::editor
