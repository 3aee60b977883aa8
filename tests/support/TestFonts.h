#pragma once

#include <string>

namespace kite::test {

// Full path of a font of Debian's fonts-dejavu-core package (installed by scripts/setup-deps), found
// through fontconfig, else at its known path. family is a DejaVu family such as "DejaVu Sans".
std::string dejaVuFontPath(const std::string& family = "DejaVu Sans");

}  // namespace kite::test
