/*
 * Tests the debug console's commands by calling each command's callback directly with one end of a
 * Unix socket pair, then reading the other end as a client would. A command's immediate answers
 * are read right after the call. Work a command hands to the main thread runs only when the test
 * advances the Director's scheduler, so many tests check the state both before and after that
 * step. The static helpers for sending, reading a line, splitting arguments and checking numbers
 * are tested on their own. Touch commands are observed through a one-by-one touch listener that
 * records each phase, point and id.
 */
#include "kite/scene/Console.h"
#include "kite/core/Configuration.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/Scheduler.h"
#include "kite/core/Touch.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace kite;
using kite::test::RunningSceneTest;

namespace {

// A connected pair of sockets: the console answers on one end, the test reads the other as a client.
class ClientConnection {
public:
    // A failed socketpair leaves both ends at -1, which the fixture's SetUp catches before the
    // test body runs.
    ClientConnection()
    {
        int ends[2] = { -1, -1 };
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0) {
            console = ends[0];
            client = ends[1];
        }
    }
    ~ClientConnection()
    {
        closeEnd(console);
        closeEnd(client);
    }

    // What the console has sent so far.
    std::string received()
    {
        std::string text;
        char buffer[4096];
        ssize_t count;
        // MSG_DONTWAIT makes recv return at once when nothing is queued, so the loop stops at the
        // first empty read and gathers only what was already sent.
        while ((count = recv(client, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0)
            text.append(buffer, static_cast<size_t>(count));
        return text;
    }

    // Writes what a client types, then says it has nothing more to send.
    void type(const std::string& text)
    {
        ASSERT_EQ(send(client, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        // Shutting down the client's write end lets the console's reads see the end of the stream
        // after the typed text instead of waiting for more.
        shutdown(client, SHUT_WR);
    }

    int console = -1;
    int client = -1;

private:
    static void closeEnd(int end)
    {
        // Skips -1, which marks an end that was never opened or that the console has already
        // closed.
        if (end >= 0)
            close(end);
    }
};

struct TouchRecord {
    std::string phase;
    Vec2 point;
    int id;
};

class ConsoleTest : public RunningSceneTest {
protected:
    void SetUp() override
    {
        RunningSceneTest::SetUp();
        console = director->getConsole();
        ASSERT_GE(connection.console, 0);
    }
    void TearDown() override
    {
        // The listener is removed before the base teardown because its callbacks capture this
        // fixture.
        if (touchListener)
            director->getEventDispatcher()->removeEventListener(touchListener);
        RunningSceneTest::TearDown();
    }

    // Runs the named command as a client line "name arguments" would, and answers what it sent at once.
    std::string run(const std::string& name, const std::string& arguments = "")
    {
        // at throws for an unknown name, so a misspelt command fails the test. The callback gets
        // the console's end as its client socket.
        console->getCommands().at(name).callback(connection.console, arguments);
        return connection.received();
    }

    // What the work handed to the main thread sent when it ran.
    std::string runMainThreadWork()
    {
        // A zero-length scheduler update runs the functions queued for the main thread without
        // advancing time.
        director->getScheduler()->update(0);
        return connection.received();
    }

    // Records every touch phase the scene receives.
    void recordTouches()
    {
        auto* listener = EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase) {
            // Returning true from the began callback claims the touch, so the listener also
            // receives that touch's moved and ended phases.
            return [this, phase](Touch* touch, Event*) {
                touches.push_back({ phase, touch->getLocationInView(), touch->getId() });
                return true;
            };
        };
        listener->onTouchBegan = note("began");
        auto moved = note("moved");
        auto ended = note("ended");
        // The moved and ended callbacks return nothing, so the recorders, which return a bool, are
        // wrapped to fit them.
        listener->onTouchMoved = [moved](Touch* touch, Event* event) { moved(touch, event); };
        listener->onTouchEnded = [ended](Touch* touch, Event* event) { ended(touch, event); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        touchListener = listener;
    }

    Console* console = nullptr;
    ClientConnection connection;
    std::vector<TouchRecord> touches;
    EventListener* touchListener = nullptr;
};

TEST_F(ConsoleTest, HelpListsTheCommandsByNameWithTheirTextsAligned)
{
    const std::string expected = "\nAvailable commands:\n"
                                 "\tconfig\t\t\tPrint the Configuration object\n"
                                 "\tdebugmsg\t\tWhether or not to forward the debug messages on the console. "
                                 "Args: [on | off]\n"
                                 "\tdirector\t\tdirector commands, type -h or [director help] to list supported "
                                 "directives\n"
                                 "\texit\t\t\tClose connection to the console\n"
                                 "\tfileutils\t\tFlush or print the FileUtils info. Args: [flush | ] \n"
                                 "\tfps\t\t\tTurn on / off the FPS. Args: [on | off] \n"
                                 "\thelp\t\t\tPrint this message\n"
                                 "\tprojection\t\tChange or print the current projection. Args: [2d | 3d]\n"
                                 "\tresolution\t\tChange or print the window resolution. Args: [width height "
                                 "resolution_policy | ]\n"
                                 "\tscenegraph\t\tPrint the scene graph\n"
                                 "\ttexture\t\t\tFlush or print the TextureCache info. Args: [flush | ] \n"
                                 "\ttouch\t\t\tsimulate touch event via console, type -h or [touch help] to list "
                                 "supported directives\n"
                                 "\tupload\t\t\tupload file. Args: [filename base64_encoded_data]\n"
                                 "\tversion\t\t\tprint version string \n";
    // The commands are listed in name order, with tabs placing each text in a common column.
    EXPECT_EQ(run("help"), expected);
    EXPECT_EQ(console->getCommands().size(), 14u);
}

TEST_F(ConsoleTest, AnswersAreCutToTheSendBuffer)
{
    const std::string text(20000, 'x');
    Console::sendFormatted(connection.console, "%s", text.c_str());
    // Of the 20000 characters sent, the test expects exactly 16385 to reach the client.
    EXPECT_EQ(connection.received(), std::string(16385, 'x'));
}

TEST_F(ConsoleTest, ReadBytesStopsAtANewlineAtTheEndOrWhenTheBufferIsFull)
{
    connection.type("ab\ncdef");
    char buffer[8] = {};
    bool more = true;
    // The newline is copied into the buffer but not counted, and more turns false because the line
    // ended.
    EXPECT_EQ(Console::readBytes(connection.console, buffer, sizeof(buffer), &more), 2);
    EXPECT_FALSE(more);
    EXPECT_EQ(std::string(buffer, 3), "ab\n");

    // With room for three characters all three are filled, and more stays true because the buffer
    // ran out before a newline.
    EXPECT_EQ(Console::readBytes(connection.console, buffer, 3, &more), 3);
    EXPECT_TRUE(more);
    EXPECT_EQ(std::string(buffer, 3), "cde");

    EXPECT_EQ(Console::readBytes(connection.console, buffer, 3, &more), 0) << "the end of the stream";
    EXPECT_FALSE(more);
}

TEST(ConsoleWords, SplitAtEverySingleBlank)
{
    using Words = std::vector<std::string>;
    // Every single blank separates words. Two blanks in a row give an empty word and a leading
    // blank gives an empty first word, while a trailing blank adds nothing and empty text gives no
    // words.
    EXPECT_EQ(Console::splitArguments(""), Words {});
    EXPECT_EQ(Console::splitArguments("tap 10 20"), (Words { "tap", "10", "20" }));
    EXPECT_EQ(Console::splitArguments("tap  10"), (Words { "tap", "", "10" }));
    EXPECT_EQ(Console::splitArguments(" tap "), (Words { "", "tap" }));
}

TEST(ConsoleWords, AFloatIsTheWholeWordWithoutBlanks)
{
    struct Case {
        const char* text;
        bool isFloat;
    };
    // The whole word must parse as a finite number, so surrounding blanks, trailing letters, nan,
    // inf and an exponent too large for a float all fail.
    for (const Case& c : { Case { "10", true }, Case { "-2.5", true }, Case { "1e3", true }, Case { "", false },
             Case { "x", false }, Case { " 1", false }, Case { "1 ", false }, Case { "1x", false },
             Case { "nan", false }, Case { "inf", false }, Case { "1e999", false } })
        EXPECT_EQ(Console::isFloat(c.text), c.isFloat) << '"' << c.text << '"';
}

TEST_F(ConsoleTest, DebugMsgSwitchesForwardingOfTheLog)
{
    EXPECT_EQ(run("debugmsg"), "Debug message is: off\n");
    EXPECT_EQ(run("debugmsg", "on"), "");
    // Capturing standard output keeps the logged line out of the test's own output while the
    // console collects it.
    testing::internal::CaptureStdout();
    log("forwarded %d", 1);
    testing::internal::GetCapturedStdout();
    // An unknown argument changes nothing and reports the current state, which is now on.
    EXPECT_EQ(run("debugmsg", "maybe"), "Debug message is: on\n");
    run("debugmsg", "off");
    log("kept back");
    // Messages are kept with their trailing newline, and only the one logged while forwarding was
    // on is kept.
    EXPECT_EQ(console->getDebugMessages(), std::vector<std::string> { "forwarded 1\n" });
}

TEST_F(ConsoleTest, TouchArgumentsThatAreNotNumbersAreAnswered)
{
    // A tap needs exactly two numbers and a swipe exactly four. A double blank adds an empty word,
    // and nan or an overflowing value is not a number, so each of these gets the same error
    // answer.
    for (const char* arguments : { "tap 10 x", "tap 10", "tap 10 20 30", "tap  10 20", "tap nan 1", "tap 1e999 1",
             "swipe 0 0 10", "swipe 0 0 10 y", "swipe 0 0 10 2 5" })
        EXPECT_EQ(run("touch", arguments), "touch: invalid arguments.\n") << arguments;
    // Empty arguments and unknown directives get no answer at all.
    EXPECT_EQ(run("touch", ""), "") << "no directive";
    EXPECT_EQ(run("touch", "pinch 1 2"), "") << "other directives are ignored";
    EXPECT_EQ(run("touch", "-h"),
        "available touch directives:\n\ttap x y: simulate touch tap at (x,y)\n"
        "\tswipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).\n");
}

TEST_F(ConsoleTest, ATapBeginsAndEndsOneTouchOnTheMainThread)
{
    recordTouches();
    EXPECT_EQ(run("touch", "tap 100 50.5"), "");
    EXPECT_TRUE(touches.empty()) << "nothing before the main thread runs the work";
    runMainThreadWork();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, "began");
    EXPECT_EQ(touches[1].phase, "ended");
    EXPECT_EQ(touches[1].point, Vec2(100.0f, 50.5f));
}

TEST_F(ConsoleTest, ASwipeMovesAPixelAStepAlongItsLongerAxis)
{
    recordTouches();
    run("touch", "swipe 0 0 10 2");
    runMainThreadWork();

    // The longer axis runs 10 pixels, giving moves at x from 1 to 9 between the begin at the start
    // and the end at the target.
    ASSERT_EQ(touches.size(), 11u) << "a begin, nine moves and an end";
    EXPECT_EQ(touches.front().phase, "began");
    EXPECT_EQ(touches.front().point, Vec2(0, 0));
    float y = 0;
    for (int move = 1; move <= 9; ++move) {
        // The shorter axis covers its whole distance over the steps still left on the longer one.
        y += 2.0f / static_cast<float>(11 - move);
        const TouchRecord& touch = touches[move];
        EXPECT_EQ(touch.phase, "moved");
        EXPECT_NEAR(touch.point.x, move, 1e-4) << "move " << move;
        EXPECT_NEAR(touch.point.y, y, 1e-4) << "move " << move;
        // Every move keeps the id the touch began with.
        EXPECT_EQ(touch.id, touches.front().id);
    }
    EXPECT_EQ(touches.back().phase, "ended");
    EXPECT_EQ(touches.back().point, Vec2(10, 2));
}

TEST_F(ConsoleTest, AVerticalSwipeStepsAlongY)
{
    recordTouches();
    run("touch", "swipe 5 20 5 16");
    runMainThreadWork();
    // Moving 4 pixels down from 20 to 16 gives three moves, at y 19, 18 and 17, between the begin
    // and the end.
    ASSERT_EQ(touches.size(), 5u);
    for (int move = 1; move <= 3; ++move)
        EXPECT_EQ(touches[move].point, Vec2(5.0f, 20.0f - move)) << "move " << move;
    EXPECT_EQ(touches.back().point, Vec2(5, 16));
}

TEST_F(ConsoleTest, AHugeSwipeTakesLongerStepsInsteadOfQueueingWithoutEnd)
{
    recordTouches();
    run("touch", "swipe 0 0 100000000 10");
    runMainThreadWork();
    ASSERT_GE(touches.size(), 3u);
    // The 100000000-pixel axis is covered in at most 4096 moves plus the begin and the end, and
    // the end still lands exactly on the target.
    EXPECT_LE(touches.size(), 4096u + 2u);
    EXPECT_EQ(touches.back().phase, "ended");
    EXPECT_EQ(touches.back().point, Vec2(100000000.0f, 10.0f));
}

TEST_F(ConsoleTest, AnUploadWritesTheDecodedGroupsIntoTheWritableFolder)
{
    const std::string path = FileUtils::getInstance()->getWritablePath() + "console-upload.txt";
    std::remove(path.c_str());
    // "Hello world" in base64, then two characters that make no whole group.
    connection.type("console-upload.txt SGVsbG8gd29ybGQ=QQ");
    // The upload reads the file name and data from the client's stream, not from its arguments,
    // and gives no answer on success.
    EXPECT_EQ(run("upload"), "");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(path), "Hello world");
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, UploadNamesThatCouldLeaveTheWritableFolderAreRefused)
{
    for (const char* name : { "../escape.txt", "sub/escape.txt", "..\\escape.txt", "c:escape.txt", "what?.txt" }) {
        // Each name gets its own connection, because type closes the client's write end after one
        // use.
        ClientConnection client;
        client.type(std::string(name) + " QUJD");
        console->getCommands().at("upload").callback(client.console, "");
        EXPECT_EQ(client.received(), "upload: invalid file name!\n") << name;
    }
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    // A refused name must leave no file outside the writable folder.
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(writable + "../escape.txt"));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(writable + "sub/escape.txt"));
}

