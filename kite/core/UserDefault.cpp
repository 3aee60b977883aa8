#include "kite/core/UserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "host/AtomicFile.h"
#include "host/Bundle.h"
#include "host/UserDefaults.h"
#include "kite/core/FileUtils.h"
#include "kite/core/FrameEnd.h"
#include "kite/core/Log.h"
#include "kite/core/Utils.h"

namespace kite {

namespace {

UserDefault* s_userDefault = nullptr;
std::string s_filePath;
bool s_isFilePathInitialized = false;

// A key found in the old settings file: the parsed document and the key's element in it.
struct LegacyEntry {
    std::unique_ptr<tinyxml2::XMLDocument> document;
    tinyxml2::XMLElement* node = nullptr;
};

LegacyEntry getXMLNodeForKey(const char* key)
{
    LegacyEntry entry;
    if (!key || !UserDefault::isXMLFileExist())
        return entry;

    FileUtils* fileUtils = FileUtils::getInstance();
    const std::string text = fileUtils ? fileUtils->getStringFromFile(s_filePath) : "";
    if (text.empty()) {
        log("can not read xml file");
        return entry;
    }
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root =
        document->Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS ? document->RootElement() : nullptr;
    if (!root) {
        log("read root node error");
        return entry;
    }
    tinyxml2::XMLElement* node = root->FirstChildElement();
    if (!node) {
        // Every key has moved out: the file has done its work.
        std::remove(s_filePath.c_str());
        return entry;
    }
    while (node && std::strcmp(node->Name(), key) != 0)
        node = node->NextSiblingElement();
    if (node) {
        entry.document = std::move(document);
        entry.node = node;
    }
    return entry;
}

// Removes the key's element and writes the file back atomically, so a kill mid-write cannot take
// the keys that have not moved yet with it.
void deleteNode(LegacyEntry& entry)
{
    if (!entry.node)
        return;
    entry.node->Parent()->DeleteChild(entry.node);
    entry.node = nullptr;
    tinyxml2::XMLPrinter printer;
    entry.document->Print(&printer);
    if (!host::replaceFileAtomically(s_filePath, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)))
        log("can not write xml file");
}

// The old file's values: "true" for a true boolean (any other text is false), decimal digits for
// an integer (clamped to 32 bits).
bool legacyValue(const char* text, bool)
{
    return std::strcmp(text, "true") == 0;
}

int legacyValue(const char* text, int)
{
    return utils::atoi(text);
}

host::UserDefaults& settings()
{
    return host::UserDefaults::standard();
}

bool storeValue(const char* key, bool value)
{
    return settings().setBool(key, value);
}

bool storeValue(const char* key, int value)
{
    return settings().setInteger(key, value);
}

std::optional<bool> storedValue(const char* key, bool)
{
    return settings().boolForKey(key);
}

std::optional<int> storedValue(const char* key, int)
{
    return settings().integerForKey(key);
}

void writeHeldChanges()
{
    if (settings().holdsWrites())
        settings().releaseWrites();
}

// While the director draws frames, a change waits for the end of its frame and is written with the
// frame's other changes in one replacement: a kill then loses at most the last frame's changes, never
// part of them (the eight keys of a saved game stay together).
void holdUntilFrameEnd()
{
    if (!settings().holdsWrites() && runAtFrameEnd(writeHeldChanges))
        settings().holdWrites();
}

// Stores the value. A key still in the old file leaves it only once its value is on disk, so the store
// is written at once then: an interruption leaves the key in at least one of the two files. The store
// says a write that fails, with why.
template <typename T>
void storeAndRetireLegacy(const char* key, T value, LegacyEntry& legacy)
{
    holdUntilFrameEnd();
    if (!storeValue(key, value) || (legacy.node && !settings().synchronize()))
        return;
    deleteNode(legacy);
}

// Reads a key, moving it out of the old file first when it is still there.
template <typename T>
T readKey(const char* key, T defaultValue)
{
    if (!key)
        return defaultValue;
    LegacyEntry legacy = getXMLNodeForKey(key);
    if (legacy.node) {
        if (const tinyxml2::XMLNode* content = legacy.node->FirstChild()) {
            const T value = legacyValue(content->Value(), T());
            storeAndRetireLegacy(key, value, legacy);
            return value;
        }
        deleteNode(legacy);
    }
    return storedValue(key, T()).value_or(defaultValue);
}

template <typename T>
void writeKey(const char* key, T value)
{
    if (!key)
        return;
    LegacyEntry legacy = getXMLNodeForKey(key);
    storeAndRetireLegacy(key, value, legacy);
}

}  // namespace

UserDefault* UserDefault::getInstance()
{
    initXMLFilePath();
    if (!s_userDefault)
        s_userDefault = new (std::nothrow) UserDefault();
    return s_userDefault;
}

void UserDefault::destroyInstance()
{
    // The frame's end may never come once the store is gone.
    if (s_userDefault)
        writeHeldChanges();
    delete s_userDefault;
    s_userDefault = nullptr;
}

void UserDefault::initXMLFilePath()
{
    if (s_isFilePathInitialized)
        return;
    s_filePath = host::cachesDirectory() + "UserDefault.xml";
    s_isFilePathInitialized = true;
    // Removing a key rewrites the file; a kill in the middle leaves the temporary behind.
    host::removeStaleTemporaries(s_filePath);
}

const std::string& UserDefault::getXMLFilePath()
{
    initXMLFilePath();
    return s_filePath;
}

bool UserDefault::isXMLFileExist()
{
    FILE* file = std::fopen(getXMLFilePath().c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    return readKey<bool>(key, defaultValue);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    return readKey<int>(key, defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value)
{
    writeKey<bool>(key, value);
}

void UserDefault::setIntegerForKey(const char* key, int value)
{
    writeKey<int>(key, value);
}

}  // namespace kite
