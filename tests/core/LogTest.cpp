#include <gtest/gtest.h>

#include <string>

#include "kite/core/Log.h"

namespace kite {
namespace {

// Log lines quote names and texts from files: what would act on a terminal is shown escaped, the
// message's own lines and tabs are kept.
TEST(LogTest, ControlCharactersReachTheTerminalEscaped)
{
    const struct {
        const char* quoted;
        const char* shown;
    } cases[] = {
        { "\x1B]0;owned\x07", "\\x1B]0;owned\\x07" },
        { "\x1B[2J", "\\x1B[2J" },
        { "\xC2\x9B" "2J", "\\u009B2J" },
        { "back\rspace\x7F", "back\\rspace\\x7F" },
        { "caf\xE9", "caf\\xE9" },
        { "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80" },
        { "two\nlines\tand a tab", "two\nlines\tand a tab" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.shown);
        testing::internal::CaptureStdout();
        log("Test: cannot read \"%s\"", item.quoted);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Test: cannot read \"") + item.shown + "\"\n");
    }
}

}  // namespace
}  // namespace kite
