/*
 * Checks Armature as a scene node: its size and anchor from the first pose, building and
 * rebuilding bones from registered data, and the parent links between bones. It also covers the
 * transforms of child bones and of the armature itself, how key frames set colour, z order,
 * blending and display index, and nested armatures. Each test builds a file with the JSON
 * builders, loads it through the ArmatureTest fixture and reads bones, displays and world
 * positions. stillMovement gives a looping 10-frame "stand" movement with the tracks passed in.
 */
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DisplayManager.h"
#include "kite/editor/Skin.h"
#include "tests/editor/ArmatureTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kite;
using namespace kite::editor;
using namespace kite::test::json;
using kite::test::ArmatureTest;

namespace {

using ArmatureNodeTest = ArmatureTest;

std::string stillMovement(const std::string& tracks)
{
    return movement("stand", 10, 0, true, tracks);
}

TEST_F(ArmatureNodeTest, SizeAndAnchorComeFromTheDisplaysOfTheFirstPose)
{
    // 16 x 16 squares centred at (-32, 8) and (52, 112): x from -40 to 60, y from 0 to 120.
    const std::string bones = bone("left", "", -32, 8) + ", " + bone("right", "", 52, 112);
    Armature* hero = load("hero",
        armatureFile("hero", bones, stillMovement(track("left", keyFrame(0)) + ", " + track("right", keyFrame(0)))));
    ASSERT_NE(hero, nullptr);
    // Traced: the width is 60 - (-40) = 100 and the height is 120 - 0 = 120; the anchor is the
    // origin's place in that box, 40 / 100 = 0.4 and 0 / 120 = 0.
    EXPECT_TRUE(hero->getContentSize().equals(Size(100, 120)));
    EXPECT_TRUE(hero->getAnchorPoint().equals(Vec2(0.4f, 0)));
    EXPECT_TRUE(hero->getOffsetPoints().equals(Vec2(40, 0)));
    EXPECT_TRUE(hero->getAnchorPointInPoints().equals(Vec2(40, 0)));

    hero->setPosition(200, 100);
    // With the origin at (200, 100) and 40 points of the box to its left, the box starts at x 160.
    const Rect box = hero->getBoundingBox();
    EXPECT_TRUE(box.equals(Rect(160, 100, 100, 120))) << "the skeleton's origin stays at the position";

    hero->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor at (0.5, 0.5) the box's centre moves to the position: 200 - 50 = 150 and 100
    // - 60 = 40.
    EXPECT_TRUE(hero->getBoundingBox().equals(Rect(150, 40, 100, 120)));
}

TEST_F(ArmatureNodeTest, AnArmatureWithoutDisplaysHasNoSize)
{
    // Body's display list is empty and the movement has no tracks.
    Armature* hero = load("hero", armatureFile("hero", bone("body", "", 5, 5, 0, ""), stillMovement("")));
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->getContentSize().equals(Size::ZERO));
    EXPECT_TRUE(hero->getAnchorPoint().equals(Vec2::ZERO));
    EXPECT_EQ(hero->getBone("body")->getDisplayRenderNode(), nullptr) << "no track: the display stays hidden";
}

TEST_F(ArmatureNodeTest, UnregisteredAndEmptyNamesBuildNoBones)
{
    // A name with no registered data gives null from create and false from init, with no bones;
    // play and update on such an armature must still do no harm.
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    auto* armature = new Armature();
    EXPECT_FALSE(armature->init("nobody"));
    EXPECT_TRUE(armature->getBoneDic().empty());
    armature->getAnimation()->play("walk");  // nothing to play, nothing breaks
    armature->update(1.0f / 60.0f);
    armature->release();

    // An empty name makes an armature called "new_armature" with no bones, and registers data
    // under that name.
    Armature* blank = Armature::create("");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getName(), "new_armature");
    EXPECT_TRUE(blank->getBoneDic().empty());
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("new_armature"), nullptr);
}

TEST_F(ArmatureNodeTest, InitAgainRebuildsTheBones)
{
    Armature* hero = load("hero",
        armatureFile("hero", bone("body", "", 100, 100), stillMovement(track("body", keyFrame(0, R"(, "x": 5)")))));
    ASSERT_NE(hero, nullptr);
    Bone* before = hero->getBone("body");
    // Calling init again on the same armature replaces its bones: the new body is a different
    // object, and the armature still has a single child.
    ASSERT_TRUE(hero->init("hero"));
    ASSERT_NE(hero->getBone("body"), nullptr);
    EXPECT_NE(hero->getBone("body"), before);
    EXPECT_EQ(hero->getChildrenCount(), 1);
    hero->getAnimation()->play("stand");
    // The rest x of 100 plus the key frame's x of 5.
    EXPECT_EQ(worldPosition(hero, "body"), Vec2(105, 100));
}

