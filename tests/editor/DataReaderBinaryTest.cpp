/*
 * Checks the reader of packed .csb armature files. After a file is added through ArmatureFiles,
 * the tests look up what the shared ArmatureDataManager now holds for armatures, animations and
 * textures. The helpers build packed trees with members in a fixed order, because records are read
 * by position. The tests cover field mapping and display filtering, and whether stored and
 * compressed images give the same result. They also cover booleans that are true only for "1",
 * content_scale acting on later sections, and older versions reading colour first and counting
 * frames by length. Short records must register only what they hold, and broken files must
 * register nothing.
 */
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DataReaderHelper.h"
#include "tests/editor/ArmatureFiles.h"
#include "tests/editor/PackedTreeWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kite;
using namespace kite::editor;
using kite::test::ArmatureFiles;
using kite::test::Packed;
using kite::test::PackedTreeWriter;

namespace {

using Members = std::vector<std::pair<std::string, Packed>>;

ArmatureDataManager* registry()
{
    return ArmatureDataManager::getInstance();
}

// An armature "hero" of the given version (members read by position) with one bone "body".
Packed heroArmature(const std::string& version, Members bone)
{
    // Version goes second, name third and bone_data fourth. A renamed member in one of those slots
    // is still read.
    return Packed::object({ { "strVersion", Packed::text("") }, { "version", Packed::number(version) },
        { "name", Packed::text("hero") }, { "bone_data", Packed::array({ Packed::object(std::move(bone)) }) } });
}

// An animation "hero" with a movement "walk" whose "body" track has the given frames.
Packed heroAnimation(Members movementExtra, std::vector<Packed> frames)
{
    // The movement name goes first, the extra members next, and the bone track last.
    Members movement { { "name", Packed::text("walk") } };
    movement.insert(movement.end(), movementExtra.begin(), movementExtra.end());
    movement.emplace_back("mov_bone_data",
        Packed::array({ Packed::object({ { "name", Packed::text("body") }, { "dl", Packed::number("0.25") },
            { "frame_data", Packed::array(std::move(frames)) } }) }));
    return Packed::object(
        { { "name", Packed::text("hero") }, { "mov_data", Packed::array({ Packed::object(movement) }) } });
}

MovementData* walk()
{
    AnimationData* animation = registry()->getAnimationData("hero");
    return animation ? animation->getMovement("walk") : nullptr;
}

// Returns a static empty list when the movement or its "body" track is missing. Size checks on a
// failed load then see zero instead of dereferencing null.
const Vector<FrameData*>& walkFrames()
{
    static Vector<FrameData*> none;
    return walk() && walk()->getMovementBoneData("body") ? walk()->getMovementBoneData("body")->frameList : none;
}

// A sprite display: displayType 0 in the second slot and one skin record.
Packed sprite(const std::string& name, Members skin)
{
    return Packed::object({ { "name", Packed::text(name) }, { "displayType", Packed::number("0") },
        { "skin_data", Packed::array({ Packed::object(std::move(skin)) }) } });
}

TEST(DataReaderBinaryTest, StoredAndCompressedFilesRegisterTheirRecords)
{
    // Maps z to zOrder, cX to scaleX, and the colour object to a, r, g, b with hasColor set. dl
    // becomes the track delay and bd_src the blend source.
    const Packed tree = Packed::object({
        { "armature_data",
            Packed::array({ heroArmature("1.1",
                { { "name", Packed::text("body") }, { "parent", Packed::text("") }, { "x", Packed::number("10") },
                    { "z", Packed::number("3") }, { "cX", Packed::number("2") },
                    { "color",
                        Packed::object({ { "a", Packed::number("20") }, { "r", Packed::number("30") },
                            { "g", Packed::number("40") }, { "b", Packed::number("50") } }) },
                    { "display_data",
                        Packed::array(
                            { sprite("torso.png", { { "x", Packed::number("4") }, { "kX", Packed::number("0.5") } }),
                                Packed::object(
                                    { { "name", Packed::text("sword") }, { "displayType", Packed::number("1") } }),
                                Packed::object({ { "plist", Packed::text("fire.plist") },
                                    { "displayType", Packed::number("2") } }),
                                Packed::object({ { "name", Packed::text("odd") }, { "kind", Packed::number("0") } }),
                                Packed::object({ { "name", Packed::text("bare") } }) }) } }) }) },
        { "animation_data",
            Packed::array({ heroAnimation(
                { { "lp", Packed::boolean("1") }, { "dr", Packed::number("12") }, { "to", Packed::number("2") },
                    { "drTW", Packed::number("9") }, { "twE", Packed::number("4") }, { "sc", Packed::number("1.5") } },
                { Packed::object(
                      { { "fi", Packed::number("0") }, { "x", Packed::number("1") }, { "dI", Packed::number("-1") },
                          { "evt", Packed::text("step") }, { "tweenFrame", Packed::boolean("0") },
                          { "bd_src", Packed::number("770") }, { "twE", Packed::number("3") },
                          { "twEP", Packed::array({ Packed::number("0.1"), Packed::number("0.9") }) } }),
                    Packed::object({ { "fi", Packed::number("6") }, { "evt", Packed::text("null") } }) }) }) },
        { "texture_data",
            Packed::array({ Packed::object({ { "name", Packed::text("torso") }, { "width", Packed::number("16") },
                { "pY", Packed::number("0.25") },
                { "contour_data",
                    Packed::array({ Packed::object({ { "vertex",
                        Packed::array({ Packed::object({ { "x", Packed::number("1") }, { "y", Packed::number("2") } }),
                            Packed::object({ { "x", Packed::number("3") }, { "y", Packed::number("4") } }),
                            Packed::object({ { "x", Packed::number("5") } }) }) } }) }) } }) }) },
    });
    for (bool compressed : { false, true }) {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        ArmatureFiles files;
        files.add("hero.csb", PackedTreeWriter(tree).fileText(compressed));

        ArmatureData* armature = registry()->getArmatureData("hero");
        ASSERT_NE(armature, nullptr);
        EXPECT_FLOAT_EQ(armature->dataVersion, 1.1f);
        BoneData* body = armature->getBoneData("body");
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->x, 10.0f);
        EXPECT_EQ(body->zOrder, 3);
        EXPECT_FLOAT_EQ(body->scaleX, 2.0f);
        EXPECT_TRUE(body->hasColor);
        EXPECT_EQ((std::vector<int> { body->a, body->r, body->g, body->b }), (std::vector<int> { 20, 30, 40, 50 }));

        // Five displays go in and three come out. "odd" has "kind" in the second slot and "bare"
        // has one member, so both are dropped. Types 1 and 2 become armature and particle
        // displays.
        ASSERT_EQ(body->displayDataList.size(), 3) << "displays without \"displayType\" second are left out";
        auto* torso = dynamic_cast<SpriteDisplayData*>(body->displayDataList.at(0));
        ASSERT_NE(torso, nullptr);
        EXPECT_EQ(torso->displayName, "torso.png");
        EXPECT_FLOAT_EQ(torso->skinData.x, 4.0f);
        EXPECT_FLOAT_EQ(torso->skinData.skewX, 0.5f);
        EXPECT_FLOAT_EQ(torso->skinData.skewY, 0.0f) << "an absent skin skew keeps the pose default";
        EXPECT_EQ(body->displayDataList.at(1)->displayType, CS_DISPLAY_ARMATURE);
        EXPECT_EQ(body->displayDataList.at(1)->displayName, "sword");
        EXPECT_EQ(body->displayDataList.at(2)->displayType, CS_DISPLAY_PARTICLE);
        // The particle display's plist name comes back as the path that ArmatureFiles gives for
        // "fire.plist".
        EXPECT_EQ(body->displayDataList.at(2)->displayName, files.path("fire.plist"));

        ASSERT_NE(walk(), nullptr);
        EXPECT_TRUE(walk()->loop);
        EXPECT_EQ(walk()->duration, 12);
        EXPECT_EQ(walk()->durationTo, 2);
        EXPECT_EQ(walk()->durationTween, 9);
        EXPECT_EQ(walk()->tweenEasing, 4);
        EXPECT_FLOAT_EQ(walk()->scale, 1.5f);
        EXPECT_FLOAT_EQ(walk()->getMovementBoneData("body")->delay, 0.25f);
        // From version 0.3 on, frame IDs come from "fi" and no closing frame is added. The second
        // frame has no tweenFrame member, so its isTween stays true.
        ASSERT_EQ(walkFrames().size(), 2) << "no closing frame from 0.3 on";
        const FrameData* first = walkFrames().at(0);
        EXPECT_FLOAT_EQ(first->x, 1.0f);
        EXPECT_EQ(first->displayIndex, -1);
        EXPECT_EQ(first->strEvent, "step");
        EXPECT_FALSE(first->isTween);
        EXPECT_EQ(first->blendFunc.src, 770u);
        EXPECT_EQ(first->tweenEasing, 3);
        EXPECT_EQ(first->easingParams, (std::vector<float> { 0.1f, 0.9f }));
        EXPECT_EQ(walkFrames().at(1)->frameID, 6);
        EXPECT_EQ(walkFrames().at(1)->strEvent, "") << "a \"null\" text is empty";
        EXPECT_TRUE(walkFrames().at(1)->isTween);

        TextureData* texture = registry()->getTextureData("torso");
        ASSERT_NE(texture, nullptr);
        EXPECT_FLOAT_EQ(texture->width, 16.0f);
        EXPECT_FLOAT_EQ(texture->pivotX, 0.5f) << "an absent pivot keeps the record's centre";
        EXPECT_FLOAT_EQ(texture->pivotY, 0.25f);
        ASSERT_EQ(texture->contourDataList.size(), 1);
        // The contour vertices come back in reverse order, and the last one, which has no "y",
        // gets y = 0: (1,2),(3,4),(5) becomes (5,0),(3,4),(1,2).
        EXPECT_EQ(
            texture->contourDataList.at(0)->vertexList, (std::vector<Vec2> { Vec2(5, 0), Vec2(3, 4), Vec2(1, 2) }));
    }
}

