#pragma once

namespace kite {

// The statistics display's character image: a PNG of 999 x 54 RGBA pixels holding the characters '.'
// to '~' in one row of cells 12 pixels wide and 32 high from the left edge (FpsImageData.cpp, made by
// scripts/make-fps-image).
extern const unsigned char kFpsImage[];
unsigned int getFpsImageLength();

}  // namespace kite