TEST_F(ArmatureNodeTest, BadParentChainsMakeTopBones)
{
    // a and b name each other, c names itself, and d names a bone that does not exist.
    const std::string bones = bone("a", "b", 0, 0) + ", " + bone("b", "a", 0, 0) + ", " + bone("c", "c", 0, 0) + ", "
        + bone("d", "missing", 0, 0);
    Armature* hero = load("hero", armatureFile("hero", bones, stillMovement("")));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getBoneDic().size(), 4);
    // Only the first link of the a/b cycle is kept: a gets b while b stays a top bone, so b, c and
    // d make three top bones.
    EXPECT_EQ(hero->getBone("a")->getParentBone(), hero->getBone("b"));
    EXPECT_EQ(hero->getBone("b")->getParentBone(), nullptr);
    EXPECT_EQ(hero->getBone("c")->getParentBone(), nullptr);
    EXPECT_EQ(hero->getBone("d")->getParentBone(), nullptr);
    EXPECT_EQ(hero->getTopBoneList().size(), 3);
    // An update must still run over these bones.
    hero->update(1.0f / 60.0f);
}

TEST_F(ArmatureNodeTest, BonesChangeParentsButNeverUnderTheirDescendants)
{
    const std::string bones
        = bone("root", "", 0, 0) + ", " + bone("arm", "root", 0, 0) + ", " + bone("hand", "arm", 0, 0);
    Armature* hero = load("hero", armatureFile("hero", bones, stillMovement("")));
    ASSERT_NE(hero, nullptr);
    Bone* root = hero->getBone("root");
    Bone* hand = hero->getBone("hand");

    // Hand is a descendant of root, so the change is refused and root stays a top bone.
    hero->changeBoneParent(root, "hand");
    EXPECT_EQ(root->getParentBone(), nullptr) << "refused";
    EXPECT_TRUE(hero->getTopBoneList().contains(root));

    // Moving hand under root also takes it out of arm's children.
    hero->changeBoneParent(hand, "root");
    EXPECT_EQ(hand->getParentBone(), root);
    EXPECT_FALSE(hero->getBone("arm")->getChildBones().contains(hand));

    hero->changeBoneParent(hand, "nobody");
    EXPECT_EQ(hand->getParentBone(), nullptr);
    EXPECT_TRUE(hero->getTopBoneList().contains(hand)) << "an unknown parent makes a top bone";

    // Removing arm leaves root and hand as the armature's two children; hand is already a top bone
    // by now.
    hero->removeBone(hero->getBone("arm"), true);
    EXPECT_EQ(hero->getBone("arm"), nullptr);
    EXPECT_EQ(hero->getChildrenCount(), 2);
    hero->update(1.0f / 60.0f);
}

TEST_F(ArmatureNodeTest, ChildBonesFollowTheirParentsTransform)
{
    // The root turned a quarter clockwise (skew x = -skew y = pi/2): the child's (10, 0) points down.
    const std::string bones = bone("root", "", 100, 100, 0, sprite("red.png"), R"(, "kX": 1.5707964, "kY": -1.5707964)")
        + ", " + bone("child", "root", 10, 0);
    const std::string move = movement("move", 11, 0, false,
        track("root", keyFrame(0) + ", " + keyFrame(10, R"(, "x": 50)")) + ", " + track("child", keyFrame(0)),
        R"(, "drTW": 10)");
    Armature* hero = load("hero", armatureFile("hero", bones, move));
    ASSERT_NE(hero, nullptr);
    // At rest, (10, 0) turned a quarter clockwise is (0, -10), and added to (100, 100) gives (100,
    // 90).
    EXPECT_NEAR(worldPosition(hero, "child").x, 100, 1e-3);
    EXPECT_NEAR(worldPosition(hero, "child").y, 90, 1e-3);

    hero->getAnimation()->play("move");
    // After 10 steps the root stands at x 150; the child keeps its offset and reads (150, 90).
    step(hero, 10);
    EXPECT_NEAR(worldPosition(hero, "child").x, 150, 1e-3) << "a moved parent moves its still child";
    EXPECT_NEAR(worldPosition(hero, "child").y, 90, 1e-3);

    hero->setPosition(200, 100);
    hero->setRotation(90);
    // Applying the root bone's node-to-world transform to the origin gives that bone's position in
    // the world.
    const Vec2 inWorld = PointApplyTransform(Vec2(), hero->getBone("root")->getNodeToWorldTransform());
    // (150, 100) in the armature, turned a quarter clockwise to (100, -150), then moved by (200, 100).
    EXPECT_NEAR(inWorld.x, 300, 1e-3) << "the armature's transform applies after the bone's";
    EXPECT_NEAR(inWorld.y, -50, 1e-3);
}

