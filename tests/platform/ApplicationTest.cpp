#include "kite/platform/ios/Application.h"

#include "host/TickSource.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/core/Ref.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/scene/Director.h"
#include "tests/support/GLTestFixture.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace kite {
namespace {

// A game delegate whose launch answers as told.
class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        return launchSucceeds;
    }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }

    bool launchSucceeds = true;
    int launches = 0;
};

TEST(ApplicationTest, TheSharedInstanceIsTheNewestApplicationAndAnOlderOneLeavingKeepsIt)
{
    EXPECT_EQ(Application::getInstance(), nullptr);
    auto* older = new TestApplication();
    EXPECT_EQ(Application::getInstance(), older);
    auto* newer = new TestApplication();
    EXPECT_EQ(Application::getInstance(), newer);
    delete older;
    EXPECT_EQ(Application::getInstance(), newer);
    delete newer;
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(ApplicationTest, RunAnswersZeroAndStartsTheFrameDriverOnlyWhenLaunchingSucceeds)
{
    TestApplication application;
    application.launchSucceeds = false;
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(application.launches, 1);
    EXPECT_FALSE(KTDirectorCaller::sharedDirectorCaller()->isRunning());

    application.launchSucceeds = true;
    EXPECT_EQ(application.run(), 0);
    EXPECT_TRUE(KTDirectorCaller::sharedDirectorCaller()->isRunning());
    EXPECT_EQ(host::TickSource::scheduledCount(), 1u);
    KTDirectorCaller::destroy();
}

TEST(ApplicationTest, TheAnimationIntervalBecomesWholeRefreshesPerFrameOfTheFrameDriver)
{
    TestApplication application;
    application.setAnimationInterval(1.0 / 30.0);
    KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
    EXPECT_EQ(caller->interval(), 2);
    EXPECT_TRUE(caller->isRunning()) << "setting the interval starts a stopped loop";
    application.setAnimationInterval(1.0 / 60.0);
    EXPECT_EQ(caller->interval(), 1);
    EXPECT_EQ(host::TickSource::scheduledCount(), 1u);
    KTDirectorCaller::destroy();
}

using ApplicationDirectorTest = test::GLTestFixture;

TEST_F(ApplicationDirectorTest, StartingTheDirectorsAnimationSetsItsIntervalThroughTheApplication)
{
    TestApplication application;
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 20.0);
    EXPECT_EQ(KTDirectorCaller::sharedDirectorCaller()->interval(), 3);
    director->stopAnimation();
    director->setAnimationInterval(1.0 / 60.0);
    EXPECT_EQ(KTDirectorCaller::sharedDirectorCaller()->interval(), 3) << "a stopped animation is not restarted";
    director->startAnimation();
    EXPECT_EQ(KTDirectorCaller::sharedDirectorCaller()->interval(), 1);
    KTDirectorCaller::destroy();
}

