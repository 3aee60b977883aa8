/*
 * Checks how JSON armature files are read into the shared ArmatureDataManager registry. Each test
 * writes one or more files through ArmatureFiles, then looks up the armature, animation and
 * texture records by name. It compares their fields with the values in the file or with the
 * defaults the format gives. heroFile varies only the data version, the key frames and extra root
 * keys, so each test isolates one rule, such as version-dependent frame numbering, content scaling
 * or replacement by name. walkFrames returns the single track most of those tests inspect.
 */
#include "kite/editor/DataReaderHelper.h"
#include "kite/editor/ArmatureDataManager.h"
#include "tests/editor/ArmatureFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kite;
using namespace kite::editor;
using kite::test::ArmatureFiles;

namespace {

// All tests read from this one singleton instance, so names such as "hero" and "red" are looked up
// in a single shared registry.
ArmatureDataManager* registry()
{
    return ArmatureDataManager::getInstance();
}

// An armature "hero" of the given data version with one bone and one movement "walk" of one track;
// frames is the JSON of the track's key frames.
std::string heroFile(const std::string& version, const std::string& frames, const std::string& extra = "")
{
    // The extra text is spliced in right after the opening brace, so when it is not empty it must
    // end in a comma, as the content_scale caller does. The version is inserted unquoted, so it is
    // read as a JSON number.
    return R"({ )" + extra + R"( "armature_data": [{ "name": "hero", "version": )" + version + R"(,
          "bone_data": [{ "name": "body", "parent": "", "x": 10, "y": 20, "z": 3,
             "display_data": [{ "displayType": 0, "name": "red.png",
                               "skin_data": [{ "x": 4, "y": 6, "cX": 2 }] }] }] }],
      "animation_data": [{ "name": "hero", "mov_data": [{ "name": "walk", "dr": 20,
          "mov_bone_data": [{ "name": "body", "frame_data": [ )"
        + frames + R"( ] }] }] }],
      "texture_data": [{ "name": "red", "width": 16, "height": 16, "pY": 0.25,
          "contour_data": [{ "vertex": [{ "x": 1, "y": 2 }, { "x": 3, "y": 4 }, { "x": 5, "y": 6 }] }] }] })";
}

const Vector<FrameData*>& walkFrames()
{
    // Returned when any link in the chain is missing, so callers can call size() without a null
    // check. Being static, it outlives the call, which the reference return needs.
    static Vector<FrameData*> none;
    AnimationData* animation = registry()->getAnimationData("hero");
    if (!animation || !animation->getMovement("walk") || !animation->getMovement("walk")->getMovementBoneData("body"))
        return none;
    // The reference points into the registry's own track, so it is only good while that track is
    // not replaced or removed. Tests take it after their last file is added.
    return animation->getMovement("walk")->getMovementBoneData("body")->frameList;
}

TEST(DataReaderHelperTest, AFileRegistersItsArmatureAnimationAndSubTextures)
{
    ArmatureFiles files;
    // Only fi, x, twE and evt are given, so blendFunc, isTween and the movement's loop below show
    // the defaults for missing keys.
    files.add("hero.ExportJson", heroFile("1.0", R"({ "fi": 0, "x": 1, "twE": 3, "evt": "step" })"));

    ArmatureData* armature = registry()->getArmatureData("hero");
    ASSERT_NE(armature, nullptr);
    EXPECT_FLOAT_EQ(armature->dataVersion, 1.0f);
    BoneData* body = armature->getBoneData("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->zOrder, 3);
    EXPECT_FLOAT_EQ(body->scaleX, 1.0f);
    ASSERT_EQ(body->displayDataList.size(), 1);
    auto* skin = dynamic_cast<SpriteDisplayData*>(body->displayDataList.at(0));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->displayName, "red.png");
    // The skin's cX of 2 is read as its scaleX.
    EXPECT_FLOAT_EQ(skin->skinData.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(skin->skinData.skewX, 1.0f) << "a skin's skews default to 1, not 0";
    EXPECT_FLOAT_EQ(skin->skinData.skewY, 1.0f);

    ASSERT_EQ(walkFrames().size(), 1);
    EXPECT_EQ(walkFrames().at(0)->tweenEasing, 3);
    EXPECT_EQ(walkFrames().at(0)->strEvent, "step");
    EXPECT_EQ(walkFrames().at(0)->blendFunc, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(walkFrames().at(0)->isTween);
    MovementData* walk = registry()->getAnimationData("hero")->getMovement("walk");
    EXPECT_TRUE(walk->loop);
    EXPECT_EQ(walk->duration, 20);

    TextureData* red = registry()->getTextureData("red");
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->pivotX, 0.0f) << "a missing pivot is 0 in the file format";
    EXPECT_FLOAT_EQ(red->pivotY, 0.25f);
    ASSERT_EQ(red->contourDataList.size(), 1);
    const std::vector<Vec2>& points = red->contourDataList.at(0)->vertexList;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.front(), Vec2(5, 6)) << "the outline is kept in reverse";
    EXPECT_EQ(points.back(), Vec2(1, 2));

    // The names a file added are kept under the full path that files.path returns, not under the
    // bare file name.
    RelativeData* added = registry()->getRelativeData(files.path("hero.ExportJson"));
    EXPECT_EQ(added->armatures, std::vector<std::string> { "hero" });
    EXPECT_EQ(added->textures, std::vector<std::string> { "red" });
}

TEST(DataReaderHelperTest, ContentScaleAndAByteOrderMarkApplyToPositionsOnly)
{
    ArmatureFiles files;
    // The text starts with a UTF-8 byte order mark and uses the .json extension. content_scale 2
    // is expected to double bone, skin and frame positions (10 to 20, 4 to 8, 1 to 2). Scales,
    // texture sizes, pivots and contour points keep their file values.
    files.add(
        "hero.json", "\xEF\xBB\xBF" + heroFile("1.0", R"({ "fi": 0, "x": 1, "y": 2 })", R"("content_scale": 2,)"));

    BoneData* body = registry()->getArmatureData("hero")->getBoneData("body");
    EXPECT_FLOAT_EQ(body->x, 20.0f);
    EXPECT_FLOAT_EQ(body->y, 40.0f);
    auto* skin = static_cast<SpriteDisplayData*>(body->displayDataList.at(0));
    EXPECT_FLOAT_EQ(skin->skinData.x, 8.0f);
    EXPECT_FLOAT_EQ(skin->skinData.y, 12.0f);
    EXPECT_FLOAT_EQ(skin->skinData.scaleX, 2.0f) << "scales are not positions";
    ASSERT_EQ(walkFrames().size(), 1);
    EXPECT_FLOAT_EQ(walkFrames().at(0)->x, 2.0f);
    EXPECT_FLOAT_EQ(walkFrames().at(0)->y, 4.0f);
    TextureData* red = registry()->getTextureData("red");
    EXPECT_FLOAT_EQ(red->width, 16.0f);
    EXPECT_FLOAT_EQ(red->pivotY, 0.25f);
    EXPECT_EQ(red->contourDataList.at(0)->vertexList.back(), Vec2(1, 2));
}

TEST(DataReaderHelperTest, OldFilesCountFramesByLengthAndCloseTheTrack)
{
    ArmatureFiles files;
    // Version 0.2 numbers frames by their running length. The first starts at 0 and the second at
    // 0 + 3 = 3. A closing frame copying the last is added at 3 + 5 = 8, which also becomes the
    // track duration, and the fi of 9 is ignored.
    files.add("hero.ExportJson", heroFile("0.2", R"({ "dr": 3, "x": 1, "fi": 9 }, { "dr": 5, "x": 2 })"));

    const Vector<FrameData*>& frames = walkFrames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames.at(0)->frameID, 0) << "\"fi\" is not read before 0.3";
    EXPECT_EQ(frames.at(1)->frameID, 3);
    EXPECT_EQ(frames.at(2)->frameID, 8) << "a closing frame at the sum of the lengths";
    EXPECT_FLOAT_EQ(frames.at(2)->x, 2.0f) << "holding the last pose";
    EXPECT_FLOAT_EQ(
        registry()->getAnimationData("hero")->getMovement("walk")->getMovementBoneData("body")->duration, 8.0f);
}

TEST(DataReaderHelperTest, NewerFilesKeepFrameIndicesAndAreSortedByThem)
{
    ArmatureFiles files;
    // From 0.3 the fi values are kept and frames are ordered by them with a stable sort, so the
    // two frames at 10 keep x 2 before x 3. Their dr of 7 is ignored, leaving duration at 1.
    files.add("hero.ExportJson",
        heroFile("0.5", R"({ "fi": 10, "x": 2, "dr": 7 }, { "fi": 0, "x": 1 }, { "fi": 10, "x": 3 })"));

    const Vector<FrameData*>& frames = walkFrames();
    ASSERT_EQ(frames.size(), 3) << "no closing frame from 0.3 on";
    EXPECT_EQ(frames.at(0)->frameID, 0);
    EXPECT_FLOAT_EQ(frames.at(0)->x, 1.0f);
    EXPECT_EQ(frames.at(1)->frameID, 10);
    EXPECT_FLOAT_EQ(frames.at(1)->x, 2.0f) << "frames of one index keep their file order";
    EXPECT_FLOAT_EQ(frames.at(2)->x, 3.0f);
    EXPECT_EQ(frames.at(1)->duration, 1) << "\"dr\" is not read from 0.3 on";
}

TEST(DataReaderHelperTest, SkewsAreUnwrappedBeforeVersionOne)
{
    // 3.0 then -3.0: 6 radians apart, the short way is 0.28 the other way round.
    const std::string frames = R"({ "fi": 0, "kX": 3.0, "kY": 0.5 }, { "fi": 10, "kX": -3.0, "kY": 0.5 })";
    struct Case {
        const char* version;
        float firstSkewX;
    };
    // Before 1.0 the first skew is expected to move by a whole turn toward the next key: 3.0 − 2π
    // ≈ −3.28, leaving a step of about 0.28 to −3.0. At 1.0 it stays 3.0. kY is equal in both keys
    // and stays 0.5 either way.
    for (const Case& c : { Case { "0.9", static_cast<float>(3.0 - 2.0 * M_PI) }, Case { "1.0", 3.0f } }) {
        SCOPED_TRACE(c.version);
        ArmatureFiles files;
        files.add("hero.ExportJson", heroFile(c.version, frames));
        ASSERT_EQ(walkFrames().size(), 2);
        EXPECT_FLOAT_EQ(walkFrames().at(0)->skewX, c.firstSkewX);
        EXPECT_FLOAT_EQ(walkFrames().at(0)->skewY, 0.5f);
        EXPECT_FLOAT_EQ(walkFrames().at(1)->skewX, -3.0f);
    }
}

TEST(DataReaderHelperTest, KeysTakeTheirFormatDefaults)
{
    ArmatureFiles files;
    // Version 1.1 reads colour from an object, so missing channels are expected at 255.
    // displayType 2 becomes a particle whose plist is resolved against the armature file's folder.
    // An unknown 7 still yields a SpriteDisplayData, and 1 yields an armature. The "scaled"
    // movement has sc but no dr, the twEP array holds a string, and bd_src comes without a
    // destination.
    files.add("hero.ExportJson", R"({
        "armature_data": [{ "name": "hero", "version": 1.1, "bone_data": [
            { "name": "a", "color": { "r": 10, "a": 20 },
              "display_data": [{ "displayType": 2, "plist": "fire.plist" }, { "displayType": 7 },
                               { "displayType": 1, "name": "sword" }] },
            { "name": "b" } ] }],
        "animation_data": [{ "name": "hero", "mov_data": [
            { "name": "scaled", "sc": 2 },
            { "name": "timed", "sc": 2, "dr": 4, "lp": false, "to": 3, "drTW": 9, "twE": 5,
              "mov_bone_data": [{ "name": "a", "dl": 0.5, "frame_data": [
                  { "twEP": [0.1, "x", 0.3], "tweenFrame": false, "bd_src": 770, "dI": -1 } ] }] } ] }] })");

    BoneData* a = registry()->getArmatureData("hero")->getBoneData("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->hasColor);
    EXPECT_EQ(a->r, 10);
    EXPECT_EQ(a->a, 20);
    EXPECT_EQ(a->g, 255);
    EXPECT_FALSE(registry()->getArmatureData("hero")->getBoneData("b")->hasColor);
    ASSERT_EQ(a->displayDataList.size(), 3);
    EXPECT_EQ(a->displayDataList.at(0)->displayType, CS_DISPLAY_PARTICLE);
    EXPECT_EQ(a->displayDataList.at(0)->displayName, files.path("fire.plist")) << "beside the armature file";
    EXPECT_EQ(a->displayDataList.at(1)->displayType, 7);
    EXPECT_NE(dynamic_cast<SpriteDisplayData*>(a->displayDataList.at(1)), nullptr);
    EXPECT_EQ(a->displayDataList.at(2)->displayType, CS_DISPLAY_ARMATURE);
    EXPECT_EQ(a->displayDataList.at(2)->displayName, "sword");

    AnimationData* animation = registry()->getAnimationData("hero");
    EXPECT_FLOAT_EQ(animation->getMovement("scaled")->scale, 1.0f) << "\"sc\" is read only beside \"dr\"";
    MovementData* timed = animation->getMovement("timed");
    EXPECT_FLOAT_EQ(timed->scale, 2.0f);
    EXPECT_FALSE(timed->loop);
    EXPECT_EQ(timed->durationTo, 3);
    EXPECT_EQ(timed->durationTween, 9);
    EXPECT_EQ(timed->tweenEasing, 5);
    MovementBoneData* track = timed->getMovementBoneData("a");
    EXPECT_FLOAT_EQ(track->delay, 0.5f);
    FrameData* frame = track->getFrameData(0);
    EXPECT_EQ(frame->easingParamNumber, 3);
    // The string element in twEP is read as 0, while the parameter count stays 3.
    EXPECT_EQ(frame->easingParams, (std::vector<float> { 0.1f, 0.0f, 0.3f }));
    EXPECT_FALSE(frame->isTween);
    EXPECT_EQ(frame->blendFunc.src, 770u);
    EXPECT_EQ(frame->blendFunc.dst, 771u);
    EXPECT_EQ(frame->displayIndex, -1);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string> { "scaled", "timed" }));
}

