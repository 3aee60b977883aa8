#include "host/PlistSalvage.h"

#include <string_view>

namespace host {

namespace {

constexpr size_t npos = std::string_view::npos;

// White space as the whole-file reader skips it in tags: the C locale's.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A start, end or empty-element tag.
struct Tag {
    enum class Kind { Start, End, Empty };
    Kind kind = Kind::Start;
    std::string_view name;
    // One past its '>'; npos when the text ends first.
    size_t end = npos;
};

// Steps through XML markup without building anything, so that the extent of an element can be found
// in text that does not parse as a whole. It reads tags the way the whole-file reader (tinyxml2)
// does, so that both agree on where an element ends. Positions are byte offsets; npos means the text
// ends first.
class MarkupScanner {
public:
    explicit MarkupScanner(std::string_view text) : _text(text) {}

    // The next tag from at, past character data, comments, processing instructions, CDATA sections
    // and declarations.
    size_t nextTag(size_t at) const
    {
        while ((at = _text.find('<', at)) != npos) {
            const size_t skipped = endOfNonTag(at);
            if (skipped == at)
                return at;
            at = skipped;
        }
        return npos;
    }

    Tag tagAt(size_t at) const
    {
        Tag tag;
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

    // One past the end of the element whose start tag is at at, nested elements included.
    size_t elementEnd(size_t at) const
    {
        int depth = 0;
        while (at != npos) {
            const Tag tag = tagAt(at);
            if (tag.end == npos)
                return npos;
            depth += tag.kind == Tag::Kind::Start ? 1 : tag.kind == Tag::Kind::End ? -1 : 0;
            if (depth <= 0)
                return tag.end;
            at = nextTag(tag.end);
        }
        return npos;
    }

    size_t firstNonSpace(size_t at) const
    {
        while (at < _text.size() && isSpace(_text[at]))
            ++at;
        return at;
    }

private:
    // One past the '>' that ends the tag whose name ends at at; a '>' inside a quoted attribute value
    // does not end it.
    size_t endOfTag(size_t at) const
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

    // The end of the comment, instruction, CDATA section or declaration at at; at itself when a tag
    // starts there; npos when it is cut short.
    size_t endOfNonTag(size_t at) const
    {
        static constexpr std::string_view kBounded[][2] = {
            { "<!--", "-->" }, { "<?", "?>" }, { "<![CDATA[", "]]>" } };
        for (const auto& [open, close] : kBounded) {
            if (_text.compare(at, open.size(), open) == 0) {
                const size_t end = _text.find(close, at + open.size());
                return end == npos ? npos : end + close.size();
            }
        }
        if (_text.compare(at, 2, "<!") != 0)
            return at;
        // A declaration such as the doctype ends at its first '>', as the whole-file reader has it.
        const size_t end = _text.find('>', at);
        return end == npos ? npos : end + 1;
    }

    std::string_view _text;
};

}  // namespace

SalvagedDictionary salvageStoreDictionary(const char* text, size_t size)
{
    SalvagedDictionary result;
    const std::string_view whole(text, text ? size : 0);
    const MarkupScanner scanner(whole);

    size_t at = scanner.nextTag(0);
    if (at == npos)
        return result;
    Tag root = scanner.tagAt(at);
    if (root.kind == Tag::Kind::Start && root.name == "plist") {
        at = root.end == npos ? npos : scanner.nextTag(root.end);
        if (at == npos)
            return result;
        root = scanner.tagAt(at);
    }
    if (root.kind == Tag::Kind::End || root.name != "dict" || root.end == npos)
        return result;
    result.damageOffset = root.end;
    if (root.kind == Tag::Kind::Empty)
        return result;

    // One entry at a time: a key and the element after it, read by the whole-file reader on their own.
    at = root.end;
    for (;;) {
        result.damageOffset = scanner.firstNonSpace(at);
        const size_t keyStart = scanner.nextTag(at);
        if (keyStart == npos)
            return result;
        result.damageOffset = keyStart;
        const Tag key = scanner.tagAt(keyStart);
        if (key.kind == Tag::Kind::End) {
            if (key.name == "dict" && key.end != npos)
                result.damageOffset = key.end;
            return result;
        }
        size_t entryEnd = scanner.elementEnd(keyStart);
        if (entryEnd == npos)
            return result;
        if (key.name == "key") {
            const size_t valueStart = scanner.nextTag(entryEnd);
            if (valueStart == npos)
                return result;
            // A key followed by another key, or by the end, has no value: the whole-file reader drops it.
            const Tag value = scanner.tagAt(valueStart);
            if (value.kind != Tag::Kind::End && value.name != "key")
                entryEnd = scanner.elementEnd(valueStart);
            if (entryEnd == npos)
                return result;
        }
        const std::string entryText = "<dict>" + std::string(whole.substr(keyStart, entryEnd - keyStart)) + "</dict>";
        std::optional<PlistObject> entry = parseStoreDictionary(entryText.data(), entryText.size(), result.dropped);
        if (!entry)
            return result;
        for (auto& item : entry->entries)
            result.dictionary.entries.push_back(std::move(item));
        at = entryEnd;
    }
}

}  // namespace host