TEST_F(ArmatureNodeTest, RestPosesAddToKeyFramesFromVersionZeroThree)
{
    // "cX": 2 gives the bone a rest scale x of 2, and the bone rests at x 10 with z 2.
    const std::string bones = bone("body", "", 10, 0, 2, sprite("red.png"), R"(, "cX": 2)");
    const std::string move = stillMovement(track("body", keyFrame(0, R"(, "x": 5, "z": 3)")));
    for (const char* version : { "0.3", "0.2" }) {
        SCOPED_TRACE(version);
        kite::test::ArmatureFiles versionFiles;
        // A fresh ArmatureFiles for each version registers its own file and removes it at the end
        // of the iteration, so the next version's "hero" is the one loaded.
        versionFiles.add(std::string("hero") + version + ".ExportJson", armatureFile("hero", bones, move, version));
        Armature* hero = Armature::create("hero");
        ASSERT_NE(hero, nullptr);
        hero->getAnimation()->play("stand");
        Bone* body = hero->getBone("body");
        // For 0.3 the rest pose combines with the key frame: x 10 + 5 = 15 and z 2 + 3 = 5; for
        // 0.2 the key frame alone counts.
        const bool combined = std::string(version) == "0.3";
        EXPECT_FLOAT_EQ(body->getWorldInfo()->scaleX, combined ? 2.0f : 1.0f) << "1 + 2 - 1";
        EXPECT_FLOAT_EQ(body->getWorldInfo()->x, combined ? 15.0f : 5.0f);
        EXPECT_EQ(body->getLocalZOrder(), combined ? 5 : 3);
    }
}

TEST_F(ArmatureNodeTest, KeyFramesColourTheDisplayAndSetZAndBlending)
{
    // Every key frame uses this one look, so the colour and blend hold across all the spans.
    const std::string look = R"(, "color": { "r": 128, "g": 255, "b": 0, "a": 128 }, "bd_src": 1, "bd_dst": 1)";
    const std::string frames = keyFrame(0, look) + ", " + keyFrame(5, look) + ", " + keyFrame(9, R"(, "z": 4)" + look);
    const std::string bones = bone("body", "", 0, 0) + ", " + bone("other", "", 0, 0);
    Armature* hero = load("hero",
        armatureFile("hero", bones,
            movement(
                "glow", 10, 0, false, track("body", frames) + ", " + track("other", keyFrame(0)), R"(, "drTW": 9)"),
            "1.1"));
    ASSERT_NE(hero, nullptr);
    scene->addChild(hero);
    hero->getAnimation()->play("glow");
    step(hero, 1);
    Bone* body = hero->getBone("body");
    Node* display = body->getDisplayRenderNode();
    ASSERT_NE(display, nullptr);
    // The opacity of 128 comes from the colour's a channel.
    EXPECT_EQ(display->getColor(), Color3B(128, 255, 0));
    EXPECT_EQ(display->getOpacity(), 128);
    EXPECT_EQ(body->getBlendFunc(), (BlendFunc { 1, 1 }));
    EXPECT_TRUE(body->isBlendDirty());

    // Clearing the dirty flag first shows that setting the same pair again leaves it clear.
    body->setBlendDirty(false);
    body->setBlendFunc(BlendFunc { 1, 1 });
    EXPECT_FALSE(body->isBlendDirty()) << "the same pair again is no change";

    // Steps 1 + 5 = 6 pass the frame-5 key frame, whose z is unchanged, so the order of arrival
    // keeps its value; three more steps reach frame 9, whose z of 4 becomes the local z order.
    const int32_t arrival = body->getOrderOfArrival();
    step(hero, 5);
    EXPECT_EQ(body->getOrderOfArrival(), arrival) << "a key frame of unchanged z does not re-sort";
    step(hero, 3);
    EXPECT_EQ(body->getLocalZOrder(), 4);

    hero->setColor(Color3B(0, 128, 255));
    // Worked channel by channel: (0 * 128, 128 * 255, 255 * 0) / 255 = (0, 128, 0).
    EXPECT_EQ(display->getColor(), Color3B(0, 128, 0)) << "the armature's colour times the key frame's";
}

