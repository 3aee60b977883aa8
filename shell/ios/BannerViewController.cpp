/*
 * Holds the shell's layer over the game. The constructor builds a retained view node and a
 * promotion panel from the settings. viewDidLoad enters that view as the director's notification
 * node and asks the ad client for ads. The client's callbacks update the loaded flag and re-place
 * the banner frame, and the destructor undoes the view's entry.
 */
#include "shell/ios/BannerViewController.h"

#include "kite/core/Log.h"
#include "kite/scene/Director.h"
#include "kite/scene/Node.h"

BannerViewController::BannerViewController(
    AdClient& adClient, const ShellSettings& settings, PromoPanel::LinkOpener openLink)
    : _adClient(adClient), _settings(settings)
{
    PromoPanel::Config panel;
    panel.listAddress = settings.promoListAddress();
    panel.listHost = settings.promoListHost();
    panel.rules.linkHosts = settings.promoLinkHosts;
    // Without listed image hosts, pictures may only come from the list's own host.
    panel.rules.imageHosts
        = settings.promoImageHosts.empty() ? std::vector<std::string> { panel.listHost } : settings.promoImageHosts;
    _view = kite::Node::create();
    if (_view)
        _view->retain();
    _promoPanel = std::make_unique<PromoPanel>(panel, _view, std::move(openLink));
}

BannerViewController::~BannerViewController()
{
    // Unregistered before anything is torn down; the panel goes next, joining its worker, before
    // the view it draws into is released.
    _adClient.forgetBannerDelegate(this);
    _promoPanel.reset();
    if (!_view)
        return;
    kite::Director* director = kite::Director::getInstance();
    // Cleared only while the director still points at this view.
    if (director && director->getNotificationNode() == _view)
        director->setNotificationNode(nullptr);
    if (_view->isRunning())
        _view->onExit();
    _view->cleanup();
    _view->release();
}

void BannerViewController::viewDidLoad()
{
    // The view is no scene's child: it is entered here so that its actions and timers run.
    if (_view && !_view->isRunning()) {
        kite::Director::getInstance()->setNotificationNode(_view);
        _view->onEnter();
        _view->onEnterTransitionDidFinish();
    }
    _adClient.loadBanner(_settings.bannerAdUnit, this);
    _adClient.loadInterstitial(_settings.interstitialAdUnit);
    viewDidLayoutSubviews();
    _promoPanel->start();
}

void BannerViewController::viewDidLayoutSubviews()
{
    const kite::Size bounds = kite::Director::getInstance()->getWinSize();
    const kite::Size banner = _adClient.bannerSizeThatFits(bounds);
    // x centres the banner: a 320-wide ad on a 480-wide screen sits at 80. y is 0 once an ad
    // loaded, and the screen's height (just below it) otherwise.
    _bannerFrame = kite::Rect(
        (bounds.width - banner.width) * 0.5f, _bannerLoaded ? 0.0f : bounds.height, banner.width, banner.height);
}

void BannerViewController::hideBanner()
{
    _bannerInView = false;
}

void BannerViewController::showBanner()
{
    _bannerInView = true;
    // Each show asks for a fresh ad, while hide only clears the flag.
    _adClient.loadBanner(_settings.bannerAdUnit, this);
}

void BannerViewController::showInit()
{
    if (_adClient.isInterstitialReady())
        _adClient.presentInterstitial();
    _adClient.loadInterstitial(_settings.interstitialAdUnit);
}

void BannerViewController::hideMyview()
{
    _promoPanel->hide();
}

void BannerViewController::showMyview()
{
    _promoPanel->show();
}

void BannerViewController::adViewDidReceiveAd()
{
    kite::log("adViewDidReceiveAd");
    _bannerLoaded = true;
    viewDidLayoutSubviews();
}

void BannerViewController::adViewDidFailToReceiveAd(const std::string& error)
{
    kite::log("adView didFailToReceiveAdWithError: %s", error.c_str());
    _bannerLoaded = false;
    viewDidLayoutSubviews();
}
