/*
 * Picks the screenshot folder from KITE_SCREENSHOT_DIR, or the build-time default when that is
 * unset or empty, and writes each picture there as a PNG.
 */
#include "tests/game/Screenshots.h"

#include <cstdlib>

namespace game::test {

std::string screenshotFolder()
{
    const char* chosen = std::getenv("KITE_SCREENSHOT_DIR");
    return chosen && *chosen ? chosen : KITE_DEFAULT_SCREENSHOT_DIR;
}

void saveScreenshot(const std::string& name, const kite::test::RgbaPicture& picture)
{
    kite::test::writePng(screenshotFolder() + "/" + name + ".png", picture);
}

}  // namespace game::test
