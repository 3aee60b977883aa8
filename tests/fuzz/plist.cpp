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

// The XML reader refuses nesting past its limit; writing adds the <plist> level around the tree.
constexpr int kDepthThatReadsBack = 90;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    if (auto tree = host::parsePropertyList(text, size)) {
        if (depthOf(*tree) < kDepthThatReadsBack) {
            const std::string written = host::serializePropertyList(*tree);
            if (!host::parsePropertyList(written.data(), written.size()))
                __builtin_trap();
        }
    }
    if (size <= static_cast<size_t>(INT_MAX))
        kite::FileUtils::getInstance()->getValueMapFromData(text, static_cast<int>(size));
    return 0;
}
