/*
 * Checks that CurlLibrary loads libcurl at run time. When it cannot, every entry point is left
 * null and an error names the library and the reason. A library that opens but has no
 * curl_global_init also counts as unusable, and shared() returns one process-wide instance.
 */
#include "host/CurlLibrary.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(CurlLibraryTest, ALibraryThatCannotServeSaysWhichAndWhy)
{
    const CurlLibrary absent = CurlLibrary::open("libkite-test-no-such-library.so.4");
    EXPECT_FALSE(absent.isLoaded());
    // The text after the colon comes from the system and varies, so only the fixed prefix is
    // matched.
    EXPECT_NE(absent.error.find("cannot open libkite-test-no-such-library.so.4: "), std::string::npos) << absent.error;
    EXPECT_EQ(absent.easyInit, nullptr);

    // A library that loads but is not libcurl: no entry point is left half-found.
    const CurlLibrary foreign = CurlLibrary::open("libm.so.6");
    EXPECT_FALSE(foreign.isLoaded());
    EXPECT_EQ(foreign.error, "cannot use libm.so.6: no curl_global_init in it");
    EXPECT_EQ(foreign.easyStrerror, nullptr);
}

TEST(CurlLibraryTest, TheProcessLibraryIsOpenedWithEveryEntryPoint)
{
    const CurlLibrary& curl = CurlLibrary::shared();
    ASSERT_TRUE(curl.isLoaded()) << curl.error;
    // shared() returns the same object on each call.
    EXPECT_EQ(&curl, &CurlLibrary::shared());
    EXPECT_NE(curl.easySetopt, nullptr);
    EXPECT_NE(curl.easyPerform, nullptr);
    // A real call through the loaded pointer shows the entry points are usable, not only non-null.
    EXPECT_STREQ(curl.easyStrerror(CURLE_OK), "No error");
}

}  // namespace
}  // namespace host
