#include "shell/ios/AdClient.h"

#include "kite/core/Scheduler.h"
#include "kite/scene/Director.h"

#include <algorithm>
#include <vector>

namespace {

// The height of a landscape phone banner, in points.
constexpr float kBannerHeight = 32.0f;

}  // namespace

struct NullAdClient::PendingFailures {
    NullAdClient* client = nullptr;
    std::vector<AdBannerDelegate*> delegates;
};

NullAdClient::NullAdClient() : _pending(std::make_shared<PendingFailures>())
{
    _pending->client = this;
}

NullAdClient::~NullAdClient()
{
    // A failure still queued for a frame finds no client and tells nobody.
    _pending->client = nullptr;
    _pending->delegates.clear();
}

kite::Size NullAdClient::bannerSizeThatFits(const kite::Size& bounds) const
{
    return kite::Size(bounds.width, kBannerHeight);
}

void NullAdClient::loadBanner(const std::string& adUnit, AdBannerDelegate* delegate)
{
    ++_bannerRequests;
    kite::Director* director = kite::Director::getInstance();
    if (!delegate || !director)
        return;
    _pending->delegates.push_back(delegate);
    // The answer comes the way a network's would: on a later frame, never inside the request.
    director->getScheduler()->performInMainThread([pending = _pending] {
        const std::vector<AdBannerDelegate*> delegates = std::move(pending->delegates);
        pending->delegates.clear();
        for (AdBannerDelegate* waiting : delegates) {
            if (!pending->client)
                return;
            ++pending->client->_bannerFailures;
            waiting->adViewDidFailToReceiveAd("no advertising service in this build");
        }
    });
}

void NullAdClient::forgetBannerDelegate(AdBannerDelegate* delegate)
{
    auto& delegates = _pending->delegates;
    delegates.erase(std::remove(delegates.begin(), delegates.end(), delegate), delegates.end());
}

void NullAdClient::loadInterstitial(const std::string& adUnit)
{
    ++_interstitialLoads;
}
