/*
 * Tests TextureCache, which maps resolved file paths or caller keys to Texture2D objects. It loads
 * them at once through addImage, or through addImageAsync, whose decoding runs on a loading thread
 * while its callbacks run on the main thread inside Scheduler updates. The fixture points
 * FileUtils at the test texture folder and builds a cache on its own scheduler. Callbacks are
 * delivered only by frame(), which advances the scheduler one tick and counts frames so each
 * answer records when it ran. Tests call waitForQuit before the first frame so all queued work is
 * done and delivery order is fixed. TearDown drains the autorelease pool so textures handed out by
 * the cache are freed.
 */
#include "kite/render/TextureCache.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/core/Configuration.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Scheduler.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/Image.h"
#include "kite/render/Texture2D.h"
#include "tests/support/GLTestFixture.h"

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kite::test {
namespace {

const std::string kFilesDir = std::string(KITE_TEST_FILES_DIR) + "texture/";

class TextureCacheTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Configuration::getInstance()->gatherGPUInfo();
        // Relative names resolve to kFilesDir + name, so a name given bare or in full names one
        // file.
        FileUtils::getInstance()->setSearchPaths({ kFilesDir });
        scheduler = new Scheduler();
        // The cache delivers its asynchronous answers through this scheduler, so only frame() runs
        // them.
        cache = new TextureCache(scheduler);
    }

    void TearDown() override
    {
        // Null when a test released the cache itself.
        if (cache)
            cache->release();
        scheduler->release();
        // Draining the current pool frees textures the cache autoreleased during the test.
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
        GLProgramCache::destroyInstance();
    }

    // One frame of the main loop.
    void frame()
    {
        scheduler->update(1.0f / 60.0f);
        ++frames;
    }

    static Image* loadImage(const std::string& name)
    {
        auto* image = new Image();
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(image->initFromFile(kFilesDir + name)) << name;
        return image;
    }

    // Decodes fine, but no texture can be made from it.
    static Image* widerThanTheGPUTakes()
    {
        const int width = Configuration::getInstance()->getMaxTextureSize() + 1;
        // One row of RGBA pixels, 4 bytes each, one pixel wider than the GPU's largest texture
        // side.
        const std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4, 0xFF);
        auto* image = new Image();
        EXPECT_TRUE(image->initWithRawRGBA(pixels.data(), static_cast<ssize_t>(pixels.size()), width, 1, 8, false));
        return image;
    }

    // What an asynchronous callback saw.
    struct Answer {
        // Null when the request produced no texture.
        Texture2D* texture;
        int frame;
        std::thread::id thread;
    };

    TextureCache::AsyncCallback recordInto(std::vector<Answer>& answers)
    {
        // Captures this so frames is read when the callback runs, not when it is made; answers
        // must outlive every delivery.
        return [this, &answers](Texture2D* texture) {
            answers.push_back({ texture, frames, std::this_thread::get_id() });
        };
    }

    Scheduler* scheduler = nullptr;
    TextureCache* cache = nullptr;
    int frames = 0;
};

TEST_F(TextureCacheTest, AFileGivenRelativeOrFullIsOneTexture)
{
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
    Texture2D* relative = cache->addImage("quadrants.png");
    ASSERT_NE(relative, nullptr);
    // A nonzero GL name shows the texture was uploaded.
    EXPECT_NE(relative->getName(), 0u);
    EXPECT_EQ(cache->addImage(kFilesDir + "quadrants.png"), relative);
    // The cache's map holds the only reference; the returned pointer adds none.
    EXPECT_EQ(relative->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");

    EXPECT_EQ(cache->getTextureForKey("quadrants.png"), relative);
    EXPECT_EQ(cache->getTextureForKey(kFilesDir + "quadrants.png"), relative);
    EXPECT_EQ(cache->getTextureForKey("rgb_row.png"), nullptr);

    // A 2x2 texture at 32 bpp is 16 bytes, which shows as 0 KB.
    EXPECT_EQ(cache->getCachedTextureInfo(),
        "\"" + kFilesDir + "quadrants.png\" rc=1 id=" + std::to_string(relative->getName())
            + " 2 x 2 @ 32 bpp => 0 KB\n"
              "TextureCache dumpDebugInfo: 1 textures, for 0 KB (0.00 MB)\n");

    // The extra reference shows that removal drops only the cache's own.
    relative->retain();
    cache->removeTextureForKey("quadrants.png");
    EXPECT_EQ(cache->getTextureForKey("quadrants.png"), nullptr);
    EXPECT_EQ(relative->getReferenceCount(), 1u);
    relative->release();
    // Removing a key that is no longer stored does nothing.
    cache->removeTextureForKey("quadrants.png");
}

TEST_F(TextureCacheTest, StoresNothingForFilesThatGiveNoTexture)
{
    // An empty name, a missing file and an undecodable file each give null and add no entry.
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("not_an_image.png"), nullptr);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
}

