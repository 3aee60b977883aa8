/*
 * Checks the XML skeleton reader. Each test writes a skeleton file through ArmatureFiles, then
 * reads the registered armature, movement, track and sub-texture records back from the
 * ArmatureDataManager singleton. heroXml fixes the armature, its two bones and the walk movement
 * header, so tests vary only the tracks, extra root content such as a TextureAtlas, and the
 * version attribute. The checks cover unit conversion, frame numbering by length with a closing
 * frame, colour and blend attributes, parent-relative child tracks and malformed documents. The
 * last test builds and plays an armature from XML through the ArmatureTest fixture.
 */
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DataReaderHelper.h"
#include "tests/editor/ArmatureFiles.h"
#include "tests/editor/ArmatureTestFixture.h"

#include <GLES2/gl2.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kite;
using namespace kite::editor;
using kite::test::ArmatureFiles;

namespace {

ArmatureDataManager* registry()
{
    return ArmatureDataManager::getInstance();
}

// A skeleton "hero" of a bone "body" with a child bone "arm", one movement "walk", and the given
// extra content inside the root (more animations, a texture atlas).
std::string heroXml(const std::string& walkTracks, const std::string& extra = "", const std::string& version = "1.5")
{
    // The version goes into the skeleton's attribute. walk's header always sets dr 20, to 4, drTW
    // 30, lp 0 and twE 2, which the first test reads back.
    return R"(<?xml version="1.0"?>
<skeleton name="hero" version=")"
        + version + R"(">
  <armatures>
    <armature name="hero">
      <b name="body" z="2"><d name="torso.png"/><d name="shield" isArmature="1"/><d name="flat.png" isArmature="0"/></b>
      <b name="arm" parent="body" z="5"/>
    </armature>
  </armatures>
  <animations>
    <animation name="hero">
      <mov name="walk" dr="20" to="4" drTW="30" lp="0" twE="2">)"
        + walkTracks + R"(</mov>
    </animation>
  </animations>
)" + extra
        + "</skeleton>";
}

MovementBoneData* walkTrack(const std::string& bone)
{
    AnimationData* animation = registry()->getAnimationData("hero");
    // Any link may be missing, so a null result tells tests that the bone or movement was left
    // out.
    MovementData* walk = animation ? animation->getMovement("walk") : nullptr;
    return walk ? walk->getMovementBoneData(bone) : nullptr;
}

