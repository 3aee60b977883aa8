#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Test programs run headless and muted, read the bundle from the source tree and write their settings
// into the build tree, whether started by CTest or by hand.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("KITE_BUNDLE_PATH", KITE_TEST_BUNDLE_PATH, 0);
    setenv("XDG_DATA_HOME", KITE_TEST_DATA_HOME, 0);
    setenv("XDG_CACHE_HOME", KITE_TEST_CACHE_HOME, 0);
    // Mesa keeps the shaders it compiled under the cache folder, and tests that give the settings a
    // scratch cache folder would compile every shader afresh: all tests share the build tree's. Mesa
    // makes only the last folder of that path and otherwise keeps nothing, so the path is made here:
    // each GL test then links the engine's shaders from the cache, about a quarter of its time.
    if (!getenv("MESA_SHADER_CACHE_DIR")) {
        const char* shaderCache = KITE_TEST_CACHE_HOME "/mesa_shader_cache";
        std::error_code ignored;
        std::filesystem::create_directories(shaderCache, ignored);
        setenv("MESA_SHADER_CACHE_DIR", shaderCache, 1);
    }
    // CTest runs several test programs at once: Mesa's software rasteriser draws in the calling thread
    // instead of starting a thread per core in each of them, which costs more time than it saves.
    setenv("LP_NUM_THREADS", "0", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
