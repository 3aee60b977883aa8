#include "kite/editor/MovementData.h"

namespace kite::editor {

void AnimationData::addMovement(MovementData* movement)
{
    movementDataDic.insert(movement->name, movement);
    movementNames.push_back(movement->name);
}

}  // namespace kite::editor
