#pragma once

#include "kite/render/Texture2D.h"
#include "tests/support/GLTestFixture.h"

#include <string>

namespace kite::test {

// Full path of a font of Debian's fonts-dejavu-core package (installed by scripts/setup-deps), found
// through fontconfig, else at its known path. family is a DejaVu family such as "DejaVu Sans".
std::string dejaVuFontPath(const std::string& family = "DejaVu Sans");

// A GL test with the path of DejaVu Sans; the content scale factor goes back to 1 after each test.
class FontTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        path = dejaVuFontPath();
        ASSERT_FALSE(path.empty()) << "DejaVu Sans is missing (fonts-dejavu-core)";
    }
    void TearDown() override { Texture2D::setContentScaleFactor(1.0f); }

    std::string path;
};

}  // namespace kite::test
