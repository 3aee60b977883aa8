#include "host/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace host {
namespace {

constexpr std::string_view kAsciiLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
// RFC 3986's unreserved characters but letters and digits, its delimiters, and nothing else.
constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=";
constexpr unsigned kMaxPort = 65535;

bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

bool isLetterOrDigit(char c)
{
    return isOneOf(c, kAsciiLetters) || isOneOf(c, kDigits);
}

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return lowerCase(c); });
    return lower;
}

// The text when it holds RFC 3986 characters only, with its percent escapes in upper case; nothing
// when it holds anything else or a '%' that starts no escape.
std::optional<std::string> plainText(std::string_view text)
{
    std::string plain(text);
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '%') {
            if (plain.size() - i < 3 || !isOneOf(plain[i + 1], kHexDigits) || !isOneOf(plain[i + 2], kHexDigits))
                return std::nullopt;
            plain[i + 1] = char(std::toupper(static_cast<unsigned char>(plain[i + 1])));
            plain[i + 2] = char(std::toupper(static_cast<unsigned char>(plain[i + 2])));
            i += 2;
        } else if (!isLetterOrDigit(c) && !isOneOf(c, kMarks)) {
            return std::nullopt;
        }
    }
    return plain;
}

// A name of dot-separated labels of letters, digits and '-'.
bool isHostName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.back() == '.' || name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return isLetterOrDigit(c) || c == '-' || c == '.'; });
}

// "[...]" around hex digits, ':' and '.'.
bool isIpv6Literal(std::string_view host)
{
    return host.size() > 2 && host.front() == '[' && host.back() == ']'
        && std::all_of(
            host.begin() + 1, host.end() - 1, [](char c) { return isOneOf(c, kHexDigits) || c == ':' || c == '.'; });
}

// A port of 1 to 65535 in decimal, without leading zeros; nothing for anything else.
std::optional<std::string> plainPort(std::string_view port)
{
    if (port.empty() || port.size() > 5
        || !std::all_of(port.begin(), port.end(), [](char c) { return isOneOf(c, kDigits); }))
        return std::nullopt;
    unsigned value = 0;
    for (char digit : port)
        value = value * 10 + unsigned(digit - '0');
    if (value == 0 || value > kMaxPort)
        return std::nullopt;
    return std::to_string(value);
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text)
{
    const std::optional<std::string> plain = plainText(text);
    if (!plain)
        return std::nullopt;
    std::string_view rest = *plain;
    const size_t schemeEnd = rest.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    const std::string scheme = lowerCase(rest.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    rest.remove_prefix(schemeEnd + 3);

    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view pathOnward = rest.substr(authorityEnd);
    // Brackets belong to an IPv6 host only, and a second '#' to nothing: readers repair both their
    // own ways.
    if (pathOnward.find_first_of("[]") != std::string_view::npos
        || std::count(pathOnward.begin(), pathOnward.end(), '#') > 1)
        return std::nullopt;

    // No user name or password: an '@' fits neither a host nor a port. Nothing here needs one, and
    // readers disagree on where one ends.
    if (authority.empty())
        return std::nullopt;
    const size_t hostEnd = authority.front() == '[' ? std::min(authority.find(']'), authority.size() - 1) + 1
                                                    : std::min(authority.find(':'), authority.size());
    const std::string_view host = authority.substr(0, hostEnd);
    if (!isHostName(host) && !isIpv6Literal(host))
        return std::nullopt;
    std::string port;
    if (hostEnd < authority.size()) {
        const std::optional<std::string> number
            = authority[hostEnd] == ':' ? plainPort(authority.substr(hostEnd + 1)) : std::nullopt;
        if (!number)
            return std::nullopt;
        port = ":" + *number;
    }

    WebAddress address;
    address._host = lowerCase(host);
    address._text = scheme + "://" + address._host + port + (pathOnward.empty() || pathOnward.front() != '/' ? "/" : "")
        + std::string(pathOnward);
    return address;
}

bool WebAddress::isOnHost(const std::vector<std::string>& hosts) const
{
    return std::any_of(hosts.begin(), hosts.end(),
        [this](const std::string& allowed) { return strcasecmp(allowed.c_str(), _host.c_str()) == 0; });
}

}  // namespace host
