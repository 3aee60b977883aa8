#pragma once

#include "kite/scene/BMFontConfiguration.h"
#include "kite/scene/Label.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"
#include "tests/support/TestFonts.h"

#include <array>
#include <cstdint>
#include <string>

namespace kite::test {

inline const std::string kFontFiles = std::string(KITE_TEST_FILES_DIR) + "fonts/";

using Pixel = std::array<uint8_t, 4>;

// Labels drawn through the director into the 800 x 480 window (black clear colour).
class LabelTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
        scene = Scene::create();
        director->runWithScene(scene);
        frame();  // the zero frame a start begins with
        fontPath = dejaVuFontPath();
    }
    void TearDown() override { FNTConfigRemoveCache(); }

    // A label of the grid bitmap font (letters 10 wide, lines 20 high) at the bottom left.
    Label* gridLabel(const std::string& text)
    {
        Label* label = Label::create();
        EXPECT_TRUE(label->setBMFontFilePath(kFontFiles + "grid.fnt"));
        label->setString(text);
        return label;
    }

    Label* place(Label* label, float x, float y)
    {
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(x, y);
        scene->addChild(label);
        return label;
    }

    Scene* scene = nullptr;
    std::string fontPath;
};

}  // namespace kite::test
