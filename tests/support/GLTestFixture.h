#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "host/Display.h"

namespace kite::test {

// Gives a test a current OpenGL ES 2.0 context on the host display (offscreen in the test runs).
// The display is opened once per test program and kept, as a device keeps its GL layer.
class GLTestFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;

    void SetUp() override;

    // RGBA of the pixel at (x, y), GL coordinates (origin bottom left).
    static std::array<uint8_t, 4> readPixel(int x, int y);

    static host::Display* display();
};

}  // namespace kite::test
