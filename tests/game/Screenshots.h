#pragma once

#include "tests/support/PngFile.h"

#include <string>

namespace game::test {

// Where screenshots go: the folder KITE_SCREENSHOT_DIR names, else "screenshots" in the build folder.
std::string screenshotFolder();

// Saves the picture as "<folder>/<name>.png"; a failure is logged, as looking at the game is not a check.
void saveScreenshot(const std::string& name, const kite::test::RgbaPicture& picture);

}  // namespace game::test
