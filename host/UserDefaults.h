#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/PropertyList.h"

namespace host {

// The device's persistent key-value store of booleans and integers: a property-list file whose
// root dictionary holds one entry per key. Each change is written at once, or, while writes are held,
// together with the others at their release; every write is an atomic replace, so a crash or a kill
// never leaves a half-written file.
class UserDefaults {
public:
    // The process's store, the file "UserDefaults.plist" in the writable folder, loaded on first use.
    static UserDefaults& standard();

    // A store kept in the file at path; a missing file starts it empty. Of a damaged file every
    // readable entry is kept (of one cut short or spoilt part-way, the entries before the damage); the
    // file itself is copied to path + ".damaged", what was kept and dropped is logged, and the file is
    // left as it is until a value is stored. Temporary files that killed writes of the file or of its
    // damaged copy left behind are removed.
    explicit UserDefaults(std::string path);
    // Writes the changes not yet in the file.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The value stored under the key as a boolean (a number is true when not 0); nothing when the
    // key holds no number.
    std::optional<bool> boolForKey(const std::string& key) const;
    // The value stored under the key as a 32-bit integer (true is 1; reals are truncated); nothing
    // when the key holds no number.
    std::optional<int32_t> integerForKey(const std::string& key) const;

    // Store the value and write the file unless writes are held; false when the file could not be
    // written (the value is still kept for this process, and written with the next write). A key with
    // a control character other than tab, line feed or carriage return (a NUL) is refused with a
    // message and not stored.
    bool setBool(const std::string& key, bool value);
    bool setInteger(const std::string& key, int32_t value);

    // From now on the setters keep their changes in this process (reads see them at once) until
    // releaseWrites or synchronize writes them all in one replacement: changes made together then
    // reach the file together or not at all.
    void holdWrites() { _holdingWrites = true; }
    bool holdsWrites() const { return _holdingWrites; }
    // Ends the hold and writes what it held; false when that write fails.
    bool releaseWrites();

    // Writes the changes not yet in the file; true when there are none. Only changes are written, so
    // a damaged file is never replaced by the part of it that could be read.
    bool synchronize();

    const std::string& path() const { return _path; }

private:
    void load();
    std::string damagedCopyPath() const { return _path + ".damaged"; }
    std::string keepDamagedCopy(const std::string& bytes) const;
    const PlistObject* find(const std::string& key) const;
    bool store(const std::string& key, PlistObject value);

    std::string _path;
    PlistObject _root = PlistObject::makeDictionary();
    // Changes made since the file was last read or written.
    bool _unsaved = false;
    bool _holdingWrites = false;
};

}  // namespace host
