#include "host/UserDefaults.h"

#include <algorithm>
#include <limits>

#include "host/Bundle.h"

namespace host {

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(writableDirectory() + "UserDefaults.plist");
    return defaults;
}

UserDefaults::UserDefaults(std::string path) : _path(std::move(path))
{
    std::optional<PlistObject> stored = readPropertyList(_path);
    if (stored && stored->kind == PlistObject::Kind::Dictionary)
        _root = std::move(*stored);
}

const PlistObject* UserDefaults::find(const std::string& key) const
{
    // The last entry wins, as it would when the file is read into a map.
    const PlistObject* found = nullptr;
    for (const auto& [name, value] : _root.entries)
        if (name == key)
            found = &value;
    return found;
}

std::optional<bool> UserDefaults::boolForKey(const std::string& key) const
{
    const PlistObject* value = find(key);
    if (!value)
        return std::nullopt;
    switch (value->kind) {
    case PlistObject::Kind::Boolean:
        return value->boolean;
    case PlistObject::Kind::Integer:
        return value->integer != 0;
    case PlistObject::Kind::Real:
        return value->real != 0.0;
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> UserDefaults::integerForKey(const std::string& key) const
{
    const PlistObject* value = find(key);
    if (!value)
        return std::nullopt;
    switch (value->kind) {
    case PlistObject::Kind::Boolean:
        return value->boolean ? 1 : 0;
    case PlistObject::Kind::Integer:
        // Keeps the low 32 bits, as a 32-bit read of a wider number does.
        return static_cast<int32_t>(static_cast<uint32_t>(value->integer));
    case PlistObject::Kind::Real: {
        // Out-of-range reals (and NaN) would make the conversion undefined.
        const double real = value->real;
        if (!(real > std::numeric_limits<int32_t>::min() - 1.0 && real < std::numeric_limits<int32_t>::max() + 1.0))
            return 0;
        return static_cast<int32_t>(real);
    }
    default:
        return std::nullopt;
    }
}

bool UserDefaults::setBool(const std::string& key, bool value)
{
    return store(key, PlistObject::makeBoolean(value));
}

bool UserDefaults::setInteger(const std::string& key, int32_t value)
{
    return store(key, PlistObject::makeInteger(value));
}

bool UserDefaults::store(const std::string& key, PlistObject value)
{
    auto& entries = _root.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; }),
                  entries.end());
    entries.emplace_back(key, std::move(value));
    return synchronize();
}

bool UserDefaults::synchronize()
{
    return writePropertyList(_path, _root);
}

}  // namespace host