TEST(DataReaderBinaryTest, BooleansAreTrueOnlyForOneAndContentScaleActsOnLaterSections)
{
    // The same file with two boolean texts. content_scale sits between the armature and animation
    // sections.
    const auto file = [](const char* loop, const char* tween) {
        return PackedTreeWriter(
            Packed::object({
                { "armature_data",
                    Packed::array(
                        { heroArmature("1.0", { { "name", Packed::text("body") }, { "x", Packed::number("10") } }) }) },
                { "content_scale", Packed::number("2") },
                { "animation_data",
                    Packed::array({ heroAnimation({ { "lp", Packed::boolean(loop) } },
                        { Packed::object(
                            { { "x", Packed::number("3") }, { "tweenFrame", Packed::boolean(tween) } }) }) }) },
            }))
            .fileText();
    };
    ArmatureFiles files;
    files.add("true.csb", file("true", "true"));
    ASSERT_NE(walk(), nullptr);
    EXPECT_FALSE(walk()->loop) << "\"true\" is not \"1\"";
    EXPECT_FALSE(walkFrames().at(0)->isTween);
    // The bone x was read before content_scale, so it stays 10. The frame x of 3 comes after it
    // and is doubled to 6.
    EXPECT_FLOAT_EQ(registry()->getArmatureData("hero")->getBoneData("body")->x, 10.0f) << "read before the scale";
    EXPECT_FLOAT_EQ(walkFrames().at(0)->x, 6.0f);

    // After a second file also defines "hero", walk() reads the animation from this file, and "1"
    // makes both flags true.
    files.add("one.csb", file("1", "1"));
    EXPECT_TRUE(walk()->loop);
    EXPECT_TRUE(walkFrames().at(0)->isTween);
}