TEST_F(TextureCacheTest, ImagesAreStoredUnderTheirKeyOnlyWhenTheyUpload)
{
    Image* first = loadImage("quadrants.png");
    Image* second = loadImage("rgb_row.png");
    Image* tooWide = widerThanTheGPUTakes();

    // An Image is stored under the caller's key, not under a path.
    Texture2D* texture = cache->addImage(first, "sheet");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    // A key already stored returns its texture and does not upload the second image.
    EXPECT_EQ(cache->addImage(second, "sheet"), texture);
    EXPECT_EQ(cache->getTextureForKey("sheet"), texture);

    EXPECT_EQ(cache->addImage(nullptr, "nothing"), nullptr);
    // A null image or one the GPU cannot hold gives null and no entry.
    EXPECT_EQ(cache->addImage(tooWide, "wide"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("wide"), nullptr);

    // The map's reference is the one left once the frame's pool drains.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey("sheet"), nullptr);

    // The images stay the test's to release.
    first->release();
    second->release();
    tooWide->release();
}

TEST_F(TextureCacheTest, AsyncRequestForALoadedFileIsAnsweredAtOnce)
{
    Texture2D* texture = cache->addImage("quadrants.png");
    std::vector<Answer> answers;
    // The full path resolves to the stored key, so the callback runs before addImageAsync returns,
    // with no frame.
    cache->addImageAsync(kFilesDir + "quadrants.png", recordInto(answers));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].texture, texture);
}

TEST_F(TextureCacheTest, TwoAsyncRequestsForOneFileAnswerOneTextureOnSuccessiveFramesOnTheMainThread)
{
    std::vector<Answer> answers;
    cache->addImageAsync("quadrants.png", recordInto(answers));
    cache->addImageAsync(kFilesDir + "quadrants.png", recordInto(answers));
    // Lets the loading thread answer both requests before any frame runs.
    cache->waitForQuit();
    // Both requests are decoded, but nothing is answered until a frame runs.
    EXPECT_TRUE(answers.empty());

    for (int i = 0; i < 5 && answers.size() < 2; ++i)
        frame();
    ASSERT_EQ(answers.size(), 2u);
    // Answers are delivered one per frame, in request order.
    EXPECT_EQ(answers[1].frame, answers[0].frame + 1);
    Texture2D* stored = cache->getTextureForKey("quadrants.png");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(answers[0].texture, stored);
    EXPECT_EQ(answers[1].texture, stored);
    for (const Answer& answer : answers)
        EXPECT_EQ(answer.thread, std::this_thread::get_id());

    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    // Once the pool drains, only the map's reference is left.
    EXPECT_EQ(stored->getReferenceCount(), 1u);
    frame();
    // Every request was answered once; later frames add nothing.
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(TextureCacheTest, TwoAsyncRequestsForOneFileShareOneDecode)
{
    std::vector<Answer> answers;
    cache->addImageAsync("quadrants.png", recordInto(answers));
    cache->addImageAsync("quadrants.png", recordInto(answers));
    cache->waitForQuit();
    for (int i = 0; i < 5 && answers.empty(); ++i)
        frame();
    // Both requests share one decode; only the first answer has come so far.
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0].texture, nullptr);

    // The second answer carries no image of its own: with the texture gone there is nothing to give.
    cache->removeTextureForKey("quadrants.png");
    // The next frame delivers the second answer, found by looking the key up again.
    frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].texture, nullptr);
}

TEST_F(TextureCacheTest, AsyncRequestsForUnusableFilesAnswerNull)
{
    std::vector<Answer> answers;
    cache->addImageAsync("missing.png", recordInto(answers));
    cache->addImageAsync("not_an_image.png", recordInto(answers));
    cache->waitForQuit();
    for (int i = 0; i < 5 && answers.size() < 2; ++i)
        frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].texture, nullptr);
    EXPECT_EQ(answers[1].texture, nullptr);
    // Failed requests store nothing.
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");

    // The thread starts again for a later request.
    cache->addImageAsync("rgb_row.png", recordInto(answers));
    // The thread must start and decode for real, so frames are spaced out by a short sleep.
    for (int i = 0; i < 1000 && answers.size() < 3; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_NE(answers[2].texture, nullptr);
}

