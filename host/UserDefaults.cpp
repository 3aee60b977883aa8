#include "host/UserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "host/AtomicFile.h"
#include "host/Bundle.h"
#include "host/PlistSalvage.h"
#include "host/PrintableText.h"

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

// A line names this many keys at most: a store of 40,000 keys would otherwise make a line of 464 KB.
constexpr size_t kKeysNamed = 3;

// The first few keys, quoted and made safe for a terminal, and how many more there are.
std::string someKeys(const std::vector<std::string>& keys)
{
    std::string text;
    for (size_t i = 0; i < keys.size() && i < kKeysNamed; ++i)
        text += (i == 0 ? "\"" : ", \"") + printable(keys[i]) + "\"";
    if (keys.size() > kKeysNamed)
        text += " and " + std::to_string(keys.size() - kKeysNamed) + " more";
    return text;
}

std::vector<std::string> keysOf(const PlistObject& dictionary)
{
    std::vector<std::string> keys;
    for (const auto& entry : dictionary.entries)
        keys.push_back(entry.first);
    return keys;
}

// "left out 2 entries it cannot read, "a", "b" (the first because ...)"; dropped holds one at least.
std::string leftOut(const std::vector<DroppedEntry>& dropped)
{
    std::vector<std::string> keys;
    for (const DroppedEntry& entry : dropped)
        keys.push_back(entry.key);
    return "left out " + std::to_string(dropped.size()) + (dropped.size() == 1 ? " entry" : " entries")
        + " it cannot read, " + someKeys(keys) + " (" + (dropped.size() == 1 ? "" : "the first ") + "because "
        + dropped.front().why + ")";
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
    std::vector<DroppedEntry> dropped;
    std::string why;
    std::string damage;
    if (std::optional<PlistObject> stored = parseStoreDictionary(bytes->data(), bytes->size(), dropped, &why)) {
        _root = std::move(*stored);
        if (dropped.empty())
            return;
        damage = ": " + leftOut(dropped) + "; kept the other " + std::to_string(_root.entries.size());
    } else {
        SalvagedDictionary salvaged = salvageStoreDictionary(bytes->data(), bytes->size());
        _root = std::move(salvaged.dictionary);
        damage = " is damaged from byte " + std::to_string(salvaged.damageOffset) + " (line "
            + std::to_string(salvaged.damageLine) + ") on (" + why + "); kept " + std::to_string(_root.entries.size())
            + " entries read whole before it" + (_root.entries.empty() ? "" : ": " + someKeys(keysOf(_root)))
            + (salvaged.dropped.empty() ? "" : "; " + leftOut(salvaged.dropped));
    }
    // The reader takes only what the writer can write again, so what was kept is saved with the next
    // setting stored.
    std::fprintf(stderr, "host: %s%s; %s\n", printable(_path).c_str(), damage.c_str(), keepDamagedCopy(*bytes).c_str());
}

// The store goes on with what it could read; the file stays as it is until a value is stored, and
// its copy keeps what could not be read for whoever can mend it. Says where the copy is, for the log.
std::string UserDefaults::keepDamagedCopy(const std::string& bytes) const
{
    const std::string damagedPath = printable(damagedCopyPath());
    if (!replaceFileAtomically(damagedCopyPath(), bytes.data(), bytes.size()))
        return "could not keep the file as it was in " + damagedPath + " (" + std::strerror(errno) + ")";
    return "the file as it was is kept in " + damagedPath + " and rewritten with what was kept at the next setting stored";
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
        std::fprintf(stderr, "host: %s: refused the key \"%s\": it %s, which the store cannot keep\n",
            printable(_path).c_str(), printable(key).c_str(), why);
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
    std::string why;
    if (!writePropertyList(_path, _root, &why)) {
        std::fprintf(stderr, "host: could not write %s: %s\n", printable(_path).c_str(), why.c_str());
        return false;
    }
    _unsaved = false;
    return true;
}

}  // namespace host