TEST(DataReaderBinaryTest, OlderVersionsCountFramesByLengthAndReadColourFirst)
{
    const Packed color = Packed::object({ { "a", Packed::number("1") }, { "r", Packed::number("2") },
        { "g", Packed::number("3") }, { "b", Packed::number("4") } });
    ArmatureFiles files;
    // At version 0.2 the colour member comes before the name, and the frames give lengths ("dr")
    // instead of IDs.
    files.add("old.csb",
        PackedTreeWriter(
            Packed::object({
                { "armature_data",
                    Packed::array({ heroArmature("0.2", { { "colour", color }, { "name", Packed::text("body") } }) }) },
                { "animation_data",
                    Packed::array({ heroAnimation({},
                        { Packed::object({ { "dr", Packed::number("3") }, { "kX", Packed::number("3") } }),
                            Packed::object({ { "dr", Packed::number("5") }, { "kX", Packed::number("-3") } }) }) }) },
            }))
            .fileText());

    BoneData* body = registry()->getArmatureData("hero")->getBoneData("body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->hasColor);
    EXPECT_EQ((std::vector<int> { body->a, body->r, body->g, body->b }), (std::vector<int> { 1, 2, 3, 4 }));
    // Frame IDs build up from the lengths: 0, then 0 + 3 = 3, then a closing frame at 3 + 5 = 8.
    ASSERT_EQ(walkFrames().size(), 3);
    EXPECT_EQ(walkFrames().at(1)->frameID, 3);
    EXPECT_EQ(walkFrames().at(2)->frameID, 8) << "the closing frame at the sum of the lengths";
    // kX 3 followed by -3 is a jump of 6, more than π. The first frame becomes 3 − 2π ≈ -3.283, so
    // the tween to -3 is short.
    EXPECT_FLOAT_EQ(walkFrames().at(0)->skewX, static_cast<float>(3.0 - 2.0 * M_PI)) << "unwrapped before 1.0";
}

TEST(DataReaderBinaryTest, ShortRecordsAndBrokenFilesRegisterOnlyWhatIsThere)
{
    ArmatureFiles files;
    // An armature of two members has a version but no name or bones; a display of one member is left out.
    files.add("short.csb",
        PackedTreeWriter(
            Packed::object({
                { "armature_data",
                    Packed::array(
                        { Packed::object({ { "strVersion", Packed::text("") }, { "version", Packed::number("1.5") } }),
                            Packed::object({}),
                            Packed::object({ { "a", Packed::text("") }, { "b", Packed::number("1") },
                                { "name", Packed::text("stub") },
                                { "bone_data",
                                    Packed::array({ Packed::object({ { "name", Packed::text("b") },
                                        { "display_data",
                                            Packed::array({ Packed::object({ { "name", Packed::text("x") } }),
                                                Packed::object({ { "name", Packed::text("y") },
                                                    { "displayType", Packed::number("0") } }) }) } }) }) } }) }) },
                { "texture_data",
                    Packed::array({ Packed::object({ { "contour_data",
                        Packed::array(
                            { Packed::object({ { "vertex", Packed::array({ Packed::array({}) }) } }) }) } }) }) },
            }))
            .fileText());
    // "stub" is found even though its first two members are named "a" and "b", because the name is
    // read from the third slot. Bone display "x" has one member and is left out.
    ArmatureData* stub = registry()->getArmatureData("stub");
    ASSERT_NE(stub, nullptr);
    ASSERT_EQ(stub->getBoneData("b")->displayDataList.size(), 1);
    EXPECT_EQ(stub->getBoneData("b")->displayDataList.at(0)->displayName, "y");
    // The two-member armature has no name, so it is registered under the empty name. The texture
    // without a name is also registered there, and its vertex given as an empty array reads as
    // (0,0).
    ASSERT_NE(registry()->getArmatureData(""), nullptr);
    EXPECT_EQ(registry()->getTextureData("")->contourDataList.at(0)->vertexList, (std::vector<Vec2> { Vec2(0, 0) }));

    const std::vector<unsigned char> good = PackedTreeWriter(
        Packed::object(
            { { "armature_data", Packed::array({ heroArmature("1.0", { { "name", Packed::text("body") } }) }) } }))
                                                .file();
    // The same image with its last four bytes cut off.
    std::string truncated(good.begin(), good.end() - 4);
    files.add("cut.csb", truncated);
    files.add("list.csb",
        PackedTreeWriter(Packed::array({ heroArmature("1.0", { { "name", Packed::text("body") } }) })).fileText());
    files.add("empty.csb", "");
    // None of these files registers "hero": not the cut image, not the one whose root is an array
    // instead of an object, and not the empty one.
    EXPECT_EQ(registry()->getArmatureData("hero"), nullptr);
}

}  // namespace
