/*
 * Converts frame counts to clamped whole numbers and files each movement in an animation's map and
 * its ordered name list.
 */
#include "kite/editor/MovementData.h"

namespace kite::editor {

int wholeNumber(float frames)
{
    if (!(frames > -2147483520.0f))
        return frames < 0 ? -2147483520 : 0;
    if (frames > 2147483520.0f)
        return 2147483520;
    return static_cast<int>(frames);
}

void AnimationData::addMovement(MovementData* movement)
{
    movementDataDic.insert(movement->name, movement);
    movementNames.push_back(movement->name);
}

}  // namespace kite::editor
