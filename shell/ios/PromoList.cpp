#include "shell/ios/PromoList.h"

#include "host/HttpClient.h"

#include <algorithm>
#include <rapidjson/document.h>

namespace {

// A text member of entry, or nothing.
std::optional<std::string> textMember(const rapidjson::Value& entry, const char* name)
{
    const auto member = entry.FindMember(name);
    if (member == entry.MemberEnd() || !member->value.IsString())
        return std::nullopt;
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// Addresses are handed to the network and the desktop: nothing that could be read two ways (spaces,
// control characters, a NUL cutting the text short) is let through.
bool isPlainAddress(const std::string& address)
{
    return !address.empty()
        && std::all_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
}

std::optional<std::string> checkedAddress(
    const rapidjson::Value& entry, const char* name, const std::vector<std::string>& hosts)
{
    const std::optional<std::string> text = textMember(entry, name);
    if (!text || !isPlainAddress(*text))
        return std::nullopt;
    std::string address = withHttpScheme(*text);
    if (!host::HttpClient::isAllowedAddress(address, hosts))
        return std::nullopt;
    return address;
}

}  // namespace

std::string withHttpScheme(const std::string& address)
{
    return address.compare(0, 4, "http") == 0 ? address : "http://" + address;
}

std::optional<PromoEntries> parsePromoList(const char* text, size_t length, const PromoRules& rules)
{
    rapidjson::Document document;
    // Iterative: deep nesting in a reply cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text, length);
    if (document.HasParseError() || !document.IsArray() || document.Size() < kPromoEntryCount)
        return std::nullopt;
    PromoEntries entries;
    for (rapidjson::SizeType i = 0; i < kPromoEntryCount; ++i) {
        const rapidjson::Value& entry = document[i];
        if (!entry.IsObject())
            return std::nullopt;
        std::optional<std::string> link = checkedAddress(entry, "url", rules.linkHosts);
        std::optional<std::string> image = checkedAddress(entry, "img", rules.imageHosts);
        if (!link || !image)
            return std::nullopt;
        entries[i] = PromoEntry { std::move(*link), std::move(*image) };
    }
    return entries;
}
