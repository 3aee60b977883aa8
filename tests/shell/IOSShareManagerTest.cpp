/*
 * Checks IOSShareManager::share, which joins the share message and link with a space, puts the
 * result on the SDL clipboard, logs it and returns true. With an empty message, only the link goes
 * on the clipboard. Without the video subsystem there is no clipboard, so share returns false and
 * logs that nothing was shared. The manager is a single shared instance, so shareManager sets both
 * link and message before every use.
 */
#include "shell/ios/IOSShareManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kLink = "https://apps.apple.com/app/id123";

IOSShareManager* shareManager(const std::string& message)
{
    IOSShareManager* manager = IOSShareManager::getInstance();
    manager->setShareLink(kLink);
    manager->setShareMessage(message);
    return manager;
}

std::string clipboard()
{
    // SDL_GetClipboardText returns an allocated string that must be freed with SDL_free; a null
    // result becomes an empty string.
    char* text = SDL_GetClipboardText();
    const std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

TEST(IOSShareManagerTest, AShareWithADisplayPutsTheMessageAndTheLinkOnTheClipboardAndSaysSo)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(shareManager("Fight me in kite!")->share(kite::Vec2(10, 20)));
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(clipboard(), std::string("Fight me in kite! ") + kLink);
    EXPECT_NE(logged.find(std::string("put \"Fight me in kite! ") + kLink + "\" on the clipboard"), std::string::npos)
        << logged;

    EXPECT_TRUE(shareManager("")->share(kite::Vec2()));
    EXPECT_EQ(clipboard(), kLink) << "without a message, the link alone";
    // Shut down again so later code in this process does not find video still up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(IOSShareManagerTest, WithoutADisplayThereIsNoClipboardAndTheShareSaysSo)
{
    // Fails outright rather than test the wrong case when video is already up.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "needs a process without a display, as CTest gives each test";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(shareManager("Fight me in kite!")->share(kite::Vec2()));
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("nothing shared, no clipboard"), std::string::npos) << logged;
}

}  // namespace
