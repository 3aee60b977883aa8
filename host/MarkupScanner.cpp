/*
 * Scans XML tags by position only. nextTag skips to each '<' that begins a real tag, and tagAt
 * reads the tag's name and kind and finds its end with a quote-aware search for '>'. elementEnd
 * keeps a depth count over the tags that follow until it drops back to zero.
 */
#include "host/MarkupScanner.h"

namespace host {

namespace {

// White space as the whole-file reader skips it in tags: the C locale's.
bool isSpace(char c)
{
    // Covers space, tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

size_t MarkupScanner::nextTag(size_t at) const
{
    // An unterminated comment or section yields npos, which also ends the loop.
    while ((at = _text.find('<', at)) != npos) {
        const size_t skipped = nonTagEnd(at);
        if (skipped == at)
            return at;
        at = skipped;
    }
    return npos;
}

Tag MarkupScanner::tagAt(size_t at) const
{
    Tag tag;
    // Space is allowed between '<' and the name or the '/'.
    size_t nameStart = firstNonSpace(at + 1);
    const bool closing = nameStart < _text.size() && _text[nameStart] == '/';
    nameStart += closing ? 1 : 0;
    size_t nameEnd = nameStart;
    while (nameEnd < _text.size() && !isSpace(_text[nameEnd]) && _text[nameEnd] != '/' && _text[nameEnd] != '>')
        ++nameEnd;
    tag.name = _text.substr(nameStart, nameEnd - nameStart);
    tag.end = endOfTag(nameEnd);
    // A tag closed by "/>" is an empty element, even when it starts with "</".
    if (tag.end != npos && _text[tag.end - 2] == '/')
        tag.kind = Tag::Kind::Empty;
    else
        tag.kind = closing ? Tag::Kind::End : Tag::Kind::Start;
    return tag;
}

size_t MarkupScanner::elementEnd(size_t at) const
{
    int depth = 0;
    while (at != npos) {
        const Tag tag = tagAt(at);
        if (tag.end == npos)
            return npos;
        depth += tag.kind == Tag::Kind::Start ? 1 : tag.kind == Tag::Kind::End ? -1 : 0;
        // Also returns at once when the first tag is an end or empty tag. For <a><b/></a>, depth
        // goes 1, 1, 0 and the end of </a> is returned.
        if (depth <= 0)
            return tag.end;
        at = nextTag(tag.end);
    }
    return npos;
}

size_t MarkupScanner::firstNonSpace(size_t at) const
{
    while (at < _text.size() && isSpace(_text[at]))
        ++at;
    return at;
}

size_t MarkupScanner::endOfTag(size_t at) const
{
    char quote = 0;
    for (size_t i = at; i < _text.size(); ++i) {
        const char c = _text[i];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i + 1;
    }
    return npos;
}

size_t MarkupScanner::nonTagEnd(size_t at) const
{
    static constexpr std::string_view kBounded[][2] = { { "<!--", "-->" }, { "<?", "?>" }, { "<![CDATA[", "]]>" } };
    for (const auto& [open, close] : kBounded) {
        if (_text.compare(at, open.size(), open) == 0) {
            const size_t end = _text.find(close, at + open.size());
            return end == npos ? npos : end + close.size();
        }
    }
    // Any other '<!' is a declaration; a plain '<' starts a tag.
    if (_text.compare(at, 2, "<!") != 0)
        return at;
    // A declaration such as the doctype ends at its first '>', as the whole-file reader has it.
    const size_t end = _text.find('>', at);
    return end == npos ? npos : end + 1;
}

}  // namespace host
