/*
 * Tests SpriteFrameCache, which loads named frames from property-list sheets and serves them by
 * name or alias. Every test goes through addSpriteFramesWithFile or addSpriteFramesWithDictionary,
 * then getSpriteFrameByName, and sometimes a remove call. The fixture points file lookup at the
 * test files so relative sheet paths resolve, and TearDown destroys the cache singleton so each
 * test starts empty. The scratch fixture copies sheets into a per-process folder so tests can
 * change files between two loads of the same path.
 */
#include "kite/scene/SpriteFrameCache.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Value.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/SpriteFrame.h"
#include "tests/support/DirectorTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace kite;
using kite::test::DirectorTest;

namespace {

const std::string kSprites = std::string(KITE_TEST_FILES_DIR) + "sprites/";

class SpriteFrameCacheTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(kite::test::TestGLView::create(800.0f, 480.0f));
        FileUtils::getInstance()->setSearchPaths({ KITE_TEST_FILES_DIR });
        cache = SpriteFrameCache::getInstance();
        ASSERT_NE(cache, nullptr);
    }
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    // Loads through the director's texture cache, so it returns the same texture object the sheets
    // get for sheet.png.
    Texture2D* sheetTexture() { return director->getTextureCache()->addImage(kSprites + "sheet.png"); }

    SpriteFrameCache* cache = nullptr;
};

// A failed ASSERT in this helper returns only from the helper, so callers that use the frame
// afterwards check it for null again themselves.
void expectFrame(SpriteFrame* frame, const Rect& rect, bool rotated, const Vec2& offset, const Size& original)
{
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getRectInPixels().equals(rect))
        << frame->getRectInPixels().origin.x << "," << frame->getRectInPixels().origin.y << " "
        << frame->getRectInPixels().size.width << "x" << frame->getRectInPixels().size.height;
    EXPECT_EQ(frame->isRotated(), rotated);
    EXPECT_TRUE(frame->getOffsetInPixels().equals(offset));
    EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(original))
        << frame->getOriginalSizeInPixels().width << "x" << frame->getOriginalSizeInPixels().height;
}

TEST_F(SpriteFrameCacheTest, EachSheetFormatGivesTheSameFramesOnTheSheetTexture)
{
    struct Case {
        const char* plist;
        bool hasTurnedFrame;
    };
    // format3.plist names its texture "renamed.png".
    FileUtils::getInstance()->setFilenameLookupDictionary({ { "renamed.png", Value("sheet.png") } });
    // Each case is removed at the end of its pass, so the next format starts from an empty cache
    // and cannot reuse frames of an earlier one.
    for (const Case& c : { Case { "sheet.plist", false }, Case { "format1.plist", false },
             Case { "format2.plist", true }, Case { "format3.plist", true } }) {
        SCOPED_TRACE(c.plist);
        cache->addSpriteFramesWithFile(kSprites + c.plist);

        SpriteFrame* upright = cache->getSpriteFrameByName("upright.png");
        expectFrame(upright, Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16));
        // The negative original width of the format-0 sheet reads as its size.
        expectFrame(cache->getSpriteFrameByName("trimmed.png"), Rect(32, 0, 16, 8), false, Vec2(4, -6), Size(32, 32));
        ASSERT_NE(upright, nullptr);
        // Compares pointers, so the sheet has to reach the one cached sheet.png texture and not
        // load a copy.
        EXPECT_EQ(upright->getTexture(), sheetTexture());

        SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
        if (c.hasTurnedFrame)
            expectFrame(turned, Rect(16, 0, 16, 8), true, Vec2(0, 0), Size(16, 8));
        else
            EXPECT_EQ(turned, nullptr);

        cache->removeSpriteFramesFromFile(kSprites + c.plist);
        EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);
    }
}

