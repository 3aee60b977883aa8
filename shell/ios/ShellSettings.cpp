/*
 * Builds ShellSettings from KITE_* environment variables, keeping each default when its variable
 * is unset or empty, and derives the promotion list's address and host from promoHost.
 */
#include "shell/ios/ShellSettings.h"

#include "host/WebAddress.h"

#include <cstdlib>
#include <sstream>

namespace {

// The variable's value, or nothing when it is unset or empty.
bool readVariable(const char* name, std::string& value)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return false;
    value = text;
    return true;
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        // Empty items are dropped and none are trimmed: "a,,b," gives a and b, and " b" keeps its
        // space.
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

}  // namespace

ShellSettings ShellSettings::fromEnvironment()
{
    ShellSettings settings;
    readVariable("KITE_BANNER_AD_UNIT", settings.bannerAdUnit);
    readVariable("KITE_INTERSTITIAL_AD_UNIT", settings.interstitialAdUnit);
    readVariable("KITE_PROMO_HOST", settings.promoHost);
    std::string list;
    // A set list replaces the default whole; a list made only of commas leaves it empty.
    if (readVariable("KITE_PROMO_LINK_HOSTS", list))
        settings.promoLinkHosts = splitList(list);
    if (readVariable("KITE_PROMO_IMAGE_HOSTS", list))
        settings.promoImageHosts = splitList(list);
    std::string open;
    // Only the exact text "1" turns opening on.
    settings.openLinksOnDesktop = readVariable("KITE_OPEN_LINKS", open) && open == "1";
    readVariable("KITE_SHARE_LINK", settings.shareLink);
    readVariable("KITE_SHARE_MESSAGE", settings.shareMessage);
    return settings;
}

std::string ShellSettings::promoListAddress() const
{
    if (promoHost.empty())
        return {};
    std::string base = promoHost.find("://") == std::string::npos ? "https://" + promoHost : promoHost;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/api/a.php?cid=003003";
}

std::string ShellSettings::promoListHost() const
{
    const std::optional<host::WebAddress> address = host::WebAddress::parse(promoListAddress());
    // Empty when the panel is off or the address does not parse.
    return address ? address->host() : std::string();
}
