#pragma once

#include <cstddef>
#include <string_view>

namespace host {

// A start, end or empty-element tag.
struct Tag {
    enum class Kind { Start, End, Empty };
    Kind kind = Kind::Start;
    std::string_view name;
    // One past its '>'; npos when the text ends first.
    size_t end = std::string_view::npos;
};

// Steps through XML markup without building anything, so that the extent of an element can be found
// in text that does not parse as a whole. It reads tags the way the whole-file reader (tinyxml2)
// does, so that both agree on where an element ends. Positions are byte offsets; npos means the text
// ends first.
class MarkupScanner {
public:
    static constexpr size_t npos = std::string_view::npos;

    explicit MarkupScanner(std::string_view text) : _text(text) { }

    // The next tag from at, past character data, comments, processing instructions, CDATA sections
    // and declarations.
    size_t nextTag(size_t at) const;
    Tag tagAt(size_t at) const;
    // One past the end of the element whose start tag is at at, nested elements included.
    size_t elementEnd(size_t at) const;
    // The end of the comment, instruction, CDATA section or declaration at at; at itself when a tag
    // starts there; npos when it is cut short.
    size_t nonTagEnd(size_t at) const;
    size_t firstNonSpace(size_t at) const;

private:
    // One past the '>' that ends the tag whose name ends at at; a '>' inside a quoted attribute value
    // does not end it.
    size_t endOfTag(size_t at) const;

    std::string_view _text;
};

}  // namespace host
