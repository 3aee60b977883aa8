/*
 * Loads an armature whose one bone shows a particle display read from a plist in the test's file
 * store, then checks how the bone places, scales and steps the particle system. It also checks
 * that particles reach the window at the bone, that a missing plist leaves the display empty, and
 * that a system outliving its armature loses its parent. The sparkler helper writes dot.png and
 * spark.plist before loading, so each particle test calls it first. The last test switches a
 * nested armature's movement through a key frame's movement name.
 */
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DisplayManager.h"
#include "kite/scene/ParticleSystemQuad.h"
#include "tests/editor/ArmatureTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

using namespace kite;
using namespace kite::editor;
using namespace kite::test::json;
using kite::test::ArmatureTest;

namespace {

// A still white emitter: one particle of 10 points a frame at 60 frames a second, each living 1 s, in
// the folder's "dot.png".
const char* const kSparkPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>60</integer>
    <key>particleLifespan</key><real>1.0</real>
    <key>duration</key><real>-1.0</real>
    <key>emitterType</key><integer>0</integer>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>771</integer>
    <key>startParticleSize</key><real>10.0</real>
    <key>finishParticleSize</key><real>10.0</real>
    <key>startColorRed</key><real>1.0</real>
    <key>startColorGreen</key><real>1.0</real>
    <key>startColorBlue</key><real>1.0</real>
    <key>startColorAlpha</key><real>1.0</real>
    <key>finishColorRed</key><real>1.0</real>
    <key>finishColorGreen</key><real>1.0</real>
    <key>finishColorBlue</key><real>1.0</real>
    <key>finishColorAlpha</key><real>1.0</real>
    <key>textureFileName</key><string>dot.png</string>
</dict>
</plist>
)";

class ParticleDisplayTest : public ArmatureTest {
protected:
    // An armature whose bone "wand" at (100, 50), scaled 2 x 3, shows the given display.
    Armature* sparkler(const std::string& display)
    {
        // The texture is copied byte for byte from the test data folder into the store, under the
        // name the plist's textureFileName gives, so the emitter finds it beside spark.plist.
        std::ifstream dot(std::string(KITE_TEST_FILES_DIR) + "particles/dot.png", std::ios::binary);
        std::ostringstream image;
        image << dot.rdbuf();
        files->write("dot.png", image.str());
        files->write("spark.plist", kSparkPlist);
        // The trailing fragment adds cX 2 and cY 3 to the bone, the scale the tests expect on the
        // particle system; stand loops over 10 frames with one key frame at 0, so the bone never
        // moves.
        return load("sparkler",
            armatureFile("sparkler", bone("wand", "", 100, 50, 0, display, R"(, "cX": 2, "cY": 3)"),
                movement("stand", 10, 0, true, track("wand", keyFrame(0)))));
    }
};

// Display type 2 is the one the first test checks comes back as CS_DISPLAY_PARTICLE.
const char* const kSparks = R"({ "displayType": 2, "plist": "spark.plist" })";

