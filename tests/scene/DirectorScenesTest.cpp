/*
 * Tests how runWithScene and replaceScene hand over scenes. A new scene waits as the pending scene
 * until a drawn frame switches it in, and the first frame after a run is a skipped zero frame.
 * Each JournalScene records its enter, exit and cleanup calls in the fixture's shared journal, so
 * the tests can check the order of a handover. This also shows that a dropped pending scene is
 * only cleaned up. runUntilRunning performs the two frames a run needs before the scene becomes
 * the running scene.
 */
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <GLES2/gl2.h>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::JournalScene;
using kite::test::TestGLView;

namespace {

using Journal = std::vector<std::string>;

class DirectorScenesTest : public DirectorTest {
protected:
    // Runs scene and draws the two frames it takes to become the running scene.
    void runUntilRunning(Scene* scene)
    {
        director->runWithScene(scene);
        frame();
        frame();
        ASSERT_EQ(director->getRunningScene(), scene);
    }

    Journal journal;
};

TEST_F(DirectorScenesTest, FirstFrameAfterRunDrawsNothingAndTheSecondEntersTheScene)
{
    TestGLView* view = TestGLView::create(800.0f, 480.0f);
    director->setOpenGLView(view);
    // Green on screen, black as the director's clear colour: a cleared frame shows.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    JournalScene* scene = JournalScene::create(&journal, "a");
    director->runWithScene(scene);
    EXPECT_EQ(director->getRunningScene(), nullptr) << "pending until a frame switches";

    frame();
    EXPECT_EQ(director->getRunningScene(), nullptr) << "the restart's zero frame time skips the frame";
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(view->swaps, 0);
    // readPixel reads the colour at (10,10); still green means the skipped frame did not even
    // clear.
    EXPECT_EQ(readPixel(10, 10), (std::array<uint8_t, 4> { 0, 255, 0, 255 })) << "not even cleared";
    EXPECT_TRUE(journal.empty());

    frame();
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_EQ(view->swaps, 1);
    // The counted frame clears to black, enters the scene and swaps once.
    EXPECT_EQ(readPixel(10, 10), (std::array<uint8_t, 4> { 0, 0, 0, 255 }));
    EXPECT_EQ(journal, (Journal { "a:enter", "a:enterDone" }));

    frame();
    EXPECT_EQ(journal.size(), 2u) << "a running scene enters once";
    EXPECT_EQ(view->swaps, 2);
}

TEST_F(DirectorScenesTest, ReplacingTwiceBeforeAFrameDropsTheFirstReplacementAndCleansUpTheOldScene)
{
    JournalScene* first = JournalScene::create(&journal, "first");
    runUntilRunning(first);
    journal.clear();

    JournalScene* dropped = JournalScene::create(&journal, "dropped");
    // Retained so its count can still be read after the stack lets go of it.
    dropped->retain();
    JournalScene* second = JournalScene::create(&journal, "second");
    director->replaceScene(dropped);
    // The second replace drops the first replacement, which was never entered and so is only
    // cleaned up.
    director->replaceScene(second);
    EXPECT_EQ(journal, (Journal { "dropped:cleanup" })) << "never entered, so only cleaned up";
    EXPECT_EQ(dropped->getReferenceCount(), 2u) << "ours and the pool's: the stack let go of it";
    EXPECT_EQ(director->getRunningScene(), first) << "the switch waits for the frame";

    // The switch exits and cleans up the old scene before entering the new one.
    frame();
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(journal,
        (Journal {
            "dropped:cleanup", "first:exitStart", "first:exit", "first:cleanup", "second:enter", "second:enterDone" }));
    EXPECT_FALSE(first->isRunning());
    dropped->release();
}

TEST_F(DirectorScenesTest, ReplacingARunningPendingSceneExitsItFirst)
{
    runUntilRunning(JournalScene::create(&journal, "first"));
    JournalScene* pending = JournalScene::create(&journal, "pending");
    director->replaceScene(pending);
    // Something (a transition, say) may have entered the pending scene already.
    pending->onEnter();
    journal.clear();

    // A pending scene that is already running is exited before it is cleaned up.
    director->replaceScene(JournalScene::create(&journal, "last"));
    EXPECT_EQ(journal, (Journal { "pending:exit", "pending:cleanup" }));
}

TEST_F(DirectorScenesTest, ReplacingWithThePendingSceneChangesNothing)
{
    runUntilRunning(JournalScene::create(&journal, "first"));
    JournalScene* next = JournalScene::create(&journal, "next");
    director->replaceScene(next);
    // Replacing with the scene that is already pending journals nothing, and that scene still
    // becomes the running scene.
    director->replaceScene(next);
    EXPECT_EQ(journal, (Journal { "first:enter", "first:enterDone" }));

    frame();
    EXPECT_EQ(director->getRunningScene(), next);
}

TEST_F(DirectorScenesTest, ReplaceWithoutARunningSceneRunsTheScene)
{
    JournalScene* scene = JournalScene::create(&journal, "a");
    // Without a running scene, replaceScene acts like runWithScene, skipped zero frame included.
    director->replaceScene(scene);
    frame();
    EXPECT_EQ(director->getRunningScene(), nullptr) << "started like a run: the first frame is skipped";
    frame();
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(journal, (Journal { "a:enter", "a:enterDone" }));
}

TEST_F(DirectorScenesTest, TheDirectorKeepsTheRunningSceneAliveAfterThePoolDrains)
{
    JournalScene* scene = JournalScene::create(&journal, "a");
    runUntilRunning(scene);
    // After the drain, the count comes only from the director's own references.
    director->mainLoop(); // drains the autorelease pool holding the creation reference
    EXPECT_EQ(scene->getReferenceCount(), 2u) << "the stack and the running-scene slot";
    EXPECT_EQ(director->getRunningScene(), scene);
}

} // namespace
