#include "tests/support/GLTestFixture.h"

#include <link.h>

#include <cstring>

namespace kite::test {
namespace {

// Whether Mesa's GL driver (its *_dri.so or libgallium) is mapped in this process.
bool glDriverLoaded()
{
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   const char* path = info->dlpi_name;
                   return path && (std::strstr(path, "_dri.so") || std::strstr(path, "libgallium")) ? 1 : 0;
               },
               nullptr)
        != 0;
}

// Without the fixture: this test's display is the only one, and closing it closes the last window.
TEST(DisplayLifetimeTest, ClosingTheLastDisplayKeepsTheGLDriverLoaded)
{
    std::unique_ptr<host::Display> display = host::Display::open(host::DisplayConfig());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(glDriverLoaded());
    display.reset();
    EXPECT_TRUE(glDriverLoaded()) << "the driver's process-lifetime blocks must stay reachable to the end";
}

using DisplayTest = GLTestFixture;

TEST_F(DisplayTest, ClearsToAColourAndReadsItBack)
{
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto rgba = readPixel(10, 20);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_NEAR(rgba[1], 128, 1);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DisplayTest, ReportsTheDrawableSizeAndTheAskedBits)
{
    int width = 0, height = 0;
    display()->drawableSize(width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
}

}  // namespace
}  // namespace kite::test
