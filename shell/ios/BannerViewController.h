#pragma once

#include "kite/core/math/Geometry.h"
#include "shell/ios/AdClient.h"
#include "shell/ios/PromoPanel.h"
#include "shell/ios/ShellSettings.h"

#include <memory>

namespace kite {
class Node;
}

// The layer of the shell over the game: the advertising banner and interstitials of an advertising
// client, and the promotion panel. The game reaches it through the application controller's five
// requests. Its view is the director's notification node, drawn over every scene. Main thread only.
class BannerViewController : private AdBannerDelegate {
public:
    // Neither the client nor the panel's link opener is called before viewDidLoad.
    BannerViewController(AdClient& adClient, const ShellSettings& settings, PromoPanel::LinkOpener openLink);
    ~BannerViewController() override;

    BannerViewController(const BannerViewController&) = delete;
    BannerViewController& operator=(const BannerViewController&) = delete;

    // Puts the view over the game, requests the first banner and interstitial and starts fetching
    // the promotion panel (without waiting for it).
    void viewDidLoad();
    // Places the banner: at the top of the screen, centred, once an ad arrived; below it otherwise.
    void viewDidLayoutSubviews();

    void hideBanner();
    // Puts the banner back and requests a new ad.
    void showBanner();
    // Shows a ready interstitial; in every case starts loading the next one.
    void showInit();
    // The promotion panel.
    void hideMyview();
    void showMyview();

    bool isBannerLoaded() const { return _bannerLoaded; }
    bool isBannerInView() const { return _bannerInView; }
    // In design points, origin top left as the device's views have it.
    const kite::Rect& bannerFrame() const { return _bannerFrame; }
    kite::Node* view() const { return _view; }
    PromoPanel& promoPanel() { return *_promoPanel; }

private:
    void adViewDidReceiveAd() override;
    void adViewDidFailToReceiveAd(const std::string& error) override;

    AdClient& _adClient;
    ShellSettings _settings;
    kite::Node* _view = nullptr;  // retained
    std::unique_ptr<PromoPanel> _promoPanel;
    bool _bannerLoaded = false;
    bool _bannerInView = true;
    kite::Rect _bannerFrame;
};
