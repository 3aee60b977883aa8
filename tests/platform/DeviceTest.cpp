#include "kite/platform/ios/Device.h"

#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kite {
namespace {

// The size of the bitmap getTextureDataForText makes; (-1, -1) when it makes none.
Size renderedSize(const char* text, const FontDefinition& definition)
{
    int width = -1;
    int height = -1;
    bool premultiplied = false;
    Device::getTextureDataForText(text, definition, 0x11, width, height, premultiplied);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

TEST(DeviceTest, MeasuredTextIsWhatTheBitmapIsMadeAround)
{
    const std::string font = test::dejaVuFontPath();
    ASSERT_FALSE(font.empty());
    const Size line = Device::measureText("ab", font, 20, Size::ZERO);
    ASSERT_GT(line.width, 10.0f);
    ASSERT_GT(line.height, 10.0f);

    struct Case {
        const char* text;
        Size box;
        float stroke;
        int lines;  // of the measured text
    };
    const Case cases[] = {
        { "ab ab ab", Size(0, 0), 0, 1 },
        { "ab ab ab", Size(-5, -5), 0, 1 },  // unbounded too
        { "ab\nab", Size(0, 0), 0, 2 },
        { "ab ab ab", Size(line.width + 2, 0), 0, 3 },  // wraps
        { "ab ab ab", Size(line.width + 2, 500), 0, 3 },  // wraps inside a taller box
        { "ab", Size(300, 100), 0, 1 },  // a box larger than the text
        { "ab ab ab", Size(0, 0), 1.5f, 1 },  // the stroke adds 2 pixels a side to the bitmap alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.box.width) + " x "
            + std::to_string(c.box.height));
        FontDefinition definition;
        definition._fontName = font;
        definition._fontSize = 20;
        definition._dimensions = c.box;
        definition._stroke._strokeEnabled = c.stroke > 0;
        definition._stroke._strokeSize = c.stroke;
        const Size measured = Device::measureText(c.text, font, 20, c.box);
        EXPECT_EQ(measured.height, c.lines * line.height);
        const float border = 2 * std::ceil(c.stroke);
        EXPECT_EQ(renderedSize(c.text, definition),
            Size(std::max(c.box.width, measured.width) + border, std::max(c.box.height, measured.height) + border));
    }

    EXPECT_EQ(Device::measureText("", font, 20, Size::ZERO), Size::ZERO);
    EXPECT_EQ(Device::measureText(nullptr, font, 20, Size::ZERO), Size::ZERO);
    EXPECT_EQ(Device::measureText("ab", font, 0, Size::ZERO), Size::ZERO);
}

}  // namespace
}  // namespace kite
