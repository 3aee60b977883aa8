// The promotion list comes from a server: any reply must give four checked entries or nothing, and
// every address it gives must be a web address on the allowed hosts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/HttpClient.h"
#include "shell/ios/PromoList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const PromoRules rules { { "apps.example.com" }, { "img.example.com", "127.0.0.1" } };
    const auto entries = parsePromoList(reinterpret_cast<const char*>(data), size, rules);
    if (!entries)
        return 0;
    for (const PromoEntry& entry : *entries) {
        if (!host::HttpClient::isAllowedAddress(entry.link, rules.linkHosts)
            || !host::HttpClient::isAllowedAddress(entry.image, rules.imageHosts))
            std::abort();
    }
    return 0;
}
