/*
 * Opens one kWidth by kHeight display on first use and, before each test, makes its context
 * current and sets the viewport to cover all of it.
 */
#include "tests/support/GLTestFixture.h"

namespace kite::test {

host::Display* GLTestFixture::display()
{
    // Never closed: every test of the program draws into it.
    static host::Display* shared = [] {
        host::DisplayConfig config;
        config.width = kWidth;
        config.height = kHeight;
        // release gives up ownership, so nothing deletes the display; an empty result stays null.
        return host::Display::open(config).release();
    }();
    return shared;
}

void GLTestFixture::SetUp()
{
    ASSERT_NE(display(), nullptr) << "no OpenGL ES 2.0 context could be opened";
    ASSERT_TRUE(display()->makeCurrent());
    glViewport(0, 0, kWidth, kHeight);
}

std::array<uint8_t, 4> GLTestFixture::readPixel(int x, int y)
{
    std::array<uint8_t, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace kite::test