TEST_F(ParticleDisplayTest, TheBoneMovesScalesAndStepsItsParticleSystem)
{
    Armature* hero = sparkler(kSparks);
    ASSERT_NE(hero, nullptr);
    Bone* wand = hero->getBone("wand");
    // A null from this cast means the bone shows something other than a quad particle system.
    auto* sparks = dynamic_cast<ParticleSystemQuad*>(wand->getDisplayRenderNode());
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(wand->getDisplayRenderNodeType(), CS_DISPLAY_PARTICLE);
    EXPECT_EQ(sparks->getParent(), hero) << "placed in the armature's space";
    // The count must be zero: the system's parent is the armature, yet the armature does not list
    // it among its children.
    EXPECT_EQ(std::count(hero->getChildren().begin(), hero->getChildren().end(), sparks), 0)
        << "but drawn by the armature, not as its child";

    hero->getAnimation()->play("stand");
    // The count is taken after play, so only the five steps below add to it; 60 particles living 1
    // s each give one a frame at 60 frames a second, hence before + 5 with a slack of one.
    const int before = sparks->getParticleCount();
    step(hero, 5);
    EXPECT_NEAR(sparks->getParticleCount(), before + 5, 1) << "about one particle a step";
    // Since the system's parent is the armature and not the bone, it takes the bone's
    // armature-space place (100, 50) and the bone's cX and cY as its own position and scale.
    EXPECT_EQ(sparks->getPosition(), worldPosition(hero, "wand"));
    EXPECT_EQ(sparks->getPosition(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(sparks->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sparks->getScaleY(), 3.0f);
}

TEST_F(ParticleDisplayTest, ParticlesDrawAtTheirBoneInTheWindow)
{
    Armature* hero = sparkler(kSparks);
    ASSERT_NE(hero, nullptr);
    // Moving the armature to (300, 100) makes the window position differ from the bone's armature
    // position, so the pixels test the conversion to world space.
    hero->setPosition(300, 100);
    scene->addChild(hero);
    hero->getAnimation()->play("stand");
    // Three frames let the emitter emit and draw before pixels are read.
    for (int i = 0; i < 3; ++i)
        frame();

    // Particles of 10 points, scaled 2 x 3 with the bone, where the bone is in the window.
    const Vec2 at = hero->convertToWorldSpace(worldPosition(hero, "wand"));
    // A 10-point particle scaled 2 x 3 covers 20 x 30 about its centre: 10 to each side in x and
    // 15 in y.
    const auto x = static_cast<int>(at.x);
    const auto y = static_cast<int>(at.y);
    using Pixel = std::array<uint8_t, 4>;
    EXPECT_EQ(readPixel(x, y), (Pixel { 255, 255, 255, 255 }));
    // Twelve up is inside the 15-point half height, so the pixel is white, though a 10-point half
    // width would not reach twelve sideways.
    EXPECT_EQ(readPixel(x, y + 12), (Pixel { 255, 255, 255, 255 })) << "taller by the bone's y scale";
    // Twelve right is past the 10-point half width and seventeen up past the 15-point half height,
    // so the window's black shows.
    EXPECT_EQ(readPixel(x + 12, y), (Pixel { 0, 0, 0, 255 }));
    EXPECT_EQ(readPixel(x, y + 17), (Pixel { 0, 0, 0, 255 }));
}

TEST_F(ParticleDisplayTest, AMissingParticleFileShowsNothing)
{
    Armature* hero = sparkler(R"({ "displayType": 2, "plist": "missing.plist" })");
    ASSERT_NE(hero, nullptr);
    Bone* wand = hero->getBone("wand");
    // The decorative display at index 0 keeps its data but has no display node when the plist
    // cannot be read, and playing does not bring a render node.
    EXPECT_EQ(wand->getDisplayManager()->getDecorativeDisplayByIndex(0)->getDisplay(), nullptr);
    hero->getAnimation()->play("stand");
    step(hero, 2);
    EXPECT_EQ(wand->getDisplayRenderNode(), nullptr);
}

TEST_F(ParticleDisplayTest, ParticlesThatOutliveTheirArmatureNoLongerPointAtIt)
{
    ParticleSystemQuad* sparks = nullptr;
    {
        Armature* hero = sparkler(kSparks);
        ASSERT_NE(hero, nullptr);
        sparks = dynamic_cast<ParticleSystemQuad*>(hero->getBone("wand")->getDisplayRenderNode());
        ASSERT_NE(sparks, nullptr);
        // The extra retain keeps the particle system alive after its armature is freed, so its
        // parent can still be read; the release at the end gives that reference back.
        sparks->retain();
    }
    // The armature was never added to a node, so clearing the current pool frees it.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();  // the armature goes
    EXPECT_EQ(sparks->getParent(), nullptr);
    sparks->release();
}

TEST_F(ParticleDisplayTest, AKeyFrameStartsAMovementOfTheNestedArmature)
{
    // sword is stored before hero loads because hero's hand bone names it with display type 1; it
    // has two movements, shine and rest.
    files->add("sword.ExportJson",
        armatureFile("sword", bone("blade", "", 0, 0, 0, sprite("white.png")),
            movement("shine", 10, 0, true, track("blade", keyFrame(0))) + ", "
                + movement("rest", 10, 0, true, track("blade", keyFrame(0)))));
    Armature* hero = load("hero",
        armatureFile("hero", bone("hand", "", 50, 0, 0, R"({ "displayType": 1, "name": "sword" })"),
            movement("stand", 10, 0, true, track("hand", keyFrame(0) + ", " + keyFrame(5)))));
    ASSERT_NE(hero, nullptr);
    Armature* sword = hero->getBone("hand")->getChildArmature();
    ASSERT_NE(sword, nullptr);
    // rest is started by hand so the test can see the moment the key frame changes it.
    sword->getAnimation()->play("rest");

    // Only the editor's XML and packed files name a nested movement: set it on the loaded key frame.
    MovementBoneData* hand
        = ArmatureDataManager::getInstance()->getAnimationData("hero")->getMovement("stand")->getMovementBoneData(
            "hand");
    // Frame data 1 is the hand track's second key frame, the one at frame 5; the name is set after
    // loading, on the data the manager keeps for hero.
    hand->getFrameData(1)->strMovement = "shine";
    hero->getAnimation()->play("stand");
    // Three steps stay before frame 5, so sword is still in rest; four more pass frame 5 and the
    // key frame switches it to shine.
    step(hero, 3);
    EXPECT_EQ(sword->getAnimation()->getCurrentMovementID(), "rest");
    step(hero, 4);
    EXPECT_EQ(sword->getAnimation()->getCurrentMovementID(), "shine") << "from the key frame at 5 on";
}

}  // namespace