TEST(DataReaderXmlTest, AFileRegistersItsSkeletonMovementsAndSubTextures)
{
    ArmatureFiles files;
    // Skews are given in degrees: kX 30 becomes 30 × π/180, while kY 90 becomes −π/2, negated like
    // y itself. The pivot pX 20 of width 40 gives 0.5, and pY 10 of height 40 gives 1 − 10/40 =
    // 0.75. Contour y values are negated too.
    files.add("hero.xml",
        heroXml(R"(<b name="body" sc="2" dl="0.5"><f dr="2" x="4" y="10" kX="30" kY="90" cX="2" cY="3" z="1" dI="1"
                   evt="step" sd="hit.mp3" sdE="swish" mov="spin" tweenFrame="false" twR="1" twE="NaN"/></b>)",
            R"(<TextureAtlas><SubTexture name="torso" pX="20" pY="10" width="40" height="40">
                 <con><con_vt x="1" y="2"/><con_vt x="3" y="-4"/></con></SubTexture></TextureAtlas>)"));

    ArmatureData* armature = registry()->getArmatureData("hero");
    ASSERT_NE(armature, nullptr);
    // The armature's dataVersion is expected as 0.1 even though the skeleton says 1.5.
    EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);
    BoneData* body = armature->getBoneData("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->zOrder, 2);
    EXPECT_TRUE(body->parentName.empty());
    ASSERT_EQ(body->displayDataList.size(), 3);
    EXPECT_EQ(body->displayDataList.at(0)->displayType, CS_DISPLAY_SPRITE);
    EXPECT_EQ(body->displayDataList.at(0)->displayName, "torso.png");
    EXPECT_EQ(body->displayDataList.at(1)->displayType, CS_DISPLAY_ARMATURE);
    EXPECT_EQ(body->displayDataList.at(1)->displayName, "shield");
    EXPECT_EQ(body->displayDataList.at(2)->displayType, CS_DISPLAY_SPRITE);
    EXPECT_EQ(armature->getBoneData("arm")->parentName, "body");

    MovementData* walk = registry()->getAnimationData("hero")->getMovement("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->duration, 20);
    EXPECT_EQ(walk->durationTo, 4);
    EXPECT_EQ(walk->durationTween, 30);
    EXPECT_FALSE(walk->loop);
    EXPECT_EQ(walk->tweenEasing, 3) << "easing 2 is stored as 3";

    // The track's dl of 0.5 is expected to become 0.5 − 1 = −0.5.
    MovementBoneData* track = walkTrack("body");
    ASSERT_NE(track, nullptr);
    EXPECT_FLOAT_EQ(track->scale, 2.0f);
    EXPECT_FLOAT_EQ(track->delay, -0.5f) << "a positive delay is moved back by a whole movement";
    ASSERT_EQ(track->frameList.size(), 2) << "a closing frame follows the last one";
    const FrameData* frame = track->frameList.at(0);
    EXPECT_FLOAT_EQ(frame->x, 4.0f);
    EXPECT_FLOAT_EQ(frame->y, -10.0f) << "y points down in the file";
    EXPECT_FLOAT_EQ(frame->skewX, 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(frame->skewY, static_cast<float>(-M_PI / 2));
    EXPECT_FLOAT_EQ(frame->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(frame->scaleY, 3.0f);
    EXPECT_EQ(frame->zOrder, 1);
    EXPECT_EQ(frame->displayIndex, 1);
    EXPECT_EQ(frame->strEvent, "step");
    EXPECT_EQ(frame->strSound, "hit.mp3");
    EXPECT_EQ(frame->strSoundEffect, "swish");
    EXPECT_EQ(frame->strMovement, "spin");
    EXPECT_FALSE(frame->isTween);
    EXPECT_FLOAT_EQ(frame->tweenRotate, 1.0f);
    EXPECT_EQ(frame->tweenEasing, 0) << "\"NaN\" means no easing";
    EXPECT_FALSE(frame->hasColor);

    TextureData* torso = registry()->getTextureData("torso");
    ASSERT_NE(torso, nullptr);
    EXPECT_FLOAT_EQ(torso->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(torso->pivotY, 0.75f) << "measured from the bottom";
    EXPECT_FLOAT_EQ(torso->width, 0.0f) << "the XML sub-texture keeps no size";
    ASSERT_EQ(torso->contourDataList.size(), 1);
    EXPECT_EQ(torso->contourDataList.at(0)->vertexList, (std::vector<Vec2> { Vec2(1, -2), Vec2(3, 4) }));
}

TEST(DataReaderXmlTest, FramesAreNumberedByTheirLengthsAndTheTrackIsClosed)
{
    ArmatureFiles files;
    // Lengths 2, 3 and 1 give starts 0, 2 and 5, plus a closing frame at 6, which is also the
    // duration. dl 1 becomes 1 − 1 = 0.
    files.add("hero.xml", heroXml(R"(<b name="body" dl="1"><f dr="2" x="1"/><f dr="3" x="2"/><f dr="1" x="3"/></b>)"));

    MovementBoneData* track = walkTrack("body");
    ASSERT_NE(track, nullptr);
    EXPECT_FLOAT_EQ(track->delay, 0.0f);
    ASSERT_EQ(track->frameList.size(), 4);
    const int expected[] = { 0, 2, 5, 6 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(track->frameList.at(i)->frameID, expected[i]) << "frame " << i;
    EXPECT_FLOAT_EQ(track->frameList.at(3)->x, 3.0f) << "the closing frame holds the last pose";
    EXPECT_FLOAT_EQ(track->duration, 6.0f);
}

TEST(DataReaderXmlTest, ColourTransformsAndBlendModes)
{
    struct Case {
        const char* transform;
        int a, r, g, b;
    };
    // Each case gives only some attributes, so the other channels show the reader's defaults. The
    // −15 case shows a negative result is kept rather than clamped, and the 1e300 case shows an
    // overflowing product held at the int maximum.
    const Case cases[] = {
        { R"(aM="50")", 227, 100, 100, 100 },
        { R"(a="0" aM="100")", 254, 100, 100, 100 },  // 2.55 x 100 falls just short of 255
        { R"(r="10" rM="-10" g="0" b="255" bM="0")", 100, -15, 0, 255 },
        { R"(aM="1e300")", 2147483647, 100, 100, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        ArmatureFiles files;
        files.add("hero.xml",
            heroXml(std::string(R"(<b name="body"><f dr="1"><colorTransform )") + c.transform + "/></f></b>"));
        ASSERT_NE(walkTrack("body"), nullptr);
        const FrameData* frame = walkTrack("body")->frameList.at(0);
        EXPECT_TRUE(frame->hasColor);
        EXPECT_EQ(frame->a, c.a);
        EXPECT_EQ(frame->r, c.r);
        EXPECT_EQ(frame->g, c.g);
        EXPECT_EQ(frame->b, c.b);
    }

    ArmatureFiles files;
    // Five frames plus the closing frame make six. bd values 4 and 12 are expected to fall back to
    // premultiplied alpha.
    files.add("hero.xml", heroXml(R"(<b name="body"><f bd="3"/><f bd="5"/><f bd="8"/><f bd="4"/><f bd="12"/></b>)"));
    const Vector<FrameData*>& frames = walkTrack("body")->frameList;
    ASSERT_EQ(frames.size(), 6);
    EXPECT_EQ(frames.at(0)->blendFunc, (BlendFunc { GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA }));
    EXPECT_EQ(frames.at(1)->blendFunc, (BlendFunc { GL_ONE, GL_ONE_MINUS_SRC_COLOR }));
    EXPECT_EQ(frames.at(2)->blendFunc, (BlendFunc { GL_SRC_ALPHA, GL_ONE }));
    EXPECT_EQ(frames.at(3)->blendFunc, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(frames.at(4)->blendFunc, BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST(DataReaderXmlTest, AChildTrackIsRelativeToTheParentFrameAtItsStart)
{
    // The parent frames span 0-1 (x 10) and 2-4 (x 20); the child's frames start at 0, 1, 2 and 3.
    ArmatureFiles files;
    // Each arm frame subtracts the body frame whose span holds its start. Frames at 0 and 1 take x
    // 10, giving 30 − 10 = 20. Frames at 2 and 3, and the closing one at 5, take x 20, giving 10.
    // For y, 5 becomes −5 on both sides, so −5 − (−5) = 0.
    files.add("hero.xml", heroXml(R"(
        <b name="arm"><f dr="1" x="30"/><f dr="1" x="30"/><f dr="1" x="30"/><f dr="2" x="30" y="5"/></b>
        <b name="body"><f dr="2" x="10"/><f dr="3" x="20" y="5"/></b>)"));

    MovementBoneData* arm = walkTrack("arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->frameList.size(), 5);
    const float expectedX[] = { 20, 20, 10, 10, 10 };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(arm->frameList.at(i)->x, expectedX[i], 1e-4f) << "frame " << i;
    EXPECT_NEAR(arm->frameList.at(3)->y, 0.0f, 1e-4f) << "both y are turned before the parent is taken off";
    EXPECT_FLOAT_EQ(walkTrack("body")->frameList.at(1)->x, 20.0f) << "a top bone stays as it is";
}

TEST(DataReaderXmlTest, ToolVersionTwoRenamesPositionsAndPivots)
{
    ArmatureFiles files;
    // With version 2.0 the kite_ attributes are expected to win over x, y and pX. kite_x 7 gives x
    // 7 and kite_y 8 gives −8. kite_pX 10 of width 40 gives 0.25, and kite_pY 0 of height 20 gives
    // 1 − 0/20 = 1.
    files.add("hero.xml",
        heroXml(R"(<b name="body"><f kite_x="7" kite_y="8" x="100" y="100"/></b>)",
            R"(<TextureAtlas><SubTexture name="torso" kite_pX="10" pX="30" kite_pY="0" width="40" height="20"/></TextureAtlas>)",
            "2.0"));
    ASSERT_NE(walkTrack("body"), nullptr);
    EXPECT_FLOAT_EQ(walkTrack("body")->frameList.at(0)->x, 7.0f);
    EXPECT_FLOAT_EQ(walkTrack("body")->frameList.at(0)->y, -8.0f);
    EXPECT_FLOAT_EQ(registry()->getTextureData("torso")->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(registry()->getTextureData("torso")->pivotY, 1.0f);
}

TEST(DataReaderXmlTest, UnknownArmaturesAndBonesAreLeftOutAndEmptyImagesKeepTheCentre)
{
    ArmatureFiles files;
    // tail is not a bone of the skeleton, body has two tracks, and the sub-texture has no size.
    // ghost.xml has an animation but no armatures section.
    files.add("hero.xml",
        heroXml(R"(<b name="tail"><f x="1"/></b><b name="body"><f x="2"/></b><b name="body"><f x="3"/></b>)",
            R"(<TextureAtlas><SubTexture name="dot" pX="3" pY="4"/></TextureAtlas>)"));
    files.add("ghost.xml", R"(<skeleton><animations><animation name="ghost"><mov name="float"/></animation>
                              </animations></skeleton>)");

    EXPECT_EQ(walkTrack("tail"), nullptr) << "the skeleton has no such bone";
    ASSERT_NE(walkTrack("body"), nullptr);
    EXPECT_FLOAT_EQ(walkTrack("body")->frameList.at(0)->x, 2.0f) << "the first track of a bone counts";
    EXPECT_EQ(registry()->getAnimationData("ghost"), nullptr) << "no armature of that name";
    TextureData* dot = registry()->getTextureData("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_FLOAT_EQ(dot->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(dot->pivotY, 0.5f);
}

TEST(DataReaderXmlTest, BrokenOrEmptyDocumentsRegisterNothing)
{
    ArmatureFiles files;
    const std::string text = heroXml(R"(<b name="body"><f x="2"/></b>)");
    // Half a document, an empty file, a lone comment, 5000 unmatched brackets and 2000 unclosed
    // elements must all register nothing.
    files.add("cut.xml", text.substr(0, text.size() / 2));
    files.add("empty.xml", "");
    files.add("comment.xml", "<!-- nothing -->");
    files.add("brackets.xml", std::string(5000, '<'));
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<a>";
    files.add("nested.xml", deep);
    EXPECT_EQ(registry()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(registry()->getAnimationData("hero"), nullptr);

    // The well-formed file added after the failures still registers, showing the earlier failures
    // left the reader usable.
    files.add("hero.xml", text);
    EXPECT_NE(registry()->getAnimationData("hero"), nullptr);
}

// Takes files, scene, step and worldPosition from ArmatureTest.
class XmlArmaturePlayTest : public kite::test::ArmatureTest {};

TEST_F(XmlArmaturePlayTest, AnXmlArmatureBuildsAndPlaysEvenWithAHugeTrackScale)
{
    // A track scale of 1e10 must still leave the animation playing after five steps, with a finite
    // body position.
    files->add("hero.xml", heroXml(R"(<b name="body" sc="1e10"><f dr="10" x="0"/><f dr="10" x="40"/></b>)"));
    editor::Armature* armature = editor::Armature::create("hero");
    ASSERT_NE(armature, nullptr);
    scene->addChild(armature);
    armature->getAnimation()->play("walk");
    step(armature, 5);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_TRUE(std::isfinite(worldPosition(armature, "body").x));
}

}  // namespace
