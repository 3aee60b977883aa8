#include "tests/support/TestFonts.h"

#include "host/TextRasterizer.h"

#include <unistd.h>

namespace kite::test {

std::string dejaVuFontPath(const std::string& family)
{
    // The host's lookup answers the default sans for an unknown family: only a DejaVu file will do.
    std::string path = host::TextRasterizer::resolveFontFile(family);
    if (path.find("DejaVu") != std::string::npos)
        return path;
    std::string file;
    for (char c : family) {
        if (c != ' ')
            file += c;
    }
    path = "/usr/share/fonts/truetype/dejavu/" + file + ".ttf";
    return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

}  // namespace kite::test