TEST_F(ConsoleTest, AnUploadThatCannotCreateItsFileSaysSo)
{
    connection.type(".. QUJD");
    // Here the answer comes from failing to create the file, not from the name check.
    EXPECT_EQ(run("upload"), "can't create file!\n");
}

TEST_F(ConsoleTest, SceneGraphCountsAndIndentsEveryNode)
{
    Node* child = Node::create();
    child->setTag(7);
    child->addChild(Node::create(), 0, 8);
    scene->addChild(child);

    // The command itself answers nothing, and the tree is printed only when the main thread runs.
    EXPECT_EQ(run("scenegraph"), "") << "printed on the main thread";
    const std::string printed = runMainThreadWork();

    std::string expected = "\n";
    int count = 0;
    std::function<void(Node*, int)> describe = [&](Node* node, int level) {
        // Each line starts with one dash per level below the scene, then a blank and the node's
        // description. The printout ends with the node total and the "> " prompt.
        expected += std::string(level, '-') + " " + node->getDescription() + "\n";
        ++count;
        for (Node* below : node->getChildren())
            describe(below, level + 1);
    };
    describe(scene, 0);
    expected += "Total Nodes: " + std::to_string(count) + "\n> ";
    EXPECT_EQ(printed, expected);
    // The grandchild tagged 8 sits two levels below the scene, so its line starts with two dashes.
    EXPECT_NE(printed.find("-- <Node | Tag = 8"), std::string::npos);
}

