#pragma once

// What the fuzz targets that build nodes share: a GL context the engine has read.

#include <cstdlib>

#include "host/Display.h"
#include "kite/core/Configuration.h"

namespace fuzz {

// A current GL context whose limits the engine has read, as the director reads them for its view.
inline bool glReady()
{
    // Kept open to the end, as a device keeps its GL layer.
    static host::Display* const display = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return host::Display::open(host::DisplayConfig()).release();
    }();
    static const bool ready = [] {
        if (!display || !display->makeCurrent())
            return false;
        kite::Configuration::getInstance()->gatherGPUInfo();
        return true;
    }();
    return ready;
}

}  // namespace fuzz
