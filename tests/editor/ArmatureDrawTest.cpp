#include "kite/core/Value.h"
#include "kite/editor/Skin.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/SpriteFrameCache.h"
#include "tests/editor/ArmatureTestFixture.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using namespace kite::editor;
using namespace kite::test::json;
using kite::test::ArmatureTest;

namespace {

using Pixel = std::array<uint8_t, 4>;

// Draws armatures through the director into the 800 x 480 window (black clear colour).
class ArmatureDrawTest : public ArmatureTest {
protected:
    Armature* show(const std::string& bones, const std::string& tracks)
    {
        Armature* hero = load("hero", armatureFile("hero", bones, movement("stand", 10, 0, true, tracks)));
        EXPECT_NE(hero, nullptr);
        if (!hero)
            return nullptr;
        // At the origin, with the anchor that keeps the skeleton's origin there.
        scene->addChild(hero);
        hero->getAnimation()->play("stand");
        frame();
        return hero;
    }

    static void expectNear(const Pixel& actual, const Pixel& expected)
    {
        for (size_t i = 0; i < 3; ++i)
            EXPECT_LE(std::abs(actual[i] - expected[i]), 2) << "channel " << i << ": " << int(actual[i]);
    }
};

TEST_F(ArmatureDrawTest, BonesOfEqualZDrawInFileOrderAndHigherZOnTop)
{
    // "top" comes first in the file, but its parent "base" is made first: the file order still holds.
    // "front" has a higher z and is listed before both.
    const std::string bones = bone("front", "", 440, 240, 1, sprite("blue.png")) + ", "
        + bone("top", "base", 0, 0, 0, sprite("green.png")) + ", " + bone("base", "", 400, 240, 0, sprite("red.png"))
        + ", " + bone("under", "", 440, 240, 0, sprite("white.png"));
    show(bones,
        track("front", keyFrame(0)) + ", " + track("top", keyFrame(0)) + ", " + track("base", keyFrame(0)) + ", "
            + track("under", keyFrame(0)));
    expectNear(readPixel(400, 240), { 255, 0, 0, 255 });
    expectNear(readPixel(440, 240), { 0, 0, 255, 255 });
    expectNear(readPixel(420, 240), { 0, 0, 0, 255 });  // nothing between the squares
}

TEST_F(ArmatureDrawTest, KeyFramesChooseTheBlendFunction)
{
    // Half-alpha red over green: normally, then added.
    const std::string bones = bone("ground", "", 420, 240, 0, sprite("green.png")) + ", "
        + bone("plain", "", 412, 240, 1, sprite("half.png")) + ", "
        + bone("added", "", 428, 240, 1, sprite("half.png"));
    show(bones,
        track("ground", keyFrame(0)) + ", " + track("plain", keyFrame(0)) + ", "
            + track("added", keyFrame(0, R"(, "bd_src": 1, "bd_dst": 1)")));
    // Only the overlapping halves: x 412..420 and 420..436 over the ground's 412..428.
    expectNear(readPixel(414, 240), { 128, 127, 0, 255 });
    expectNear(readPixel(426, 240), { 128, 255, 0, 255 });
}

TEST_F(ArmatureDrawTest, AStraightAlphaTextureBlendsBySourceAlpha)
{
    // A sheet frame on a texture made from raw pixels, whose colours are not premultiplied.
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 128;
    }
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(
        pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 16, 16, Size(16, 16)));
    ASSERT_FALSE(texture->hasPremultipliedAlpha());
    ValueMap entry { { "x", Value(0) }, { "y", Value(0) }, { "width", Value(16) }, { "height", Value(16) },
        { "originalWidth", Value(16) }, { "originalHeight", Value(16) } };
    ValueMap frames { { "raw.png", Value(entry) } };
    SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary({ { "frames", Value(frames) } }, texture);
    texture->release();

    Armature* hero = show(bone("body", "", 400, 240, 0, sprite("raw.png")), track("body", keyFrame(0)));
    ASSERT_NE(hero, nullptr);
    auto* skin = static_cast<Skin*>(hero->getBone("body")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    expectNear(readPixel(400, 240), { 128, 0, 0, 255 });

    hero->setBlendFunc(BlendFunc { 1, 0 });
    frame();
    EXPECT_EQ(skin->getBlendFunc(), (BlendFunc { 1, 0 })) << "the armature's own choice comes next";
}

TEST_F(ArmatureDrawTest, AMovingBoneDrawsWhereItsPoseIs)
{
    Armature* hero = load("hero",
        armatureFile("hero", bone("body", "", 300, 240, 0, sprite("white.png")),
            movement("walk", 11, 0, false, track("body", keyFrame(0) + ", " + keyFrame(10, R"(, "x": 200)")),
                R"(, "drTW": 10)")));
    ASSERT_NE(hero, nullptr);
    scene->addChild(hero);
    hero->getAnimation()->play("walk");
    for (int i = 0; i < 6; ++i)
        frame();
    // The scheduler steps the armature once a frame from the frame after it entered: half way there.
    expectNear(readPixel(400, 240), { 255, 255, 255, 255 });
    expectNear(readPixel(300, 240), { 0, 0, 0, 255 });
}

}  // namespace