// The resolver belongs to the main thread: requests for names not found wait in the queue while the
// search paths change and the cache is purged, and the loading thread must not look at either (the
// sanitizers see it when it does).
TEST_F(TextureCacheTest, PendingRequestsLeaveTheResolverToTheMainThread)
{
    std::vector<Answer> answers;
    FileUtils* files = FileUtils::getInstance();
    constexpr int kRequests = 40;
    // Each round queues a name that cannot be found and one that can, then changes the search
    // paths and purges the FileUtils cache while the loading thread may be working.
    for (int i = 0; i < kRequests; ++i) {
        cache->addImageAsync("missing_" + std::to_string(i) + ".png", recordInto(answers));
        cache->addImageAsync("rgb_row.png", recordInto(answers));
        files->setSearchPaths({ kFilesDir, kFilesDir + std::to_string(i) + "/" });
        files->purgeCachedEntries();
    }
    for (int i = 0; i < 2000 && answers.size() < 2 * kRequests; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers.size(), 2u * kRequests);
    int found = 0;
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.thread, std::this_thread::get_id());
        // A bool adds as 0 or 1.
        found += answer.texture != nullptr;
    }
    EXPECT_EQ(found, kRequests) << "each name not found answers null, every other one the texture";
}

TEST_F(TextureCacheTest, UnboundAnswersStillStoreTheirTexture)
{
    std::vector<Answer> answers;
    cache->addImageAsync("quadrants.png", recordInto(answers));
    cache->addImageAsync("rgb_row.png", recordInto(answers));
    cache->waitForQuit();
    // Unbinding drops the callback only; its texture is still stored when the frames run.
    cache->unbindImageAsync("quadrants.png");

    for (int i = 0; i < 5 && answers.empty(); ++i)
        frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(cache->getTextureForKey("quadrants.png"), nullptr);
    // The single answer is the one whose callback stayed bound.
    EXPECT_EQ(answers[0].texture, cache->getTextureForKey("rgb_row.png"));

    cache->addImageAsync("missing.png", recordInto(answers));
    cache->waitForQuit();
    // The pending request's callback is dropped, so no frame adds an answer.
    cache->unbindAllImageAsync();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(answers.size(), 1u);
}

// The image says why it refuses a file, on whichever thread decodes it; the cache says it of textures it
// cannot make and of files it cannot find. Nothing is said twice.
TEST_F(TextureCacheTest, EveryRefusalIsSaidOnceWithItsFile)
{
    const std::string refused = std::string(KITE_TEST_FILES_DIR) + "images/refusals/cmyk.jpg";
    Image* tooWide = widerThanTheGPUTakes();
    const int most = Configuration::getInstance()->getMaxTextureSize();
    std::vector<Answer> answers;
    // Every log line printed from here to GetCapturedStdout, from either thread, is collected.
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache->addImage(refused), nullptr);
    cache->addImageAsync("missing_async.png", recordInto(answers));
    cache->addImageAsync(refused, recordInto(answers));
    cache->waitForQuit();
    for (int i = 0; i < 5 && answers.size() < 2; ++i)
        frame();
    EXPECT_EQ(cache->addImage(tooWide, "wide"), nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    tooWide->release();

    ASSERT_EQ(answers.size(), 2u);
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    const std::string refusal = "Image: cannot read \"" + refused + "\": the JPEG is CMYK, which is not read";
    // Four lines for four refusals: none is missing or printed twice.
    ASSERT_EQ(lines.size(), 4u) << log;
    EXPECT_EQ(lines[0], refusal) << "addImage";
    // rfind with position 0 returning 0 is a prefix test; the searched paths after it are not
    // checked.
    EXPECT_EQ(lines[1].rfind("FileUtils: image \"missing_async.png\" not found; searched ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], refusal) << "addImageAsync, from the loading thread";
    EXPECT_EQ(lines[3],
        "TextureCache: \"wide\" is " + std::to_string(most + 1) + " x 1 pixels, more than the " + std::to_string(most)
            + " a side this GPU takes; no texture made");
}

TEST_F(TextureCacheTest, DestroyingTheCacheWithPendingRequestsLeavesTheSchedulerSafe)
{
    std::vector<Answer> answers;
    cache->addImageAsync("quadrants.png", recordInto(answers));
    cache->addImageAsync("rgb_row.png", recordInto(answers));
    // Releasing with requests still pending must keep the next frames from delivering any answer.
    cache->release();
    cache = nullptr;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(answers.empty());
}

} // namespace
} // namespace kite::test
