#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One entry of the promotion list: the page a tap opens and the address of its picture.
struct PromoEntry {
    std::string link;
    std::string image;
};

// Where links and pictures of a promotion list may point (host names, compared without case).
struct PromoRules {
    std::vector<std::string> linkHosts;
    std::vector<std::string> imageHosts;
};

constexpr size_t kPromoEntryCount = 4;
using PromoEntries = std::array<PromoEntry, kPromoEntryCount>;

// The first four entries of a promotion list: a JSON array of objects with the texts "url" and "img".
// An address without a scheme is read as "http://" + it; then every link must be a host::WebAddress
// on one of the link hosts and every picture one on the image hosts, and the entries hold their
// normalised forms. Nothing when the text is not such a list, has fewer than four entries, or any of
// the four fails a check: a panel is shown whole or not at all.
std::optional<PromoEntries> parsePromoList(const char* text, size_t length, const PromoRules& rules);

// address with "http://" put in front unless it begins with "http".
std::string withHttpScheme(const std::string& address);
