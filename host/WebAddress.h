#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// An http or https address in one normalised form. What is checked against an allow-list is this
// form, and this form is what gets fetched or opened: a program that reads addresses its own way (a
// browser, libcurl) is never handed text it could read as another host. Only plain RFC 3986 text is
// taken; anything a reader might repair its own way is refused instead: characters outside RFC 3986
// (backslashes, spaces, control characters, bytes above ASCII), a '%' not followed by two hex
// digits, a user name or password, brackets outside an IPv6 host, a host with anything but letters,
// digits, '-' and inner dots.
class WebAddress {
public:
    static std::optional<WebAddress> parse(std::string_view text);

    // Scheme and host in lower case, the port in plain decimal, "/" for an empty path, percent escapes
    // in upper case; the rest as given. Parsing it again gives it back unchanged.
    const std::string& text() const { return _text; }
    // In lower case; an IPv6 host keeps its brackets.
    const std::string& host() const { return _host; }
    // Whether the host is one of hosts (compared without case).
    bool isOnHost(const std::vector<std::string>& hosts) const;

private:
    std::string _text;
    std::string _host;
};

}  // namespace host