TEST_F(ArmatureNodeTest, ADisplayIndexPastTheListHidesTheDisplay)
{
    // The display index of 3 at frame 5 is past the bone's single display.
    const std::string frames = keyFrame(0) + ", " + keyFrame(5, R"(, "dI": 3)") + ", " + keyFrame(9, R"(, "dI": 0)");
    Armature* hero = load("hero", armatureFile("hero", bone("body", "", 0, 0), stillMovement(track("body", frames))));
    ASSERT_NE(hero, nullptr);
    hero->getAnimation()->play("stand");
    EXPECT_NE(hero->getBone("body")->getDisplayRenderNode(), nullptr);
    // After 6 updates the playhead is past frame 5, inside the span with index 3.
    step(hero, 6);
    EXPECT_EQ(hero->getBone("body")->getDisplayRenderNode(), nullptr);
    step(hero, 4);
    EXPECT_NE(hero->getBone("body")->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureNodeTest, NestedArmaturesPlayTheirOwnMovementsButNeverContainThemselves)
{
    // Sword has two movements; shine moves the blade to x 9 over 9 frames.
    const std::string sword = armatureFile("sword", bone("blade", "", 0, 0, 0, sprite("white.png")),
        movement(
            "shine", 10, 0, true, track("blade", keyFrame(0) + ", " + keyFrame(9, R"(, "x": 9)")), R"(, "drTW": 9)")
            + ", " + movement("rest", 10, 0, true, track("blade", keyFrame(0))));
    files->add("sword.ExportJson", sword);
    // Here the display name names the armature to nest.
    const std::string nested = R"({ "displayType": 1, "name": "sword" })";
    const std::string itself = R"({ "displayType": 1, "name": "hero" })";
    const std::string bones = bone("hand", "", 50, 0, 0, nested) + ", " + bone("loop", "", 0, 0, 0, itself);
    Armature* hero = load("hero",
        armatureFile("hero", bones, stillMovement(track("hand", keyFrame(0)) + ", " + track("loop", keyFrame(0)))));
    ASSERT_NE(hero, nullptr);

    Bone* hand = hero->getBone("hand");
    Armature* child = hand->getChildArmature();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getParentBone(), hand);
    EXPECT_EQ(hand->getDisplayRenderNodeType(), CS_DISPLAY_ARMATURE);
    // Loop's display names hero itself, so no display is built for it.
    EXPECT_EQ(hero->getBone("loop")->getDisplayRenderNode(), nullptr) << "an armature cannot show itself";

    child->getAnimation()->play("shine");
    hero->getAnimation()->play("stand");
    step(hero, 9);
    // The blade's x of 9 adds to the hand's x of 50, giving 59.
    EXPECT_NEAR(worldPosition(child, "blade").x, 59, 1e-3) << "the blade moves in the hand's space";
}

}  // namespace

namespace {

TEST_F(ArmatureNodeTest, OneArmatureShowsAtMostSixtyFourNestedArmatures)
{
    // Leaf is registered first so that each of the 70 bones can name it.
    files->add("leaf.ExportJson", armatureFile("leaf", bone("stem", "", 0, 0), stillMovement("")));
    std::string bones;
    for (int i = 0; i < 70; ++i)
        bones
            += (i ? ", " : "") + bone("b" + std::to_string(i), "", 0, 0, 0, R"({ "displayType": 1, "name": "leaf" })");
    Armature* tree = load("tree", armatureFile("tree", bones, stillMovement("")));
    ASSERT_NE(tree, nullptr);
    int built = 0;
    // Counts the bones whose first decorative display was actually built; only 64 of the 70 get
    // one.
    for (Bone* bone : tree->getBoneList())
        built += bone->getDisplayManager()->getDecorativeDisplayByIndex(0)->getDisplay() != nullptr;
    EXPECT_EQ(built, 64);
}

}  // namespace
