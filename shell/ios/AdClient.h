#pragma once

#include "kite/core/math/Geometry.h"

#include <memory>
#include <string>

// Hears how a banner request ended. Called on the main thread.
class AdBannerDelegate {
public:
    virtual ~AdBannerDelegate() = default;
    virtual void adViewDidReceiveAd() = 0;
    virtual void adViewDidFailToReceiveAd(const std::string& error) = 0;
};

// The advertising client behind the banner and the interstitials. Main thread only.
class AdClient {
public:
    virtual ~AdClient() = default;

    // The banner's size for a screen of the given width (full width, landscape height).
    virtual kite::Size bannerSizeThatFits(const kite::Size& bounds) const = 0;
    // Requests a banner; delegate hears the outcome later, never from inside this call. A delegate
    // that goes away must call forgetBannerDelegate first.
    virtual void loadBanner(const std::string& adUnit, AdBannerDelegate* delegate) = 0;
    virtual void forgetBannerDelegate(AdBannerDelegate* delegate) = 0;

    // Starts loading a new interstitial in place of the current one.
    virtual void loadInterstitial(const std::string& adUnit) = 0;
    virtual bool isInterstitialReady() const = 0;
    // Shows the ready interstitial over the game.
    virtual void presentInterstitial() = 0;
};

// The client of a build without an advertising service: every banner request fails on the next frame
// and no interstitial is ever ready. It counts what it was asked, for tests.
class NullAdClient : public AdClient {
public:
    NullAdClient();
    ~NullAdClient() override;

    kite::Size bannerSizeThatFits(const kite::Size& bounds) const override;
    void loadBanner(const std::string& adUnit, AdBannerDelegate* delegate) override;
    void forgetBannerDelegate(AdBannerDelegate* delegate) override;
    void loadInterstitial(const std::string& adUnit) override;
    bool isInterstitialReady() const override { return false; }
    void presentInterstitial() override { ++_interstitialsPresented; }

    int bannerRequests() const { return _bannerRequests; }
    int bannerFailures() const { return _bannerFailures; }
    int interstitialLoads() const { return _interstitialLoads; }
    int interstitialsPresented() const { return _interstitialsPresented; }

private:
    struct PendingFailures;

    // Banner requests waiting for their failure, shared with the frame that delivers it.
    std::shared_ptr<PendingFailures> _pending;
    int _bannerRequests = 0;
    int _bannerFailures = 0;
    int _interstitialLoads = 0;
    int _interstitialsPresented = 0;
};
