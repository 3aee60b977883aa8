// Property lists come from content tools and from disk: any bytes must read as a tree or as
// nothing, and whatever reads must write out as text that reads again.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/PropertyList.h"
#include "kite/core/FileUtils.h"

namespace {

int depthOf(const host::PlistObject& object)
{
    int deepest = 0;
    for (const host::PlistObject& element : object.elements)
        deepest = std::max(deepest, depthOf(element));
    for (const auto& entry : object.entries)
        deepest = std::max(deepest, depthOf(entry.second));
    return deepest + 1;
}

// Texts and numbers come back exactly; dates and data are kept as text nothing reads further.
bool sameTree(const host::PlistObject& a, const host::PlistObject& b)
{
    using Kind = host::PlistObject::Kind;
    if (a.kind != b.kind || a.elements.size() != b.elements.size() || a.entries.size() != b.entries.size())
        return false;
    switch (a.kind) {
    case Kind::String:
        return a.text == b.text;
    case Kind::Boolean:
        return a.boolean == b.boolean;
    case Kind::Integer:
        return a.integer == b.integer && a.isUnsigned == b.isUnsigned;
    case Kind::Real:
        return a.real == b.real || (a.real != a.real && b.real != b.real);
    case Kind::Date:
    case Kind::Data:
        return true;
    case Kind::Array:
        for (size_t i = 0; i < a.elements.size(); ++i)
            if (!sameTree(a.elements[i], b.elements[i]))
                return false;
        return true;
    case Kind::Dictionary:
        for (size_t i = 0; i < a.entries.size(); ++i)
            if (a.entries[i].first != b.entries[i].first || !sameTree(a.entries[i].second, b.entries[i].second))
                return false;
        return true;
    }
    return false;
}

// The XML reader refuses nesting past its limit; writing adds the <plist> level around the tree.
constexpr int kDepthThatReadsBack = 90;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    if (auto tree = host::parsePropertyList(text, size)) {
        // The reader takes only what the writer can write.
        if (host::findUncarriableText(*tree))
            __builtin_trap();
        if (depthOf(*tree) < kDepthThatReadsBack) {
            const std::string written = host::serializePropertyList(*tree);
            const auto back = host::parsePropertyList(written.data(), written.size());
            if (!back || !sameTree(*tree, *back))
                __builtin_trap();
        }
    }
    if (size <= static_cast<size_t>(INT_MAX))
        kite::FileUtils::getInstance()->getValueMapFromData(text, static_cast<int>(size));
    return 0;
}