TEST_F(SpriteFrameCacheTest, SheetWithoutMetadataTakesThePngOfItsOwnName)
{
    // The path is relative and resolves through the search path set in SetUp.
    cache->addSpriteFramesWithFile("sprites/sheet.plist");
    SpriteFrame* frame = cache->getSpriteFrameByName("upright.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), director->getTextureCache()->addImage("sprites/sheet.png"));
}

TEST_F(SpriteFrameCacheTest, TextureFileNameGoesThroughTheLookupDictionaryBesideThePropertyList)
{
    // format3.plist names "renamed.png"; without the lookup there is no such texture.
    cache->addSpriteFramesWithFile("sprites/format3.plist");
    // Only frames are checked here: loading without the lookup leaves no frames under this name.
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);

    FileUtils::getInstance()->setFilenameLookupDictionary({ { "renamed.png", Value("sheet.png") } });
    cache->addSpriteFramesWithFile("sprites/format3.plist");
    SpriteFrame* frame = cache->getSpriteFrameByName("upright.png");
    ASSERT_NE(frame, nullptr) << "a sheet whose texture was missing is tried again";
    EXPECT_EQ(frame->getTexture(), sheetTexture());
}

TEST_F(SpriteFrameCacheTest, AliasesFindTheSameFrameAndOutliveTheSheet)
{
    cache->addSpriteFramesWithFile(kSprites + "format3.plist", sheetTexture());
    SpriteFrame* upright = cache->getSpriteFrameByName("upright.png");
    ASSERT_NE(upright, nullptr);
    // Both aliases and the frame's own name give one object.
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), upright);
    EXPECT_EQ(cache->getSpriteFrameByName("idle"), upright);
    EXPECT_EQ(cache->getSpriteFrameByName("nobody"), nullptr);

    cache->removeSpriteFramesFromFile(kSprites + "format3.plist");
    // Removing the sheet drops the frame, so the alias finds nothing while its target name is
    // unknown.
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), nullptr);

    // The alias still stands and now finds the frame another sheet brings under that name.
    cache->addSpriteFramesWithFile(kSprites + "format1.plist");
    SpriteFrame* fromFormat1 = cache->getSpriteFrameByName("upright.png");
    ASSERT_NE(fromFormat1, nullptr);
    // The alias is resolved by name at lookup time, so it follows whatever frame now holds that
    // name.
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), fromFormat1);
}

TEST_F(SpriteFrameCacheTest, FirstFrameOfANameStaysAndSkippedEntriesRecordNoAliases)
{
    cache->addSpriteFramesWithFile(kSprites + "format1.plist");
    SpriteFrame* first = cache->getSpriteFrameByName("upright.png");
    ASSERT_NE(first, nullptr);

    cache->addSpriteFramesWithFile(kSprites + "format3.plist", sheetTexture());
    // A name already in the cache keeps its first frame and is not replaced.
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), first);
    EXPECT_NE(cache->getSpriteFrameByName("turned.png"), nullptr) << "new names of the sheet are added";
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), nullptr) << "the alias belongs to a skipped entry";
}

TEST_F(SpriteFrameCacheTest, ASheetIsAddedOnceUntilRemovedByFile)
{
    const std::string plist = kSprites + "format2.plist";
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* frame = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(frame, nullptr);
    // The extra reference keeps the frame alive after the cache lets go of it, so its count can
    // still be read.
    frame->retain();
    const unsigned int references = frame->getReferenceCount();

    // A second add of the same file leaves the reference count as it was, so no frame was re-added
    // or re-retained.
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("turned.png"), frame);
    EXPECT_EQ(frame->getReferenceCount(), references);

    cache->removeSpriteFramesFromFile(plist);
    EXPECT_EQ(frame->getReferenceCount(), references - 1) << "the cache let go of it";
    EXPECT_EQ(cache->getSpriteFrameByName("turned.png"), nullptr);

    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* again = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(again, nullptr);
    // After removal the file counts as new again, so a fresh frame object is made.
    EXPECT_NE(again, frame);
    frame->release();
}

