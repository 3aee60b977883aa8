/*
 * Drives a BannerViewController over a running scene with a NullAdClient and checks the client's
 * counters. viewDidLoad makes the controller's view the director's notification node, and issues
 * one banner request and one interstitial load. The banner failure arrives only at the next
 * frame(). The second test destroys the controller before that frame, so the notification node
 * must be cleared and the failure never heard.
 */
#include "shell/ios/BannerViewController.h"

#include "kite/scene/Director.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

class BannerViewControllerTest : public test::RunningSceneTest {
protected:
    NullAdClient ads;
    ShellSettings settings;
};

TEST_F(BannerViewControllerTest, BannerRequestsFailOnTheNextFrameAndLeaveTheBannerBelowTheScreen)
{
    BannerViewController controller(ads, settings, nullptr);
    controller.viewDidLoad();
    EXPECT_EQ(director->getNotificationNode(), controller.view());
    EXPECT_TRUE(controller.view()->isRunning());
    EXPECT_EQ(ads.bannerRequests(), 1);
    EXPECT_EQ(ads.interstitialLoads(), 1);
    EXPECT_EQ(ads.bannerFailures(), 0) << "never inside the request";
    EXPECT_EQ(controller.promoPanel().state(), PromoPanel::State::OFF);

    // The NullAdClient's failure is delivered by this frame, so the count moves from 0 to 1 only
    // here.
    frame();
    EXPECT_EQ(ads.bannerFailures(), 1);
    EXPECT_FALSE(controller.isBannerLoaded());
    EXPECT_EQ(controller.bannerFrame().origin.y, 480.0f) << "just below the visible area";
    EXPECT_EQ(controller.bannerFrame().size.width, 800.0f);

    controller.hideBanner();
    EXPECT_FALSE(controller.isBannerInView());
    controller.showBanner();
    EXPECT_TRUE(controller.isBannerInView());
    // Showing the banner again while none is loaded issues a second request, which also fails at
    // the next frame.
    EXPECT_EQ(ads.bannerRequests(), 2);
    frame();
    EXPECT_EQ(ads.bannerFailures(), 2);

    // No interstitial is ever ready: none is shown, and the next one is loaded every time.
    controller.showInit();
    controller.showInit();
    EXPECT_EQ(ads.interstitialsPresented(), 0);
    // Three loads: one from viewDidLoad and one after each of the two showInit calls.
    EXPECT_EQ(ads.interstitialLoads(), 3);

    // With no panel built, its requests do nothing.
    controller.hideMyview();
    controller.showMyview();
}

TEST_F(BannerViewControllerTest, AControllerGoneBeforeTheAnswerHearsNothing)
{
    auto controller = std::make_unique<BannerViewController>(ads, settings, nullptr);
    controller->viewDidLoad();
    // Destroying the controller must detach its view and drop the answer still due.
    controller.reset();
    EXPECT_EQ(director->getNotificationNode(), nullptr);
    frame();
    EXPECT_EQ(ads.bannerFailures(), 0);
}

}  // namespace
}  // namespace kite
