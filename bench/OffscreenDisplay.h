#pragma once

// The offscreen GL surface the benchmarks that draw share.

#include "host/Display.h"

#include <cstdlib>

namespace bench {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

// Kept open to the end, as a device keeps its GL layer.
inline host::Display* display()
{
    static host::Display* shared = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        host::DisplayConfig config;
        config.width = kWidth;
        config.height = kHeight;
        return host::Display::open(config).release();
    }();
    return shared;
}

}  // namespace bench
