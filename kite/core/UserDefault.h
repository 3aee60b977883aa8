#pragma once

#include <string>

namespace kite {

// The persistent settings: booleans and integers under text keys, kept in the device's settings
// store. While the director draws frames, the changes of a frame are written together when it ends
// (or when frames stop, or the store is destroyed); otherwise each is written at once. A read sees a
// change at once. Keys still in the old settings file "UserDefault.xml" (in the caches folder) move
// into the store the first time they are read or written, so progress saved by an earlier version
// survives. One process-wide instance; main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();

    // The stored value, or defaultValue when the key is in neither store (or is null).
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key, int defaultValue);
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);

    // True when the old settings file can be opened for reading.
    static bool isXMLFileExist();
    // Where the old settings file is looked for.
    static const std::string& getXMLFilePath();

private:
    UserDefault() = default;
    static void initXMLFilePath();
};

}  // namespace kite
