/*
 * Runs PromoPanel against a LoopbackHttpServer. The panel fetches the list at config.listAddress
 * and checks it against config.rules. It then fetches the pictures one after another and builds a
 * PromoPanelView under the overlay node. Its state goes from LOADING to SHOWN or FAILED, or stays
 * OFF when no list address is set; frame() drives its progress on the main thread, and tap() sends
 * touches through the view. Each test serves a valid list by default and overrides one reply. It
 * then checks the state, requested paths, opened links, log lines, memory peak or cancellation on
 * destruction.
 */
#include "shell/ios/PromoPanel.h"

#include "host/HttpClient.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/Log.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Sprite.h"
#include "shell/ios/AsyncImageView.h"
#include "shell/ios/PromoPanelView.h"
#include "shell/ios/ShellSettings.h"
#include "tests/support/DirectorTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PngFile.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace kite {
namespace {

using test::encodePng;
using test::RgbaPicture;

// The list path the panel is pointed at; ShellSettings builds the same path from a promo host.
const char* const kListPath = "/api/a.php?cid=003003";

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The link of entry index, on the allowed link host.
std::string link(int index)
{
    return "https://apps.example.com/app/" + std::to_string(index);
}

// A promotion server on the loopback address and a panel over a running scene of 800x480 points.
class PromoPanelTest : public test::RunningSceneTest {
protected:
    void SetUp() override
    {
        RunningSceneTest::SetUp();
        // The server must be up before its address goes into config.
        ASSERT_TRUE(server.isListening());
        const std::string png = readFile(KITE_TEST_FILES_DIR "images/rgba.png");
        ASSERT_FALSE(png.empty());
        for (int i = 0; i < 4; ++i)
            server.setReply("/p" + std::to_string(i) + ".png", { 200, png, "", false });
        // Default list: four good entries and a fifth; tests override it or single picture
        // replies.
        server.setReply(kListPath, { 200, listWith(entry(3, "127.0.0.1")), "", false });

        config.listAddress = server.address(kListPath);
        config.listHost = "127.0.0.1";
        // Pictures come from the loopback address, so it is the allowed picture host.
        config.rules = { { "apps.example.com" }, { "127.0.0.1" } };
        config.connectTimeoutMs = 1000;
        config.totalTimeoutMs = 1000;

        // The panel attaches its view to this node, set as the director's notification node; it is
        // retained so it outlives the panel, and entered by hand so it is running.
        overlay = Node::create();
        overlay->retain();
        director->setNotificationNode(overlay);
        overlay->onEnter();
    }

    void TearDown() override
    {
        // The panel goes first, while the overlay that may hold its view still exists.
        panel.reset();
        director->setNotificationNode(nullptr);
        overlay->onExit();
        overlay->release();
    }

