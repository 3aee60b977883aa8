/*
 * Turns a promotion-list reply into four checked entries. The JSON is parsed, and each of the
 * first four objects must give "url" and "img" strings. Each address, given an http scheme if it
 * lacks one, must parse as a web address on its allowed hosts, and the normalised texts are kept.
 */
#include "shell/ios/PromoList.h"

#include "host/WebAddress.h"

#include <rapidjson/document.h>

namespace {

// A text member of entry, or nothing.
std::optional<std::string> textMember(const rapidjson::Value& entry, const char* name)
{
    const auto member = entry.FindMember(name);
    // A missing member or a non-string value counts as absent, which rejects the whole list.
    if (member == entry.MemberEnd() || !member->value.IsString())
        return std::nullopt;
    // Built with the stored length, so a value holding zero bytes is kept whole.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// The checked, normalised form of an address of the list: what is fetched or opened later.
std::optional<std::string> checkedAddress(
    const rapidjson::Value& entry, const char* name, const std::vector<std::string>& hosts)
{
    const std::optional<std::string> text = textMember(entry, name);
    if (!text)
        return std::nullopt;
    const std::optional<host::WebAddress> address = host::WebAddress::parse(withHttpScheme(*text));
    if (!address || !address->isOnHost(hosts))
        return std::nullopt;
    return address->text();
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
    // Extra entries past the fourth are allowed and ignored.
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
