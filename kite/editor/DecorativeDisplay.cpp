/*
 * create returns an initialised, autoreleased display, or null if allocation or init fails. The
 * destructor empties all three slots through the setters so that each held object is released.
 */
#include "kite/editor/DecorativeDisplay.h"

#include <new>

namespace kite::editor {

DecorativeDisplay* DecorativeDisplay::create()
{
    auto* display = new (std::nothrow) DecorativeDisplay();
    if (display && display->init()) {
        display->autorelease();
        return display;
    }
    delete display;
    return nullptr;
}

DecorativeDisplay::~DecorativeDisplay()
{
    setDisplay(nullptr);
    setDisplayData(nullptr);
    setColliderDetector(nullptr);
}

}  // namespace kite::editor
