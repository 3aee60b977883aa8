/*
 * Shared fixture for UI tests: a director with an 800 x 480 test view and a running scene, RGBA
 * colours to compare pixels against, and helpers that feed a single touch through the view's
 * handlers. A test adds nodes to scene, calls frame() to draw, and then uses begin, move, end,
 * cancel or tap.
 */
#pragma once

#include "kite/scene/Scene.h"
#include "kite/scene/SpriteFrameCache.h"
#include "tests/support/DirectorTestSupport.h"

#include <array>
#include <cstdint>
#include <string>

namespace kite::test {

// The UI asset folder, built from the test file directory the build defines.
inline const std::string kUIFiles = std::string(KITE_TEST_FILES_DIR) + "ui/";

using Pixel = std::array<uint8_t, 4>;
// Full-alpha RGBA bytes, the form readPixel results are compared in.
inline const Pixel kRed { 255, 0, 0, 255 };
inline const Pixel kGreen { 0, 255, 0, 255 };
inline const Pixel kBlue { 0, 0, 255, 255 };
inline const Pixel kWhite { 255, 255, 255, 255 };
inline const Pixel kYellow { 255, 255, 0, 255 };
inline const Pixel kCyan { 0, 255, 255, 255 };
inline const Pixel kMagenta { 255, 0, 255, 255 };
inline const Pixel kOrange { 255, 128, 0, 255 };
inline const Pixel kGrey { 128, 128, 128, 255 };
inline const Pixel kBlack { 0, 0, 0, 255 };

// A running scene on an 800 x 480 view whose design size is its frame size: world points are
// pixels. Touches are given in GL coordinates.
class UITest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        view = TestGLView::create(800.0f, 480.0f);
        director->setOpenGLView(view);
        scene = Scene::create();
        director->runWithScene(scene);
        frame();  // the zero frame a start begins with
        frame();
    }
    // Clears the sprite frame cache so frames loaded in one test do not carry into the next.
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    // Sends one touch with id 1 through the given view handler. y is flipped from GL to view rows,
    // so GL y 100 becomes 380.
    void touch(void (GLView::*phase)(int32_t, const int64_t[], const float[], const float[]), float x, float y)
    {
        const int64_t id = 1;
        const float viewY = 480.0f - y;
        (view->*phase)(1, &id, &x, &viewY);
    }
    void begin(float x, float y) { touch(&GLView::handleTouchesBegin, x, y); }
    void move(float x, float y) { touch(&GLView::handleTouchesMove, x, y); }
    void end(float x, float y) { touch(&GLView::handleTouchesEnd, x, y); }
    void cancel(float x, float y) { touch(&GLView::handleTouchesCancel, x, y); }
    // A press and a release at one point, with no move between them.
    void tap(float x, float y)
    {
        begin(x, y);
        end(x, y);
    }

    TestGLView* view = nullptr;
    Scene* scene = nullptr;
};

}  // namespace kite::test