    // The list's entry index, its picture on pictureHost.
    std::string entry(int index, const std::string& pictureHost) const
    {
        const std::string port = server.hostAndPort().substr(server.hostAndPort().find(':'));
        return R"({"url":")" + link(index) + R"(","img":"http://)" + pictureHost + port + "/p" + std::to_string(index)
            + R"(.png"})";
    }
    // Entries 0 to 2 good, then the given fourth, then a fifth good one.
    std::string listWith(const std::string& fourth) const
    {
        // The fifth entry repeats entry 0 and, lying beyond the fourth, should never be fetched.
        return "[" + entry(0, "127.0.0.1") + "," + entry(1, "127.0.0.1") + "," + entry(2, "127.0.0.1") + "," + fourth
            + "," + entry(0, "127.0.0.1") + "]";
    }

    PromoPanel& startPanel()
    {
        // The callback records each link the panel asks to open.
        panel = std::make_unique<PromoPanel>(
            config, overlay, [this](const std::string& opened) { openedLinks.push_back(opened); });
        panel->start();
        return *panel;
    }

    // Frames until the panel is no longer loading (at most a few seconds of real time).
    void waitWhileLoading()
    {
        // Ten seconds at most, so a panel stuck in LOADING fails the test instead of hanging it;
        // the sleep gives the worker and server time between frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (panel->state() == PromoPanel::State::LOADING && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void framesFor(float seconds)
    {
        // Counts frames at 60 per second: framesFor(2.0f) runs 120 frames, framesFor(0.5f) 30.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            frame();
    }

    // A tap at a point in design coordinates (the view's pixels, origin top left, are the same here).
    void tap(const Vec2& point)
    {
        const int64_t id = 7;
        const float x = point.x;
        // The view's origin is top left and the design origin bottom left on a 480-point-high
        // view, so y 300 becomes 180.
        const float y = 480.0f - point.y;
        // A begin and an end with the same id make one tap.
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    test::LoopbackHttpServer server;
    PromoPanel::Config config;
    Node* overlay = nullptr;
    std::unique_ptr<PromoPanel> panel;
    std::vector<std::string> openedLinks;
};

TEST_F(PromoPanelTest, AValidListShowsFourPicturesAfterTheFirstFrameAndTheyRiseIntoPlace)
{
    // Holding replies keeps the list in flight across the first frame.
    server.holdReplies();
    startPanel();
    frame();
    EXPECT_EQ(panel->state(), PromoPanel::State::LOADING) << "the launch does not wait for the list";
    EXPECT_EQ(panel->view(), nullptr);
    server.releaseReplies();
    waitWhileLoading();

    ASSERT_EQ(panel->state(), PromoPanel::State::SHOWN);
    PromoPanelView* shown = panel->view();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), overlay);
    const std::vector<std::string> expectedPaths = { kListPath, "/p0.png", "/p1.png", "/p2.png", "/p3.png" };
    EXPECT_EQ(server.requestedPaths(), expectedPaths) << "the fifth entry is not fetched";

    // Lets the rise into place finish before positions are checked.
    framesFor(2.0f);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        AsyncImageView* picture = shown->imageView(i);
        EXPECT_EQ(picture->getLinkURL(), link(static_cast<int>(i)));
        ASSERT_NE(picture->picture(), nullptr);
        EXPECT_LE(picture->picture()->getBoundingBox().size.width, 800.0f / 6 + 0.01f) << "fitted into its frame";
        EXPECT_NEAR(picture->getContentSize().width, 800.0f / 6, 0.01f);
        EXPECT_NEAR(picture->getContentSize().height, 480.0f / 7, 0.01f);
        // At rest 47/56 of the height down from the top: its centre 480/7 * 0.5 + 480 * 9/56 from the bottom.
        const Rect resting = PromoPanelView::restingFrame(Size(800, 480), i);
        EXPECT_NEAR(picture->getPositionX(), resting.origin.x + resting.size.width / 2, 0.5f);
        EXPECT_NEAR(picture->getPositionY(), 480.0f - resting.origin.y - resting.size.height / 2, 0.5f);
    }
    // Picture 0 starts 26% across, at 208, and its centre lies half a frame width (66.67) further.
    EXPECT_NEAR(shown->imageView(0)->getPositionX(), 0.26f * 800 + 800.0f / 12, 0.01f);
}

