#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kite::test {

// RGBA8888 pixels, top row first.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The GL surface's pixels in the rectangle (x, y, width, height), GL coordinates, turned top row first.
RgbaPicture readSurface(int x, int y, int width, int height);

// The picture as the bytes of a PNG file; empty when libpng fails.
std::string encodePng(const RgbaPicture& picture);

// Writes the picture as a PNG file, making its folder first. False (logged) when it cannot.
bool writePng(const std::string& path, const RgbaPicture& picture);

}  // namespace kite::test