TEST(ApplicationTest, TheLanguageComesFromTheFirstPreferredLocale)
{
    const struct {
        const char* language;  // LANGUAGE
        const char* lang;  // LANG
        ApplicationProtocol::LanguageType expected;
        const char* code;
    } cases[] = {
        { "pt_BR", nullptr, ApplicationProtocol::LanguageType::PORTUGUESE, "pt" },
        { "zh-Hans", nullptr, ApplicationProtocol::LanguageType::CHINESE, "zh" },
        { "sv", nullptr, ApplicationProtocol::LanguageType::ENGLISH, "sv" },
        { "fil", nullptr, ApplicationProtocol::LanguageType::ENGLISH, "fi" },
        { ":nb_NO:de", nullptr, ApplicationProtocol::LanguageType::NORWEGIAN, "nb" },
        { "pl", "ja_JP.UTF-8", ApplicationProtocol::LanguageType::POLISH, "pl" },
        { nullptr, "ja_JP.UTF-8", ApplicationProtocol::LanguageType::JAPANESE, "ja" },
        { nullptr, "ar_EG@latin", ApplicationProtocol::LanguageType::ARABIC, "ar" },
        { nullptr, "C.UTF-8", ApplicationProtocol::LanguageType::ENGLISH, "en" },
        { nullptr, nullptr, ApplicationProtocol::LanguageType::ENGLISH, "en" },
    };
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    TestApplication application;
    for (const auto& expected : cases) {
        SCOPED_TRACE(
            std::string(expected.language ? expected.language : "-") + " / " + (expected.lang ? expected.lang : "-"));
        expected.language ? setenv("LANGUAGE", expected.language, 1) : unsetenv("LANGUAGE");
        expected.lang ? setenv("LANG", expected.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(application.getCurrentLanguage(), expected.expected);
        EXPECT_STREQ(application.getCurrentLanguageCode(), expected.code);
    }
}

TEST(ApplicationTest, TheHostCountsAsAPhoneAndOpensOnlyWebPagesAndOnlyWhenAllowed)
{
    TestApplication application;
    EXPECT_EQ(application.getTargetPlatform(), ApplicationProtocol::Platform::OS_IPHONE);
    EXPECT_FALSE(application.openURL(nullptr));
    EXPECT_FALSE(application.openURL(""));

    // Not allowed (the default): a web page is only logged. Whatever is allowed, other schemes and
    // text that is no address never reach the desktop (no opener is started for them here).
    EXPECT_FALSE(application.openURL("https://apps.example.com/app/1"));
    Application::setDesktopOpenerAllowed(true);
    for (const char* refused : { "javascript:alert(1)", "file:///etc/passwd", "-v", "apps.example.com/app" })
        EXPECT_FALSE(application.openURL(refused)) << refused;
    Application::setDesktopOpenerAllowed(false);
}

// An xdg-open of its own first on PATH, which notes each call's arguments ("count|arguments") in a
// log beside itself; the PATH it replaced comes back when it goes.
class RecordingOpener {
public:
    RecordingOpener()
    {
        const std::string script = _folder + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$*\" >> \"$0.log\"\n";
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        setenv("PATH", _folder.c_str(), 1);
    }
    ~RecordingOpener() { setenv("PATH", _oldPath.c_str(), 1); }

    // The log once it holds a line (a few seconds at most).
    std::string awaitLog() const
    {
        for (int tries = 0; tries < 500; ++tries) {
            std::ifstream file(_folder + "/xdg-open.log");
            std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!log.empty() && log.back() == '\n')
                return log;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    const kite::test::ScratchFolder _scratch { "opener" };
    const std::string _folder = _scratch.path().string();
    std::string _oldPath;
};

TEST(ApplicationTest, TheDesktopGetsTheCheckedFormOfALinkAndNothingElse)
{
    TestApplication application;
    RecordingOpener opener;
    Application::setDesktopOpenerAllowed(true);
    for (const char* refused : { "http://evil.example\\@apps.example.com/", "http://apps.example.com@evil.example/",
             "http://apps.example.com/a b", "http://apps.example.com/%zz", "http://apps.example.com/\n-v" })
        EXPECT_FALSE(application.openURL(refused)) << refused;
    EXPECT_TRUE(application.openURL("HTTPS://Apps.Example.COM/app/1?to=%2f"));
    EXPECT_EQ(opener.awaitLog(), "1|https://apps.example.com/app/1?to=%2F\n");
    Application::setDesktopOpenerAllowed(false);
}

// Counts how often it is destroyed.
class Counted : public Ref {
public:
    explicit Counted(int* destroyed) : _destroyed(destroyed) { }
    ~Counted() override { ++*_destroyed; }

private:
    int* _destroyed;
};

TEST(ApplicationTest, TheApplicationTakesTheAutoreleasePoolsWithItWhenItGoes)
{
    int destroyed = 0;
    {
        TestApplication application;
        (new Counted(&destroyed))->autorelease();
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace kite
