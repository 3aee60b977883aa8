/*
 * Tests where log output goes. Every message shown here prints to standard output. It reaches the
 * director's console only when logged on the main thread while forwarding is on, and long text is
 * cut first. Logging never creates a director and never reaches one that is being destroyed.
 * Whether a director exists is read from the GL frame hooks that a director installs.
 */
#include "kite/core/AutoreleasePool.h"
#include "kite/core/Log.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/scene/Console.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace kite;
using kite::test::DirectorTest;

namespace {

TEST(DirectorLog, LoggingBeforeTheDirectorExistsOnlyPrints)
{
    // A director installs the GL layer's frame hooks as it starts.
    ASSERT_FALSE(glFrameHooks().modelViewMatrix) << "no director yet";
    // gtest's capture redirects standard output, so the printed text, newline included, can be
    // compared.
    testing::internal::CaptureStdout();
    log("starting %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "starting 1\n");
    EXPECT_FALSE(glFrameHooks().modelViewMatrix) << "logging made no director";
}

TEST(DirectorLog, AnotherThreadsMessagesArePrintedButNeverReachTheDirector)
{
    std::thread early([] { log("loading before any director"); });
    early.join();
    EXPECT_FALSE(glFrameHooks().modelViewMatrix) << "the thread made no director";

    // getInstance creates the director on the main thread. With forwarding on, only the main
    // thread's line is stored; the loader's line is printed only.
    Console* console = Director::getInstance()->getConsole();
    console->setForwardDebugMessages(true);
    std::thread loader([] { log("bad key in a container"); });
    log("main");
    loader.join();
    EXPECT_EQ(console->getDebugMessages(), (std::vector<std::string> { "main\n" }));
}

TEST(DirectorLog, TheConsoleKeepsMessagesOnlyWhileForwarding)
{
    Console* console = Director::getInstance()->getConsole();
    log("before");
    console->setForwardDebugMessages(true);
    // Formatted before storing: "%s=%d" with "lives" and 3 is kept as "lives=3\n".
    log("%s=%d", "lives", 3);
    console->setForwardDebugMessages(false);
    log("after");
    EXPECT_EQ(console->getDebugMessages(), (std::vector<std::string> { "lives=3\n" }));
}

TEST(DirectorLog, LongMessagesAreCutAndStillEndWithANewline)
{
    Console* console = Director::getInstance()->getConsole();
    console->setForwardDebugMessages(true);
    // 20000 characters go past the cut. 16380 are kept and a newline is added, so 16381 bytes
    // print, and the console stores the same cut text.
    const std::string text(20000, 'x');
    testing::internal::CaptureStdout();
    log("%s", text.c_str());
    const std::string written = testing::internal::GetCapturedStdout();

    ASSERT_EQ(written.size(), 16381u);
    EXPECT_EQ(written, std::string(16380, 'x') + "\n");
    EXPECT_EQ(console->getDebugMessages(), (std::vector<std::string> { written }));
}

// Logs from its destructor and notes what the director answered then.
struct LogsWhenDestroyed {
    explicit LogsWhenDestroyed(std::vector<std::string>* notes)
        : notes(notes)
    {
    }
    // Records whether getInstance returns a director at this moment, then logs, so the test sees
    // both the answer and where the message went.
    ~LogsWhenDestroyed()
    {
        notes->push_back(Director::getInstance() ? "a director" : "no director");
        log("listener gone");
    }
    std::vector<std::string>* notes;
};

class DirectorLogTeardownTest : public DirectorTest { };

TEST_F(DirectorLogTeardownTest, LoggingWhileTheDirectorIsDestroyedNeitherReachesItsConsoleNorStartsAnother)
{
    director->getConsole()->setForwardDebugMessages(true);
    std::vector<std::string> notes;
    // The dispatcher, and with it this listener, goes with the director's destruction.
    auto witness = std::make_shared<LogsWhenDestroyed>(&notes);
    // The lambda copies the shared pointer; after the reset that copy is the only owner, so the
    // destructor runs when the listener is destroyed.
    director->getEventDispatcher()->addCustomEventListener("probe", [witness](EventCustom*) {});
    witness.reset();
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear(); // the dispatcher holds the only reference

    director->startAnimation();
    // end only marks the director; the mainLoop below tears it down, and the witness is destroyed
    // during that teardown.
    director->end();
    testing::internal::CaptureStdout();
    director->mainLoop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "listener gone\n");
    // During teardown getInstance returns null instead of creating a director, and the message is
    // only printed.
    EXPECT_EQ(notes, (std::vector<std::string> { "no director" }));

    // Once teardown is done, getInstance creates a new director.
    Director* next = Director::getInstance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->getConsole()->getDebugMessages().empty()) << "a fresh director with a fresh console";
}

} // namespace
