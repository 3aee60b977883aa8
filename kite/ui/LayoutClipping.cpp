// Switching the layout's clipping on and off, and between stencil and scissor.

#include "kite/ui/Layout.h"

namespace kite::ui {

void Layout::setClippingEnabled(bool enabled)
{
    if (_clippingEnabled == enabled)
        return;
    _clippingEnabled = enabled;
    if (_clippingType != ClippingType::STENCIL)
        return;
    if (enabled)
        createClippingStencil();
    else
        releaseClippingStencil();
}

void Layout::setClippingType(ClippingType type)
{
    if (_clippingType == type)
        return;
    // Off and on again, so a stencil node exists exactly for enabled stencil clipping.
    const bool enabled = _clippingEnabled;
    setClippingEnabled(false);
    _clippingType = type;
    setClippingEnabled(enabled);
}

}  // namespace kite::ui
