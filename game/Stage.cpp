/*
 * Clamps a fighter's horizontal move so its box stays within the stage.
 */
#include "game/Stage.h"

#include <algorithm>

#include "game/Hero.h"

float Stage::keepOnStage(const Hero* hero, float dx)
{
    const kite::Rect box = hero->getBoundingBox();
    // Example: box min x 10, dx -25 gives -10.
    if (dx < 0.0f)
        return std::min(0.0f, std::max(dx, -box.getMinX()));
    // Example: box max x 790, dx 25 gives 10; at 805 it gives 0.
    return std::max(0.0f, std::min(dx, kWidth - box.getMaxX()));
}
