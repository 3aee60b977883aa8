#include "host/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(WebAddressTest, PlainAddressesComeOutNormalised)
{
    const struct {
        std::string text;
        std::string normalised;
        std::string host;
    } cases[] = {
        { "https://apps.example.com/app/1", "https://apps.example.com/app/1", "apps.example.com" },
        { "HTTPS://Apps.Example.COM/App?ID=1#Top", "https://apps.example.com/App?ID=1#Top", "apps.example.com" },
        { "http://apps.example.com", "http://apps.example.com/", "apps.example.com" },
        { "http://apps.example.com?x=1", "http://apps.example.com/?x=1", "apps.example.com" },
        { "http://apps.example.com:08080/a%2fb%c3%bc", "http://apps.example.com:8080/a%2Fb%C3%BC", "apps.example.com" },
        { "http://127.0.0.1:5/p3.png", "http://127.0.0.1:5/p3.png", "127.0.0.1" },
        { "http://[::1]:8080/x", "http://[::1]:8080/x", "[::1]" },
        // An international name reaches us in its ASCII form, compared as such.
        { "http://XN--Bcher-kva.example/", "http://xn--bcher-kva.example/", "xn--bcher-kva.example" },
        // Past the host, '@' and ':' are only data.
        { "https://apps.example.com/@evil.example:80/", "https://apps.example.com/@evil.example:80/",
            "apps.example.com" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WebAddress> address = WebAddress::parse(c.text);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->text(), c.normalised);
        EXPECT_EQ(address->host(), c.host);
        const std::optional<WebAddress> again = WebAddress::parse(address->text());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->text(), address->text()) << "the normalised form reads back unchanged";
    }
}

TEST(WebAddressTest, AnythingAReaderCouldTakeForAnotherHostIsRefused)
{
    const char* const refused[] = {
        // A browser reads a backslash as '/', so the host as evil.example; libcurl reads store.example.
        "http://evil.example\\@store.example/",
        "http://evil.example\\store.example/",
        "https://store.example/app\\..\\x",
        // User names and passwords.
        "http://store.example@evil.example/",
        "http://user:secret@store.example/",
        "http://store.example:@evil.example/",
        "http://@store.example/",
        // Spaces and control characters, anywhere.
        " http://store.example/",
        "http://store.example /",
        "http://store.example/a b",
        "http://store.example/\t",
        "http://store.example/\n",
        "http://store.example/\x7f",
        "http://store.exa\rmple/",
        // Percent escapes that are none, and any in a host.
        "http://store.example/%zz",
        "http://store.example/%4",
        "http://store.example/%",
        "http://evil%2eexample/",
        "http://store.example%00.evil/",
        "http://%73tore.example/",
        // Characters beyond RFC 3986: raw international names, quotes, braces.
        "http://b\xc3\xbc"
        "cher.example/",
        "http://store.example/\"x\"",
        "http://store.example/{x}",
        "http://store.example/a|b",
        "http://store.example/<x>",
        // Hosts that are no plain name.
        "http:///path",
        "http://store.example./",
        "http://.store.example/",
        "http://store..example/",
        "http://store_example/",
        "http://[::1/",
        "http://[::1]x/",
        "http://[fe80::1%25eth0]/",
        "http://store.example/[x]",
        "http://store.example/#a#b",
        // Ports.
        "http://store.example:/",
        "http://store.example:0/",
        "http://store.example:65536/",
        "http://store.example:8a/",
        "http://store.example:1:2/",
        // Other schemes and no scheme.
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://store.example/",
        "http:/store.example/",
        "http:store.example",
        "//store.example/",
        "store.example/app",
        "",
    };
    for (const char* text : refused)
        EXPECT_FALSE(WebAddress::parse(text).has_value()) << text;
    EXPECT_FALSE(WebAddress::parse(std::string_view("http://store.example/\0", 22)).has_value()) << "a NUL";
}

TEST(WebAddressTest, HostsAreComparedWithoutCase)
{
    const std::optional<WebAddress> address = WebAddress::parse("https://Apps.Example.com/x");
    ASSERT_TRUE(address.has_value());
    EXPECT_TRUE(address->isOnHost({ "other.example", "APPS.example.com" }));
    EXPECT_FALSE(address->isOnHost({ "example.com", "apps.example.com.evil" }));
    EXPECT_FALSE(address->isOnHost({}));
}

}  // namespace
}  // namespace host