TEST_F(ConsoleTest, ProjectionIsPrintedOrChangedOnTheMainThread)
{
    director->setProjection(Director::Projection::_3D);
    EXPECT_EQ(run("projection"), "Current projection: 3d\n");
    EXPECT_EQ(run("projection", "4d"), "Unsupported argument: '4d'. Supported arguments: '2d' or '3d'\n");
    run("projection", "2d");
    // The change to 2D waits for the main thread, so the projection is still 3D until then.
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
    runMainThreadWork();
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
}

TEST_F(ConsoleTest, ResolutionIsPrintedOrChangedOnTheMainThread)
{
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(run("resolution"),
        "Window Size:\n\t800 x 480 (points)\n\t800 x 480 (pixels)\n\t800 x 480 (design resolution)\n"
        "Resolution Policy: 2\nVisible Rect:\n\torigin: 0 x 0\n\tsize: 800 x 480\n");

    // The three words are width, height and policy number, and 0 selects EXACT_FIT once the main
    // thread runs.
    run("resolution", "400 240 0");
    runMainThreadWork();
    EXPECT_EQ(view->getDesignResolutionSize(), Size(400, 240));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);

    // A word that is not a number, a missing policy, and the policies 9 and -1 are all ignored, so
    // the 400 by 240 setting stays.
    for (const char* arguments : { "400 x 0", "300 200", "300 200 9", "300 200 -1" })
        run("resolution", arguments);
    runMainThreadWork();
    EXPECT_EQ(view->getDesignResolutionSize(), Size(400, 240)) << "incomplete or unknown settings change nothing";
}

