// The game launched by the shell as the program does it: the real application delegate under the
// application controller, in this process, and the program itself run headless for a few frames.
#include "game/AppDelegate.h"
#include "game/GameAudio.h"
#include "game/HelloWorld.h"
#include "host/UserDefaults.h"
#include "kite/core/UserDefault.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "shell/ios/AdClient.h"
#include "shell/ios/AppController.h"
#include "shell/ios/BannerViewController.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

bool runsTheMenu(kite::Scene* scene)
{
    if (!scene)
        return false;
    for (kite::Node* child : scene->getChildren()) {
        if (dynamic_cast<HelloWorld*>(child))
            return true;
    }
    return false;
}

TEST(GameLaunchTest, TheShellBringsTheMenuOnTheSecondFrameAndWritesTheSettingsAtQuit)
{
    // A folder of the test's own for the settings, so writing them out can be seen.
    const kite::test::ScratchFolder scratch("launch");
    const std::string dataHome = scratch.path().string();
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

    AppDelegate delegate;
    NullAdClient ads;
    {
        AppController controller(*kite::Application::getInstance(), ShellSettings(), ads);
        ASSERT_TRUE(controller.didFinishLaunching());
        kite::Director* director = kite::Director::getInstance();

        controller.runRefresh();
        EXPECT_EQ(director->getRunningScene(), nullptr) << "the first frame draws nothing";
        controller.runRefresh();
        EXPECT_TRUE(runsTheMenu(director->getRunningScene())) << "the main menu runs from the second frame";
        EXPECT_TRUE(controller.bannerViewController()->isBannerInView()) << "the menu shows the banner";
        EXPECT_EQ(ads.interstitialLoads(), 2) << "one at launch, one asked for by the menu";

        kite::UserDefault::getInstance()->setBoolForKey("launched", true);
        const std::string settingsFile = dataHome + "/kite/UserDefaults.plist";
        EXPECT_FALSE(host::UserDefaults(settingsFile).boolForKey("launched")) << "a change waits for its frame's end";
        controller.willTerminate();
        EXPECT_EQ(host::UserDefaults(settingsFile).boolForKey("launched"), true) << "the settings are written out at quit";
    }
    GameAudio::end();
}

TEST(GameLaunchTest, TheProgramPlaysHeadlessForTheFramesAskedAndEndsCleanlyWithLeakChecksOn)
{
    // A folder of the test's own for the settings, so writing them out can be seen.
    const kite::test::ScratchFolder scratch("launch");
    const std::string dataHome = scratch.path().string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const char* options = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=1").c_str(), 1);
        execl(KITE_PLAY_PROGRAM, KITE_PLAY_PROGRAM, "--frames", "120", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