TEST(DataReaderHelperTest, OlderFilesReadColourFromTheFirstElement)
{
    // Before 1.1 a node's colour is its first element, which an object does not have.
    ArmatureFiles files;
    files.add("hero.ExportJson", R"({ "armature_data": [{ "name": "hero", "version": 1.0, "bone_data": [
        { "name": "a", "color": { "r": 10 } } ] }] })");
    EXPECT_FALSE(registry()->getArmatureData("hero")->getBoneData("a")->hasColor);
}

TEST(DataReaderHelperTest, EachPathIsReadOnceUntilForgotten)
{
    ArmatureFiles files;
    // The path is taken before the file exists, so the first addPath has nothing to read.
    const std::string path = files.path("late.ExportJson");
    files.addPath(path);  // not written yet: nothing is read
    EXPECT_EQ(registry()->getArmatureData("hero"), nullptr);

    files.write("late.ExportJson", heroFile("1.0", R"({ "fi": 0 })"));
    // This second attempt is skipped because the manager remembers every path it has tried, even
    // one that failed to load. removeArmatureFileInfo drops that memory, so the third addPath
    // reads the file.
    files.addPath(path);
    EXPECT_EQ(registry()->getArmatureData("hero"), nullptr) << "the path was tried already";

    registry()->removeArmatureFileInfo(path);
    files.addPath(path);
    EXPECT_NE(registry()->getArmatureData("hero"), nullptr);
}