TEST_F(ConsoleTest, FpsAndDirectorDirectivesReachTheDirector)
{
    director->setDisplayStats(false);
    // An argument other than on or off reports the current state.
    EXPECT_EQ(run("fps", "?"), "FPS is: off\n");
    run("fps", "on");
    runMainThreadWork();
    EXPECT_TRUE(director->isDisplayStats());

    EXPECT_EQ(run("director", "-h").rfind("available director directives:\n\tpause, ", 0), 0u);
    EXPECT_EQ(run("director", "jump"), "");
    run("director", "pause");
    EXPECT_FALSE(director->isPaused()) << "pausing waits for the main thread";
    runMainThreadWork();
    EXPECT_TRUE(director->isPaused());
    run("director", "resume");
    // Pause is queued for the main thread, while resume takes effect during the call itself.
    EXPECT_FALSE(director->isPaused()) << "resuming acts at once";
}

TEST_F(ConsoleTest, CachesAreFlushedOrPrinted)
{
    const std::string unsupported = "Unsupported argument: 'all'. Supported arguments: 'flush' or nothing";
    // Both caches answer an unsupported argument with the same text, which has no trailing
    // newline.
    EXPECT_EQ(run("texture", "all"), unsupported);
    EXPECT_EQ(run("fileutils", "all"), unsupported);

    run("texture");
    // The texture report is produced on the main thread and followed by the "> " prompt.
    EXPECT_EQ(runMainThreadWork(), director->getTextureCache()->getCachedTextureInfo() + "> ");

    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({ KITE_TEST_FILES_DIR });
    // Resolving one file puts exactly one entry in the full path cache, and the report lists it as
    // name, arrow and full path.
    const std::string dot = files->fullPathForFilename("particles/dot.png");
    std::string searchPaths;
    for (const std::string& path : files->getSearchPaths())
        searchPaths += path + "\n";
    run("fileutils");
    EXPECT_EQ(runMainThreadWork(),
        "\nSearch Paths:\n" + searchPaths + "\nResolution Order:\n\n\nWriteble Path:\n" + files->getWritablePath()
            + "\n\nFull Path Cache:\nparticles/dot.png -> " + dot + "\n> ");

    run("fileutils", "flush");
    // Flushing empties the full path cache without waiting for the main thread.
    EXPECT_TRUE(files->getFullPathCache().empty());
}

TEST_F(ConsoleTest, ConfigAndVersionAreSent)
{
    EXPECT_EQ(run("version"), std::string(getEngineVersion()) + "\n");
    EXPECT_EQ(run("config"), "");
    // The configuration report is printed on the main thread, whereas the version above is sent
    // directly.
    EXPECT_EQ(runMainThreadWork(), Configuration::getInstance()->getInfo() + "> ");
}

TEST_F(ConsoleTest, ExitClosesTheClientsConnection)
{
    run("exit");
    char byte;
    // The console closes its own end, so the client's read returns 0 bytes, the end of the stream.
    EXPECT_EQ(recv(connection.client, &byte, 1, 0), 0) << "the client sees the end of the stream";
    // That end is already closed, so it is marked -1 to keep the connection's destructor from
    // closing it again.
    connection.console = -1;
}

}  // namespace
