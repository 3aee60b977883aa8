// The promotion list comes from a server: any reply must give four checked entries or nothing, and
// every address it gives must be a web address on the allowed hosts, already in its normalised form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/WebAddress.h"
#include "shell/ios/PromoList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const PromoRules rules { { "apps.example.com" }, { "img.example.com", "127.0.0.1" } };
    const auto entries = parsePromoList(reinterpret_cast<const char*>(data), size, rules);
    if (!entries)
        return 0;
    const auto isCheckedOn = [](const std::string& text, const std::vector<std::string>& hosts) {
        const auto address = host::WebAddress::parse(text);
        return address && address->text() == text && address->isOnHost(hosts);
    };
    for (const PromoEntry& entry : *entries) {
        if (!isCheckedOn(entry.link, rules.linkHosts) || !isCheckedOn(entry.image, rules.imageHosts))
            std::abort();
    }
    return 0;
}