TEST_F(PromoPanelTest, UnusableRepliesShowNothingAndCrashNothing)
{
    // Each reply must turn the list fetch into FAILED with nothing added to the overlay. The cases
    // are bad content, a body padded by 70 KiB, a redirect, an error status, and a reply that
    // never comes, which the 1000 ms timeouts end.
    const struct {
        const char* what;
        test::LoopbackHttpServer::Reply reply;
    } cases[] = {
        { "not an array", { 200, R"({"url":"https://apps.example.com/"})", "", false } },
        { "three entries", { 200, "[" + entry(0, "127.0.0.1") + "," + entry(1, "127.0.0.1") + "," + entry(2, "127.0.0.1") + "]", "", false } },
        { "a javascript: link", { 200, listWith(R"j({"url":"javascript:alert(1)","img":"127.0.0.1/p3.png"})j"), "", false } },
        { "a picture on a foreign host", { 200, listWith(entry(3, "evil.example")), "", false } },
        { "a link to a foreign host", { 200, listWith(R"({"url":"https://evil.example/","img":"127.0.0.1/p3.png"})"), "", false } },
        { "an oversized reply", { 200, listWith(entry(3, "127.0.0.1")) + std::string(70 * 1024, ' '), "", false } },
        { "a redirect away", { 302, "", "http://localhost/api/a.php?cid=003003", false } },
        { "a server error", { 500, listWith(entry(3, "127.0.0.1")), "", false } },
        { "a stalled reply", { 200, "", "", true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setReply(kListPath, c.reply);
        startPanel();
        waitWhileLoading();
        EXPECT_EQ(panel->state(), PromoPanel::State::FAILED);
        EXPECT_EQ(panel->view(), nullptr);
        EXPECT_EQ(overlay->getChildrenCount(), 0);
        // Destroying the panel between cases lets each case start over with its own reply.
        panel.reset();
    }
}

TEST_F(PromoPanelTest, ATapOpensTheLinkOfThePictureItLandsOnAndOnlyWhileShown)
{
    // A picture that does not come leaves its frame empty; the frame still opens its link.
    server.setReply("/p2.png", { 404, "", "", false });
    startPanel();
    waitWhileLoading();
    ASSERT_EQ(panel->state(), PromoPanel::State::SHOWN);
    EXPECT_EQ(panel->view()->imageView(2)->picture(), nullptr);
    framesFor(2.0f);

    // Touches the panel does not take go on to the game.
    int gameTouches = 0;
    auto* gameListener = EventListenerTouchOneByOne::create();
    gameListener->onTouchBegan = [&](Touch*, Event*) {
        ++gameTouches;
        return false;
    };
    // A game listener on the scene counts the touches that get past the panel.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(gameListener, scene);

    // The taps come out of order, so each must pick the picture it lands on rather than the next
    // in line.
    for (int i : { 3, 0, 2, 1 })
        tap(panel->view()->imageView(i)->getPosition());
    EXPECT_EQ(openedLinks, (std::vector<std::string> { link(3), link(0), link(2), link(1) }));
    EXPECT_EQ(gameTouches, 0) << "the panel swallows its taps";

    // A point away from the four pictures reaches the game listener.
    tap(Vec2(400, 300));
    EXPECT_EQ(openedLinks.size(), 4u);
    EXPECT_EQ(gameTouches, 1);

    // Once hidden, the view still exists but is invisible, and its taps pass through to the game.
    panel->hide();
    EXPECT_FALSE(panel->view()->isVisible());
    tap(panel->view()->imageView(0)->getPosition());
    EXPECT_EQ(openedLinks.size(), 4u) << "a hidden panel opens nothing";
    EXPECT_EQ(gameTouches, 2);
    // A second hide must change nothing, and show makes the same view visible again.
    panel->hide();
    panel->show();
    EXPECT_TRUE(panel->view()->isVisible());
}

TEST_F(PromoPanelTest, ATapOpensTheFormOfTheLinkThatWasChecked)
{
    const std::string port = server.hostAndPort().substr(server.hostAndPort().find(':'));
    const std::string fourth
        = R"({"url":"https://Apps.Example.COM/App/3?x=%2f","img":"http://127.0.0.1)" + port + R"(/p3.png"})";
    server.setReply(kListPath, { 200, listWith(fourth), "", false });
    startPanel();
    waitWhileLoading();
    ASSERT_EQ(panel->state(), PromoPanel::State::SHOWN);
    framesFor(2.0f);
    tap(panel->view()->imageView(3)->getPosition());
    // The opened link is the normalised form from the list check, not the text the list held.
    EXPECT_EQ(openedLinks, std::vector<std::string> { "https://apps.example.com/App/3?x=%2F" });
}

TEST_F(PromoPanelTest, APictureDeclaringMoreThanTheCapIsRefusedUndecodedAndNamedInTheLog)
{
    // bomb.png declares 16384 x 16384 pixels in a small file.
    server.setReply("/p3.png", { 200, readFile(KITE_TEST_FILES_DIR "promo/bomb.png"), "", false });
    std::vector<std::string> logged;
    // The sink collects log lines so the refusal can be found; it is cleared before the
    // assertions.
    setLogSink([&](const char* message) { logged.emplace_back(message); });
    const long peakBefore = test::peakResidentKilobytes();
    startPanel();
    waitWhileLoading();
    setLogSink(nullptr);
    ASSERT_EQ(panel->state(), PromoPanel::State::SHOWN);
    EXPECT_EQ(panel->view()->imageView(3)->picture(), nullptr) << "its frame stays empty";
    EXPECT_NE(panel->view()->imageView(2)->picture(), nullptr);
    const std::string line = "http://" + server.hostAndPort() + "/p3.png: declares 16384 x 16384 pixels";
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
        [&](const std::string& message) { return message.find(line) != std::string::npos; }))
        << "no log line has \"" << line << "\"";
    // The peak must grow by less than 64 MiB, which decoding the picture would exceed.
    EXPECT_LT(test::peakResidentKilobytes() - peakBefore, 64 * 1024)
        << "kilobytes: decoding it would take 256 MB and more";
}

TEST_F(PromoPanelTest, TheMainThreadGetsPicturesAtTheSizeTheyAreShownAt)
{
    // 2048 x 2048, the largest accepted size, every byte 200.
    RgbaPicture large { 2048, 2048, std::vector<uint8_t>(size_t(2048) * 2048 * 4, 200) };
    server.setReply("/p1.png", { 200, encodePng(large), "", false });
    startPanel();
    waitWhileLoading();
    ASSERT_EQ(panel->state(), PromoPanel::State::SHOWN);
    Sprite* shown = panel->view()->imageView(1)->picture();
    ASSERT_NE(shown, nullptr);
    // The frame is 800/6 x 480/7 points, and a point is at most a pixel and a half on this view.
    const Size texture = shown->getTexture()->getContentSizeInPixels();
    // 480/7 is about 68.6 points, so at most about 102.9 pixels; the square picture is bound by
    // the frame's height, not its 133-point width.
    EXPECT_LE(texture.width, 480.0f / 7 * 1.5f);
    EXPECT_EQ(texture.width, texture.height) << "its aspect kept";
    EXPECT_NEAR(shown->getBoundingBox().size.height, 480.0f / 7, 0.5f) << "and fitted to its frame";
}

TEST_F(PromoPanelTest, APanelHiddenBeforeItArrivesStaysHidden)
{
    server.holdReplies();
    startPanel();
    // The hide arrives while the list is held and no view exists yet; the panel must keep it until
    // the view is built.
    panel->hide();
    server.releaseReplies();
    waitWhileLoading();
    ASSERT_EQ(panel->state(), PromoPanel::State::SHOWN);
    EXPECT_FALSE(panel->view()->isVisible());
}

TEST_F(PromoPanelTest, WithNoHostSetNothingIsFetched)
{
    ShellSettings settings;
    EXPECT_EQ(settings.promoListAddress(), "") << "off by default";
    config.listAddress = settings.promoListAddress();
    // downloadsStarted counts for the whole process, so it is compared before and after.
    const uint64_t downloads = host::HttpClient::downloadsStarted();
    startPanel();
    framesFor(0.5f);
    EXPECT_EQ(panel->state(), PromoPanel::State::OFF);
    EXPECT_EQ(host::HttpClient::downloadsStarted(), downloads);
    // Nothing reaches the server either.
    EXPECT_EQ(server.connections(), 0u);

    // Setting a host turns the list on, with https and the fixed list path.
    settings.promoHost = "promo.example.com";
    EXPECT_EQ(settings.promoListAddress(), "https://promo.example.com/api/a.php?cid=003003");
    EXPECT_EQ(settings.promoListHost(), "promo.example.com");
}

TEST_F(PromoPanelTest, GoingAwayWhileADownloadIsOnItsWayCancelsItAndEndsTheWorker)
{
    const struct {
        const char* what;
        std::string path;
        // Connections seen at the stall: the list alone makes 1; picture 1 makes 3 (list, p0, p1),
        // since pictures are fetched one at a time.
        size_t connectionsWhenStalled;
    } cases[] = {
        { "the list", kListPath, 1 },
        { "a picture", "/p1.png", 3 },
    };
    // Long timeouts, so only cancellation can end the stalled download within the test's limits.
    config.connectTimeoutMs = 60000;
    config.totalTimeoutMs = 60000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A server of its own for each case, so its counters start at zero.
        test::LoopbackHttpServer stalling;
        ASSERT_TRUE(stalling.isListening());
        const std::string port = stalling.hostAndPort().substr(stalling.hostAndPort().find(':'));
        std::string list = "[";
        for (int i = 0; i < 4; ++i) {
            stalling.setReply(
                "/p" + std::to_string(i) + ".png", { 200, readFile(KITE_TEST_FILES_DIR "images/rgba.png"), "", false });
            list += std::string(i ? "," : "") + R"({"url":")" + link(i) + R"(","img":"http://127.0.0.1)" + port + "/p"
                + std::to_string(i) + R"(.png"})";
        }
        stalling.setReply(kListPath, { 200, list + "]", "", false });
        // Replaces the reply for the path under test with one that never comes.
        stalling.setReply(c.path, { 200, "", "", true });
        config.listAddress = stalling.address(kListPath);
        startPanel();
        // Stalled once the server holds the request: a connection alone may not have sent it yet.
        const auto requested = [&] {
            const std::vector<std::string> paths = stalling.requestedPaths();
            return std::find(paths.begin(), paths.end(), c.path) != paths.end();
        };
        while (!requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        // Destroying the panel must cancel the download and end the worker.
        panel.reset();
        // A guard against hanging only: the download would run for a minute if it were not cancelled.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The server notices the hang-up at its next look at the connection.
        const auto noticed = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (stalling.hangUps() == 0 && std::chrono::steady_clock::now() < noticed)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(stalling.hangUps(), 1u) << "the stalled download was ended by the client";
        EXPECT_EQ(stalling.connections(), c.connectionsWhenStalled) << "nothing more was fetched";
        // A frame after destruction must add nothing to the overlay.
        frame();
        EXPECT_EQ(overlay->getChildrenCount(), 0);
    }
}

}  // namespace
}  // namespace kite
