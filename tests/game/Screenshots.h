#pragma once

#include "tests/support/PngFile.h"

#include <cstdlib>
#include <string>

namespace game::test {

// Where screenshots go: the folder KITE_SCREENSHOT_DIR names, else "screenshots" in the build folder.
inline std::string screenshotFolder()
{
    const char* chosen = std::getenv("KITE_SCREENSHOT_DIR");
    return chosen && *chosen ? chosen : KITE_DEFAULT_SCREENSHOT_DIR;
}

// Saves the picture as "<folder>/<name>.png"; a failure is logged, as looking at the game is not a check.
inline void saveScreenshot(const std::string& name, const kite::test::RgbaPicture& picture)
{
    kite::test::writePng(screenshotFolder() + "/" + name + ".png", picture);
}

}  // namespace game::test