TEST(DataReaderHelperTest, NamesWithoutAKnownExtensionAndBrokenFilesRegisterNothing)
{
    ArmatureFiles files;
    const std::string text = heroFile("1.0", R"({ "fi": 0 })");
    // Cases: a name with no extension, a name whose last extension is not known, a JSON text cut
    // in half, a root array instead of an object, and nesting 100000 levels deep. None may
    // register anything, and the test only passes if the reader returns from each.
    files.add("hero", text);
    files.add("hero.xml.txt", text);
    files.add("broken.json", text.substr(0, text.size() / 2));
    files.add("list.json", "[1, 2, 3]");
    files.add("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(registry()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(registry()->getAnimationData("hero"), nullptr);
    EXPECT_EQ(registry()->getTextureData("red"), nullptr);
}

TEST(DataReaderHelperTest, ALaterFileReplacesRecordsOfTheSameNameAndRemovalGoesByName)
{
    ArmatureFiles files;
    // add returns the full path, which removeArmatureFileInfo needs later.
    const std::string first = files.add("first.json", heroFile("1.0", R"({ "fi": 0 })"));
    ArmatureData* firstHero = registry()->getArmatureData("hero");
    files.add("second.json", heroFile("0.5", R"({ "fi": 0 })"));
    ASSERT_NE(registry()->getArmatureData("hero"), nullptr);
    // Records of the same names from a second file replace the first ones rather than being
    // skipped; the version 0.5 shows that the second file's data won.
    EXPECT_NE(registry()->getArmatureData("hero"), firstHero);
    EXPECT_FLOAT_EQ(registry()->getArmatureData("hero")->dataVersion, 0.5f);

    // Removing the first file clears "hero" and "red" even though their current records came from
    // the second file, because removal goes by the names that path added.
    registry()->removeArmatureFileInfo(first);
    EXPECT_EQ(registry()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(registry()->getAnimationData("hero"), nullptr);
    EXPECT_EQ(registry()->getTextureData("red"), nullptr);

    // A path that was never added is expected to change nothing.
    registry()->removeArmatureFileInfo(files.path("never-added.json"));
    EXPECT_EQ(registry()->getArmatureData("nobody"), nullptr);
}

}  // namespace
