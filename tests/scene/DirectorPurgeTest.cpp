/*
 * Checks that Director::end only marks the director and that the next mainLoop tears it down.
 * Timers and event dispatch stop before the running scene exits. The program cache and file
 * utilities are released next, and the view ends last, after which getInstance returns a fresh
 * director. ExitWatchScene tests the scheduler and dispatcher from inside onExit, and the view's
 * onEnd callback tests the caches. Both write what they find into one journal, so the test can
 * check the order of the teardown.
 */
#include "kite/core/AutoreleasePool.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Scheduler.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "tests/support/DirectorTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::JournalScene;
using kite::test::TestGLView;

namespace {

using Journal = std::vector<std::string>;

// Notes, when it exits, whether the director had already stopped its timers and its event dispatch.
class ExitWatchScene : public JournalScene {
public:
    static ExitWatchScene* create(Journal* journal, int* ticks)
    {
        auto* scene = new ExitWatchScene(journal, ticks);
        scene->init();
        scene->autorelease();
        return scene;
    }

    void onExit() override
    {
        const int before = *_ticks;
        // Calls the scheduler by hand with a 1 s step; if the test's tick callback ran, the count
        // rises and the timers were still live.
        _scheduler->update(1.0f);
        note(*_ticks == before ? "timers stopped" : "timers running");
        note(_eventDispatcher->isEnabled() ? "dispatch on" : "dispatch off");
        // The base class journals exit after these notes, so the two notes come first.
        JournalScene::onExit();
    }

private:
    ExitWatchScene(Journal* journal, int* ticks)
        : JournalScene(journal, "scene")
        , _ticks(ticks)
    {
    }

    int* _ticks;
};

class DirectorPurgeTest : public DirectorTest { };

TEST_F(DirectorPurgeTest, EndPurgesAtTheNextTickInOrderAndLetsANewDirectorStart)
{
    TestGLView* view = TestGLView::create(800.0f, 480.0f);
    // Retained so the view can still be inspected after the director lets go of it.
    view->retain();
    director->setOpenGLView(view);
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear(); // ours and the director's are left

    Journal journal;
    int ticks = 0;
    // &ticks serves only as the target the callback is scheduled under.
    director->getScheduler()->schedulePerFrame([&ticks](float) { ++ticks; }, &ticks, 0, false);
    director->runWithScene(ExitWatchScene::create(&journal, &ticks));
    frame();
    frame();
    ASSERT_NE(director->getRunningScene(), nullptr);

    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(program, nullptr);
    // With this retain, a count of 1 later means the cache no longer holds the program.
    program->retain();
    // A path only this test sets; if it is gone later, FileUtils was reset.
    FileUtils::getInstance()->setSearchPaths({ "/purge-probe/" });

    // Runs when the view ends, the last step of the teardown, so it sees whether the caches were
    // already released.
    view->onEnd = [&journal, program] {
        journal.push_back(program->getReferenceCount() == 1 ? "program cache gone" : "program cache alive");
        const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
        const bool kept = std::find(paths.begin(), paths.end(), "/purge-probe/") != paths.end();
        journal.push_back(kept ? "file utilities alive" : "file utilities gone");
        journal.push_back("view end");
    };

    director->end();
    EXPECT_EQ(journal, (Journal { "scene:enter", "scene:enterDone" })) << "only marked for the next tick";

    journal.clear();
    clock.advanceMicroseconds(16667);
    // The next tick performs the teardown: timers and dispatch stop, the scene exits and is
    // cleaned up, the caches go, and then the view ends.
    director->mainLoop();
    EXPECT_EQ(journal,
        (Journal { "scene:timers stopped", "scene:dispatch off", "scene:exit", "scene:cleanup", "program cache gone",
            "file utilities gone", "view end" }));
    EXPECT_EQ(view->ends, 1);
    EXPECT_EQ(view->getReferenceCount(), 1u) << "the view's end dropped the director's reference";

    // The next getInstance builds a new director with no scene, no view and no frames.
    Director* next = Director::getInstance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getRunningScene(), nullptr);
    EXPECT_EQ(next->getOpenGLView(), nullptr);
    EXPECT_EQ(next->getTotalFrames(), 0u);

    program->release();
    view->release();
}

} // namespace
