/*
 * Tests SAXParser by recording each delegator callback as one line of text and comparing the lines
 * with expected sequences. The fixture constructs the parser, initialises it for UTF-8 and
 * attaches a Recorder before every test; the Recorder also checks that every callback's context is
 * the parser itself. Failing input must return false, print a message to stdout and produce no
 * callbacks, and parseFile must read either the whole file or nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kite/core/SAXParser.h"

namespace kite {
namespace {

// Writes each callback down as one line.
class Recorder : public SAXDelegator {
public:
    // The parser pointer is kept only to compare it with the context each callback receives.
    explicit Recorder(SAXParser* parser) : _parser(parser) {}

    void startElement(void* context, const char* name, const char** attributes) override
    {
        EXPECT_EQ(context, _parser);
        std::string line = std::string("start ") + name;
        // attributes is a flat array of name/value pairs ended by a null name, so the loop
        // advances two entries at a time and stops at the first null.
        for (const char** attribute = attributes; *attribute; attribute += 2)
            line += std::string(" ") + attribute[0] + "=" + attribute[1];
        events.push_back(line);
    }
    void endElement(void* context, const char* name) override
    {
        EXPECT_EQ(context, _parser);
        events.push_back(std::string("end ") + name);
    }
    void textHandler(void* context, const char* text, int length) override
    {
        EXPECT_EQ(context, _parser);
        // The text is not null-terminated, so only length bytes are copied; entity references
        // arrive already decoded, e.g. "&lt;&amp;&gt;" as "<&>".
        events.push_back("text [" + std::string(text, static_cast<size_t>(length)) + "]");
    }

    std::vector<std::string> events;

private:
    SAXParser* _parser;
};

class SAXParserTest : public testing::Test {
protected:
    SAXParserTest() : recorder(&parser)
    {
        EXPECT_TRUE(parser.init("UTF-8"));
        parser.setDelegator(&recorder);
    }

    bool parse(const std::string& xml) { return parser.parse(xml.data(), xml.size()); }

    // parser is declared before recorder, so it is constructed first and destroyed last, outliving
    // the Recorder that points at it.
    SAXParser parser;
    Recorder recorder;
};

TEST_F(SAXParserTest, ReportsElementsAttributesAndTextDepthFirstInDocumentOrder)
{
    // The XML declaration and comments produce no events, and the whitespace around the root
    // produces no text; the leading and trailing spaces inside data are passed through.
    ASSERT_TRUE(parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a map -->
<map version="1.0" orientation="orthogonal"><layer name="ground" width="2"><data encoding="base64"> eJxj &lt;&amp;&gt; </data></layer><!-- none --><objectgroup/><tileset/></map>)"));
    const std::vector<std::string> expected = {
        "start map version=1.0 orientation=orthogonal",
        "start layer name=ground width=2",
        "start data encoding=base64",
        "text [ eJxj <&> ]",
        "end data",
        "end layer",
        "start objectgroup",
        "end objectgroup",
        "start tileset",
        "end tileset",
        "end map",
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(SAXParserTest, ElementWithoutAttributesGetsAListOfOnlyTheNullPointer)
{
    struct : SAXDelegator {
        // Only the first entry is stored; for an element without attributes it must be the
        // terminating null pointer.
        void startElement(void*, const char*, const char** attributes) override { first = attributes[0]; }
        void endElement(void*, const char*) override {}
        void textHandler(void*, const char*, int) override {}
        const char* first = "unset";
    } delegator;
    parser.setDelegator(&delegator);
    ASSERT_TRUE(parse("<plain/>"));
    EXPECT_EQ(delegator.first, nullptr);
}

TEST_F(SAXParserTest, MalformedDocumentFailsWithoutCallbacks)
{
    // Empty input, whitespace only, a mismatched end tag, an unclosed root, a duplicate attribute,
    // no root element, plain text and an embedded NUL byte (its length of 12 is given explicitly
    // so the NUL is kept) must all fail.
    const std::string cases[] = {
        "",
        "   ",
        "<map><layer></map>",
        "<map>",
        "<map a=\"1\" a=\"2\"/>",
        "<?xml version=\"1.0\"?><!-- no element -->",
        "not xml at all",
        std::string("<map>\0</map>", 12),
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml);
        // stdout is captured so the failure message printed by the parser can be checked.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(parse(xml));
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("SAXParser: malformed XML"), std::string::npos);
        EXPECT_TRUE(recorder.events.empty());
    }
    testing::internal::CaptureStdout();
    // A null buffer of length zero also fails; its output is discarded without being checked.
    EXPECT_FALSE(parser.parse(nullptr, 0));
    testing::internal::GetCapturedStdout();
}

TEST_F(SAXParserTest, FileIsReadWholeOrNotAtAll)
{
    const std::string path = testing::TempDir() + "kite_sax_map.tmx";
    auto writeFile = [&](const std::string& text) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    };
    writeFile("<map><layer name=\"a\"/>text</map>");
    EXPECT_TRUE(parser.parseFile(path));
    // Text that follows a child element is reported after that child's end, in document order.
    const std::vector<std::string> expected = {"start map", "start layer name=a", "end layer", "text [text]", "end map"};
    EXPECT_EQ(recorder.events, expected);

    recorder.events.clear();
    writeFile("");
    // An empty file fails, as do a missing file (after the remove) and an empty path.
    EXPECT_FALSE(parser.parseFile(path));
    std::remove(path.c_str());
    EXPECT_FALSE(parser.parseFile(path));
    EXPECT_FALSE(parser.parseFile(""));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(SAXParserTest, ParsingWithoutADelegatorFails)
{
    parser.setDelegator(nullptr);
    // Without a delegator the parse fails, even on well-formed input.
    EXPECT_FALSE(parse("<map/>"));
}

}  // namespace
}  // namespace kite
