/*
 * Feeds parsePromoList hand-built JSON texts and checks which it accepts under rules naming one
 * allowed link host and one allowed picture host. Each refused case breaks one thing in an
 * otherwise usable list of four, while the other tests check the addresses kept in accepted
 * entries. A scheme-less address is read as http before it is checked. Accepted addresses are
 * normalised: the host is lower-cased, percent escapes are upper-cased and a port's leading zeros
 * are dropped.
 */
#include "shell/ios/PromoList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// First set: hosts a link may point to; second: hosts a picture may come from.
const PromoRules kRules { { "apps.example.com" }, { "img.example.com" } };

std::string entry(const std::string& url, const std::string& img)
{
    return R"({"url":")" + url + R"(","img":")" + img + R"("})";
}

// Joins entries into a JSON array, with a comma before each entry but the first.
std::string listOf(const std::vector<std::string>& entries)
{
    std::string text = "[";
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? "," : "") + entries[i];
    return text + "]";
}

// A link and a picture on the allowed hosts, filling every position a case does not test.
const std::string kGood = entry("https://apps.example.com/app/1", "http://img.example.com/1.png");

TEST(PromoListTest, FourCheckedEntriesOrNothing)
{
    // The cases cover entry count, shape, field types, schemes, and hosts that only begin with the
    // allowed one or hide it behind a user part or backslash. They also cover percent escapes,
    // control characters, and 100000 levels of nesting, which must come back unusable.
    const struct {
        const char* what;
        std::string text;
        bool usable;
    } cases[] = {
        { "four good entries", listOf({ kGood, kGood, kGood, kGood }), true },
        { "a fifth entry is not looked at", listOf({ kGood, kGood, kGood, kGood, "17" }), true },
        { "three entries", listOf({ kGood, kGood, kGood }), false },
        { "not an array", "{\"url\":\"https://apps.example.com/\"}", false },
        { "not JSON", "<html>", false },
        { "empty", "", false },
        { "an entry that is no object", listOf({ kGood, kGood, "\"x\"", kGood }), false },
        { "a missing picture", listOf({ kGood, kGood, kGood, R"({"url":"https://apps.example.com/"})" }), false },
        { "a number for a link", listOf({ kGood, kGood, kGood, R"({"url":7,"img":"img.example.com/a.png"})" }), false },
        { "a javascript: link", listOf({ kGood, entry("javascript:alert(1)", "img.example.com/a"), kGood, kGood }),
            false },
        { "a link to a foreign host",
            listOf({ kGood, kGood, entry("https://evil.example/", "img.example.com/a"), kGood }), false },
        { "a host that only begins like the store's",
            listOf({ kGood, kGood, kGood, entry("https://apps.example.com.evil.example/", "img.example.com/a") }),
            false },
        { "a picture from a foreign host",
            listOf({ kGood, kGood, kGood, entry("https://apps.example.com/", "https://evil.example/a.png") }), false },
        { "a file: picture", listOf({ kGood, kGood, kGood, entry("https://apps.example.com/", "file:///etc/passwd") }),
            false },
        { "a link with a space",
            listOf({ kGood, kGood, kGood, entry("https://apps.example.com/a b", "img.example.com/a") }), false },
        { "a link with a NUL",
            listOf({ kGood, kGood, kGood, entry("https://apps.example.com/\\u0000x", "img.example.com/a") }), false },
        { "a backslash before the @ of a link",
            listOf({ kGood, kGood, kGood, entry("http://evil.example\\\\@apps.example.com/", "img.example.com/a") }),
            false },
        { "a backslash before the @ of a picture",
            listOf({ kGood, kGood, kGood,
                entry("https://apps.example.com/", "http://evil.example\\\\@img.example.com/a") }),
            false },
        { "a user name in a link",
            listOf({ kGood, kGood, kGood, entry("https://evil.example@apps.example.com/", "img.example.com/a") }),
            false },
        { "a percent escape in a host",
            listOf({ kGood, kGood, kGood, entry("https://apps%2eexample.com/", "img.example.com/a") }), false },
        { "a tab in a picture address",
            listOf({ kGood, kGood, kGood, entry("https://apps.example.com/", "img.example.com/a\\tb") }), false },
        { "deep nesting", std::string(100000, '[') + std::string(100000, ']'), false },
    };
    for (const auto& c : cases) {
        // Only whether a value comes back is checked here; what the entries hold is checked in the
        // tests below.
        EXPECT_EQ(parsePromoList(c.text.data(), c.text.size(), kRules).has_value(), c.usable) << c.what;
    }
}

TEST(PromoListTest, AddressesWithoutASchemeAreReadAsHttp)
{
    const std::string text = listOf({ entry("apps.example.com/app/1", "img.example.com/1.png"), kGood, kGood,
        entry("https://apps.example.com/app/4", "https://img.example.com/4.jpg") });
    const auto entries = parsePromoList(text.data(), text.size(), kRules);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ((*entries)[0].link, "http://apps.example.com/app/1");
    EXPECT_EQ((*entries)[0].image, "http://img.example.com/1.png");
    EXPECT_EQ((*entries)[3].link, "https://apps.example.com/app/4");
    EXPECT_EQ((*entries)[3].image, "https://img.example.com/4.jpg");
    // withHttpScheme adds a scheme only to text that does not already begin with http.
    EXPECT_EQ(withHttpScheme("httpx://a"), "httpx://a") << "begins with http: left alone (and refused later)";
}

TEST(PromoListTest, EntriesHoldTheNormalisedFormOfTheirAddresses)
{
    const std::string text
        = listOf({ entry("https://Apps.Example.COM/App/1?x=%2f", "IMG.example.com:080/1.png"), kGood, kGood, kGood });
    const auto entries = parsePromoList(text.data(), text.size(), kRules);
    ASSERT_TRUE(entries.has_value());
    // Host lowered, path case kept, %2f upper-cased to %2F.
    EXPECT_EQ((*entries)[0].link, "https://apps.example.com/App/1?x=%2F");
    // The scheme-less picture gets http, and port 080 becomes 80.
    EXPECT_EQ((*entries)[0].image, "http://img.example.com:80/1.png");
}

}  // namespace
