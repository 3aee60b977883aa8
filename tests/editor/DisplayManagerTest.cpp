/*
 * Checks how a bone's DisplayManager builds and switches its list of decorative displays loaded
 * from armature JSON. Each test composes a file with the ArmatureTest fixture's sprite, bone,
 * movement, track and keyFrame helpers, loads the armature, and then inspects one of three things:
 * the bone's manager, the Skin node it shows, or its ColliderDetector. Key frames carrying "dI"
 * switch the shown index as step advances the animation. The frame count passed to step therefore
 * decides which key frames have been passed.
 */
#include "kite/editor/DisplayManager.h"
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/ColliderDetector.h"
#include "kite/editor/Skin.h"
#include "tests/editor/ArmatureTestFixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace kite;
using namespace kite::editor;
using namespace kite::test::json;
using kite::test::ArmatureTest;

namespace {

using DisplayManagerTest = ArmatureTest;

TEST_F(DisplayManagerTest, SpriteDisplaysFindTheirFrameAndSubTexture)
{
    // Five entries: a name with an extension, one without, an empty name, a frame absent from the
    // cache, and a raw record of displayType 0 whose skin data carries a skew of 0.5.
    const std::string displays = sprite("green.png") + ", " + sprite("blue") + ", " + sprite("") + ", "
        + sprite("missing.png") + R"(, { "displayType": 0, "name": "red", "skin_data": [{ "kX": 0.5, "kY": 0 }] })";
    Armature* hero = load("hero",
        armatureFile(
            "hero", bone("body", "", 0, 0, 0, displays), movement("stand", 10, 0, true, track("body", keyFrame(0)))));
    ASSERT_NE(hero, nullptr);
    DisplayManager* displaysOfBody = hero->getBone("body")->getDisplayManager();
    // All five entries stay in the list, including the one that gets no node.
    ASSERT_EQ(displaysOfBody->getDecorativeDisplayList().size(), 5);

    // Casts each entry's display to Skin; the result is null when the entry has no node.
    auto skinAt = [&](int index) {
        return dynamic_cast<Skin*>(displaysOfBody->getDecorativeDisplayByIndex(index)->getDisplay());
    };
    ASSERT_NE(skinAt(0), nullptr);
    EXPECT_EQ(skinAt(0)->getDisplayName(), "green.png");
    EXPECT_TRUE(skinAt(0)->getAnchorPoint().equals(Vec2(0.5f, 0.5f))) << "the pivot of sub-texture \"green\"";
    ASSERT_NE(skinAt(1), nullptr);
    EXPECT_EQ(skinAt(1)->getDisplayName(), "blue.png") << "a name without extension finds the same frame";
    ASSERT_NE(skinAt(2), nullptr) << "an empty name gives a blank skin";
    EXPECT_EQ(skinAt(3), nullptr) << "a frame the cache lacks gives no node";
    ASSERT_NE(skinAt(4), nullptr);
    // kX is read in radians and shown in degrees: 0.5 × 180 / π ≈ 28.64789.
    EXPECT_NEAR(skinAt(4)->getRotationSkewX(), 28.64789f, 1e-4);
    EXPECT_FLOAT_EQ(skinAt(4)->getScaleX(), 1.0f);

    // Index 3 exists but holds no node, so asking for it leaves the manager showing nothing.
    displaysOfBody->changeDisplayWithIndex(3, false);
    EXPECT_EQ(displaysOfBody->getDisplayRenderNode(), nullptr) << "showing an entry without a node shows nothing";
    displaysOfBody->changeDisplayWithIndex(1, true);
    EXPECT_EQ(displaysOfBody->getDisplayRenderNode(), skinAt(1));
    EXPECT_TRUE(displaysOfBody->isForceChangeDisplay());
    displaysOfBody->changeDisplayWithIndex(1, false);
    EXPECT_FALSE(displaysOfBody->isForceChangeDisplay()) << "the same index changes only the force flag";
    EXPECT_EQ(displaysOfBody->getDisplayRenderNode(), skinAt(1));

    // Index -1 hides the current display: there is no node and the type falls back to
    // CS_DISPLAY_MAX. Asking for -1 a second time keeps the index at -1.
    displaysOfBody->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(displaysOfBody->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(displaysOfBody->getDisplayRenderNodeType(), CS_DISPLAY_MAX);
    displaysOfBody->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(displaysOfBody->getCurrentDisplayIndex(), -1);
}

TEST_F(DisplayManagerTest, AForcedDisplayIsKeptAgainstKeyFrames)
{
    const std::string displays = sprite("red.png") + ", " + sprite("green.png");
    const std::string frames = keyFrame(0) + ", " + keyFrame(5, R"(, "dI": 1)") + ", " + keyFrame(9);
    Armature* hero = load("hero",
        armatureFile(
            "hero", bone("body", "", 0, 0, 0, displays), movement("stand", 10, 0, true, track("body", frames))));
    ASSERT_NE(hero, nullptr);
    Bone* body = hero->getBone("body");
    // Index 0 is forced before playing, so by frame 7 the key frame at 5, which asks for index 1,
    // must have had no effect.
    body->changeDisplayWithIndex(0, true);
    hero->getAnimation()->play("stand");
    step(hero, 7);
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 0);
}

TEST_F(DisplayManagerTest, AHiddenSkinDrawsNothingAndAShownOneCoversItsBox)
{
    Armature* hero = load("hero",
        armatureFile("hero", bone("body", "", 30, 40), movement("stand", 10, 0, true, track("body", keyFrame(0)))));
    ASSERT_NE(hero, nullptr);
    auto* skin = static_cast<Skin*>(hero->getBone("body")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    skin->updateTransform();
    // The sub-texture is 16 by 16 and centred on the bone at (30, 40): 30 − 8 = 22 and 30 + 8 = 38
    // in x, and 32 and 48 in y.
    EXPECT_EQ(skin->getQuad().bl.position, Vec3(22, 32, 0));
    EXPECT_EQ(skin->getQuad().tr.position, Vec3(38, 48, 0));

    hero->setPosition(100, 0);
    // containPoint works in world space. With the armature moved 100 to the right, the box spans x
    // 122..138, so x 130 is inside and x 140 is outside.
    EXPECT_TRUE(hero->getBone("body")->getDisplayManager()->containPoint(Vec2(100 + 30, 40)));
    EXPECT_FALSE(hero->getBone("body")->getDisplayManager()->containPoint(Vec2(100 + 40, 40)));

    // Hiding the manager collapses the quad to zeros and makes a formerly inside point miss.
    hero->getBone("body")->getDisplayManager()->setVisible(false);
    skin->updateTransform();
    EXPECT_EQ(skin->getQuad().bl.position, Vec3());
    EXPECT_EQ(skin->getQuad().tr.position, Vec3());
    EXPECT_FALSE(hero->getBone("body")->getDisplayManager()->containPoint(Vec2(130, 40)));
}

TEST_F(DisplayManagerTest, CollidersOfTheShownSubTextureFollowTheBone)
{
    const std::string bones = bone("body", "", 100, 50, 0, sprite("white.png") + ", " + sprite("red.png"));
    const std::string frames = keyFrame(0) + ", " + keyFrame(5, R"(, "dI": 1)") + ", " + keyFrame(9);
    std::string text = armatureFile("hero", bones, movement("stand", 10, 0, false, track("body", frames)));
    // The white square again, now anchored at its corner and with an outline (the later record wins).
    const std::string outlined = R"(, { "name": "white", "pX": 0, "pY": 0, "contour_data": [{ "vertex": [
        { "x": 0, "y": 0 }, { "x": 4, "y": 0 }, { "x": 4, "y": 4 }] }] } ], "config_file_path")";
    // The searched text is 22 characters long. Replacing it puts the outlined record just before
    // the array closes, ahead of the config_file_path key.
    text.replace(text.find(R"( ], "config_file_path")"), 22, outlined);
    Armature* hero = load("hero", text);
    ASSERT_NE(hero, nullptr);
    Bone* body = hero->getBone("body");
    ColliderDetector* detector = body->getColliderDetector();
    ASSERT_NE(detector, nullptr);
    EXPECT_TRUE(detector->getActive());
    hero->getAnimation()->play("stand");
    step(hero, 1);
    const std::vector<Vec2>& points = detector->getColliderBodyList().at(0)->getCalculatedVertexList();
    ASSERT_EQ(points.size(), 3u);
    // The bone sits at (100, 50). The last vertex (4, 4) becomes the first point (104, 54), and
    // the first vertex (0, 0) becomes the last, at x 100.
    EXPECT_NEAR(points[0].x, 104, 1e-3) << "outlines are kept in reverse";
    EXPECT_NEAR(points[0].y, 54, 1e-3);
    EXPECT_NEAR(points[2].x, 100, 1e-3);

    // Seven frames in, the key frame at 5 has switched the bone to the red square. The bone then
    // has no detector, and the detector held here reports inactive.
    step(hero, 6);
    EXPECT_EQ(body->getColliderDetector(), nullptr) << "the red square has no outline";
    EXPECT_FALSE(detector->getActive());
}

}  // namespace
