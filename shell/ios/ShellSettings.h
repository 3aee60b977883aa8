#pragma once

#include <string>
#include <vector>

// The shell's own settings, read from the environment at launch (KITE_* variables). Everything that
// reaches the network is off unless set: with the defaults no socket is ever opened.
struct ShellSettings {
    // KITE_BANNER_AD_UNIT, KITE_INTERSTITIAL_AD_UNIT: the advertising client's unit identifiers.
    std::string bannerAdUnit = "kite-banner";
    std::string interstitialAdUnit = "kite-interstitial";

    // KITE_PROMO_HOST: where the promotion list comes from, "host[:port]" (https) or
    // "http://host[:port]"; empty turns the promotion panel off.
    std::string promoHost;
    // KITE_PROMO_LINK_HOSTS: the store hosts the panel's links may open (comma-separated).
    std::vector<std::string> promoLinkHosts { "apps.apple.com" };
    // KITE_PROMO_IMAGE_HOSTS: where its pictures may come from; the list's own host when unset.
    std::vector<std::string> promoImageHosts;

    // KITE_OPEN_LINKS=1: links are handed to the desktop's opener; otherwise they are only logged.
    bool openLinksOnDesktop = false;

    // KITE_SHARE_LINK: the store link the share routine offers; KITE_SHARE_MESSAGE: the words before it.
    std::string shareLink = "https://apps.apple.com/app/id000000000";
    std::string shareMessage = "Fight me in kite!";

    static ShellSettings fromEnvironment();

    // The promotion list's address, empty while the panel is off.
    std::string promoListAddress() const;
    // The host of promoHost, the only one the list may be fetched from.
    std::string promoListHost() const;
};
