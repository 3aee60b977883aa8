// A damaged settings store is read entry by entry: any bytes must salvage without fault, and a store
// that reads whole must salvage to the same entries, or, cut short anywhere, to the first of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/PlistSalvage.h"

namespace {

std::vector<std::string> keysOf(const host::PlistObject& dictionary)
{
    std::vector<std::string> keys;
    for (const auto& entry : dictionary.entries)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const host::SalvagedDictionary salvaged = host::salvageStoreDictionary(text, size);
    if (salvaged.damageOffset > size)
        __builtin_trap();

    std::vector<host::DroppedEntry> dropped;
    const auto whole = host::parseStoreDictionary(text, size, dropped);
    // The store must be able to write again whatever it keeps of a file.
    if ((whole && host::findUncarriableText(*whole)) || host::findUncarriableText(salvaged.dictionary))
        __builtin_trap();
    if (!whole || !dropped.empty())
        return 0;
    const std::vector<std::string> keys = keysOf(*whole);
    if (keysOf(salvaged.dictionary) != keys)
        __builtin_trap();
    // Cut where the first byte says, as a write killed part-way leaves the file.
    const size_t cut = size == 0 ? 0 : data[0] * size / 256;
    const std::vector<std::string> cutKeys = keysOf(host::salvageStoreDictionary(text, cut).dictionary);
    if (cutKeys.size() > keys.size() || !std::equal(cutKeys.begin(), cutKeys.end(), keys.begin()))
        __builtin_trap();
    return 0;
}
