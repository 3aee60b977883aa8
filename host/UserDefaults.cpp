#include "host/UserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "host/AtomicFile.h"
#include "host/Bundle.h"
#include "host/PlistSalvage.h"

namespace host {

namespace {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[16384];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

std::string joined(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys)
        text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

}  // namespace

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(writableDirectory() + "UserDefaults.plist");
    return defaults;
}

UserDefaults::UserDefaults(std::string path) : _path(std::move(path))
{
    // Both files are written by atomic replace; a writer killed mid-way leaves its temporary.
    for (const std::string& written : {_path, damagedCopyPath()})
        removeStaleTemporaries(written);
    load();
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

void UserDefaults::load()
{
    const std::optional<std::string> bytes = readWholeFile(_path);
    if (!bytes)
        return;
    std::vector<std::string> dropped;
    std::string why;
    if (std::optional<PlistObject> stored = parseStoreDictionary(bytes->data(), bytes->size(), dropped, &why)) {
        _root = std::move(*stored);
        if (dropped.empty())
            return;
        std::fprintf(stderr, "host: %s: dropped the unreadable entries %s and kept the other %zu\n", _path.c_str(),
            joined(dropped).c_str(), _root.entries.size());
    } else {
        SalvagedDictionary salvaged = salvageStoreDictionary(bytes->data(), bytes->size());
        _root = std::move(salvaged.dictionary);
        std::vector<std::string> kept;
        for (const auto& entry : _root.entries)
            kept.push_back(entry.first);
        std::fprintf(stderr,
            "host: %s is damaged from byte %zu (line %zu) on (%s); kept %zu entries read whole before it%s%s\n",
            _path.c_str(), salvaged.damageOffset, salvaged.damageLine, why.c_str(), kept.size(),
            kept.empty() ? "" : ": ", joined(kept).c_str());
        if (!salvaged.dropped.empty())
            std::fprintf(stderr, "host: %s: dropped the unreadable entries %s\n", _path.c_str(),
                joined(salvaged.dropped).c_str());
    }
    keepDamagedCopy(*bytes);
}

// The store goes on with what it could read; the file stays as it is until a value is stored, and
// its copy keeps what could not be read for whoever can mend it.
void UserDefaults::keepDamagedCopy(const std::string& bytes) const
{
    const std::string damagedPath = damagedCopyPath();
    const bool kept = replaceFileAtomically(damagedPath, bytes.data(), bytes.size());
    std::fprintf(stderr, "host: %s %s\n", kept ? "the damaged store is kept as" : "could not keep the damaged store as",
        damagedPath.c_str());
    std::fprintf(stderr,
        "host: %s is not rewritten until the program stores a setting; that write keeps the %zu entries read here\n",
        _path.c_str(), _root.entries.size());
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
    if (const char* why = whyTextCannotBeCarried(key)) {
        std::fprintf(stderr, "host: refused the key \"%s\": it %s, which the store cannot keep\n", key.c_str(), why);
        return false;
    }
    auto& entries = _root.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; }),
                  entries.end());
    entries.emplace_back(key, std::move(value));
    _unsaved = true;
    return _holdingWrites || synchronize();
}

bool UserDefaults::releaseWrites()
{
    _holdingWrites = false;
    return synchronize();
}

bool UserDefaults::synchronize()
{
    if (!_unsaved)
        return true;
    if (!writePropertyList(_path, _root)) {
        std::fprintf(stderr, "host: could not write %s: %s\n", _path.c_str(), std::strerror(errno));
        return false;
    }
    _unsaved = false;
    return true;
}

}  // namespace host
