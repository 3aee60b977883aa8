#include "host/PlistSalvage.h"

#include <algorithm>
#include <string_view>

#include "host/MarkupScanner.h"
#include "host/XmlEncoding.h"

namespace host {

namespace {

constexpr size_t npos = MarkupScanner::npos;

SalvagedDictionary salvageUtf8(std::string_view whole)
{
    SalvagedDictionary result;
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

}  // namespace

SalvagedDictionary salvageStoreDictionary(const char* text, size_t size)
{
    // Offsets are found in the UTF-8 text and given back in the bytes. Of bytes that are not valid in
    // their encoding, the text is what comes before the fault, so the damage is there at the latest.
    const Utf8Document utf8(text, size);
    const std::string_view whole = utf8.text();
    SalvagedDictionary result = salvageUtf8(whole);
    result.damageLine = 1 + std::count(whole.begin(), whole.begin() + result.damageOffset, '\n');
    result.damageOffset = utf8.sourceOffset(result.damageOffset);
    return result;
}

}  // namespace host