TEST_F(SpriteFrameCacheTest, UnknownFormatAndMalformedEntriesAddNothing)
{
    cache->addSpriteFramesWithFile(kSprites + "format9.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);

    // Geometry is given as brace-wrapped number strings: rect as {{x,y},{w,h}}, offset and size as
    // pairs.
    ValueMap good { { "frame", Value("{{1,2},{3,4}}") }, { "offset", Value("{0,0}") },
        { "sourceSize", Value("{3,4}") } };
    // The string entry is not a dictionary and is skipped while the good entry beside it is still
    // added.
    ValueMap sheet { { "frames", Value(ValueMap { { "good", Value(good) }, { "text", Value("not a dictionary") } }) },
        { "metadata", Value(ValueMap { { "format", Value(1) } }) } };
    cache->addSpriteFramesWithDictionary(sheet, sheetTexture());
    expectFrame(cache->getSpriteFrameByName("good"), Rect(1, 2, 3, 4), false, Vec2(0, 0), Size(3, 4));
    EXPECT_EQ(cache->getSpriteFrameByName("text"), nullptr);

    // A frames value that is not a map is ignored by both add and remove, so the frame added
    // earlier is left in place.
    cache->addSpriteFramesWithDictionary(ValueMap { { "frames", Value("no map") } }, sheetTexture());
    cache->removeSpriteFramesFromDictionary(ValueMap { { "frames", Value(7) } });
    EXPECT_NE(cache->getSpriteFrameByName("good"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesWithNegativeUnreadableOrAbsurdGeometryAreLeftOutAndNamed)
{
    // Refused frames are reported on standard output, captured here to check that each is named
    // with its sheet's path.
    testing::internal::CaptureStdout();
    cache->addSpriteFramesWithFile(kSprites + "bad_geometry.plist", sheetTexture());
    const std::string log = testing::internal::GetCapturedStdout();
    expectFrame(cache->getSpriteFrameByName("good.png"), Rect(0, 0, 4, 4), false, Vec2(-1, 1), Size(4, 4));
    for (const char* name : { "negative.png", "nan.png", "huge.png", "hugeOffset.png" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cache->getSpriteFrameByName(name), nullptr);
        EXPECT_NE(log.find(std::string("frame \"") + name + "\" of sheet \"" + kSprites + "bad_geometry.plist\""),
            std::string::npos)
            << log;
    }
    EXPECT_EQ(cache->getSpriteFrameByName("alias.png"), nullptr) << "a refused frame leaves no alias";
}

// A scratch folder in the writable path, removed afterwards.
class SpriteFrameCacheScratchTest : public SpriteFrameCacheTest {
protected:
    void SetUp() override
    {
        SpriteFrameCacheTest::SetUp();
        // The process id keeps concurrent test processes out of each other's folder.
        scratch = FileUtils::getInstance()->getWritablePath() + "sprite-sheets-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(scratch);
        SpriteFrameCacheTest::TearDown();
    }
    void copyIn(const std::string& from, const std::string& to)
    {
        // Overwrites, so one path can be swapped between a broken and a working sheet.
        std::filesystem::copy_file(kSprites + from, scratch + to, std::filesystem::copy_options::overwrite_existing);
    }

    std::string scratch;
};

TEST_F(SpriteFrameCacheScratchTest, AnUnreadablePropertyListIsNotMarkedAsAdded)
{
    const std::string plist = scratch + "later.plist";
    // The first call finds no file at all; the broken copy comes next, and neither attempt may
    // mark the path as added.
    cache->addSpriteFramesWithFile(plist, sheetTexture());
    copyIn("broken.plist", "later.plist");
    cache->addSpriteFramesWithFile(plist, sheetTexture());
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);

    copyIn("format1.plist", "later.plist");
    cache->addSpriteFramesWithFile(plist, sheetTexture());
    EXPECT_NE(cache->getSpriteFrameByName("upright.png"), nullptr) << "the readable sheet is added now";
}

TEST_F(SpriteFrameCacheScratchTest, ASheetWhoseTextureIsMissingIsTriedAgain)
{
    const std::string plist = scratch + "format1.plist";
    // The broken sheet sits under the readable sheet's name, next to a real sheet.png.
    copyIn("broken.plist", "format1.plist");
    copyIn("sheet.png", "sheet.png");
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);

    copyIn("format1.plist", "format1.plist");
    // The second try has a readable sheet but no texture beside it, and must also leave the path
    // unmarked for the third try.
    std::filesystem::remove(scratch + "sheet.png");
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);

    copyIn("sheet.png", "sheet.png");
    cache->addSpriteFramesWithFile(plist);
    EXPECT_NE(cache->getSpriteFrameByName("upright.png"), nullptr);
}

} // namespace
