/*
 * copy takes the fields every display has. The sprite override adds skinData only when the source
 * is itself a sprite display, so copying from another kind leaves the target's placement as it
 * was.
 */
#include "kite/editor/DisplayData.h"

namespace kite::editor {

void DisplayData::copy(const DisplayData* source)
{
    displayName = source->displayName;
    displayType = source->displayType;
}

void SpriteDisplayData::copy(const DisplayData* source)
{
    DisplayData::copy(source);
    if (const auto* sprite = dynamic_cast<const SpriteDisplayData*>(source))
        skinData.copy(&sprite->skinData);
}

}  // namespace kite::editor
