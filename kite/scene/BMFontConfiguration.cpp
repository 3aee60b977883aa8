#include "kite/scene/BMFontConfiguration.h"

#include "kite/core/Data.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/Map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// A table that cannot allocate its bookkeeping ends the process, as the scheduler's tables do.
#define uthash_fatal(message) std::exit(-1)
#include <uthash.h>

namespace kite {

struct BMFontConfiguration::FontDefHashElement {
    uint32_t key;
    BMFontDef fontDef;
    UT_hash_handle hh;
};

struct BMFontConfiguration::KerningHashElement {
    uint32_t key;
    int32_t amount;
    UT_hash_handle hh;
};

namespace {

Map<std::string, BMFontConfiguration*>* g_fntConfigurations = nullptr;

// Where the value of key begins: after its first occurrence as a whole key, at the line's start or
// after a blank (so "x=" is not found inside "index="); npos when the line does not hold the key.
size_t valueStart(const std::string& line, const char* key)
{
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')
            return at + std::strlen(key);
    }
    return std::string::npos;
}

// The key's value up to the next space; empty when the line does not hold the key.
std::string valueOf(const std::string& line, const char* key)
{
    const size_t from = valueStart(line, key);
    if (from == std::string::npos)
        return std::string();
    const size_t end = line.find(' ', from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// A page line's file name: in double quotes, which may hold blanks, or bare up to the next blank or
// carriage return; empty when the line names none.
std::string pageFileOf(const std::string& line)
{
    const size_t from = valueStart(line, "file=");
    if (from == std::string::npos || from == line.size())
        return std::string();
    const bool quoted = line[from] == '"';
    const size_t start = quoted ? from + 1 : from;
    const size_t end = quoted ? line.find('"', start) : line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Whether the text is a description in XML (a first tag after blanks and a byte-order mark).
bool isXml(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && text[first] == '<';
}

// Reads the key's value with a scanf format of one conversion; the value stays as it was (0) when the
// line lacks the key or the value does not read.
template <typename T> T readValue(const std::string& line, const char* key, const char* format)
{
    T value {};
    const std::string text = valueOf(line, key);
    if (!text.empty())
        std::sscanf(text.c_str(), format, &value);
    return value;
}

// A description without characters is no font: null, said once.
std::unique_ptr<std::set<uint32_t>> refuseWithoutLetters(
    std::unique_ptr<std::set<uint32_t>> codes, const std::string& controlFile, bool xml)
{
    if (!codes->empty())
        return codes;
    log("BMFontConfiguration: \"%s\" %s", controlFile.c_str(),
        xml ? "is an XML font, which is not read" : "defines no letters");
    return nullptr;
}

bool startsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// Empties a table and frees its entries.
template <typename Element> void purgeTable(Element*& table)
{
    Element* element = nullptr;
    Element* next = nullptr;
    HASH_ITER(hh, table, element, next)
    {
        HASH_DEL(table, element);
        delete element;
    }
}

}  // namespace

BMFontConfiguration* FNTConfigLoadFile(const std::string& fntFile)
{
    if (!g_fntConfigurations)
        g_fntConfigurations = new Map<std::string, BMFontConfiguration*>();
    if (BMFontConfiguration* cached = g_fntConfigurations->at(fntFile))
        return cached;
    BMFontConfiguration* configuration = BMFontConfiguration::create(fntFile);
    if (configuration)
        g_fntConfigurations->insert(fntFile, configuration);
    return configuration;
}

void FNTConfigRemoveCache()
{
    delete g_fntConfigurations;
    g_fntConfigurations = nullptr;
}

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile)
{
    auto* configuration = new (std::nothrow) BMFontConfiguration();
    if (!configuration)
        return nullptr;
    configuration->_characterSet = configuration->parseConfigFile(fntFile);
    if (!configuration->_characterSet) {
        delete configuration;
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

BMFontConfiguration::~BMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
}

void BMFontConfiguration::purgeFontDefDictionary()
{
    purgeTable(_fontDefDictionary);
}

void BMFontConfiguration::purgeKerningDictionary()
{
    purgeTable(_kerningDictionary);
}

std::vector<const BMFontDef*> BMFontConfiguration::getFontDefs() const
{
    std::vector<const BMFontDef*> defs;
    for (const FontDefHashElement* element = _fontDefDictionary; element;
         element = static_cast<const FontDefHashElement*>(element->hh.next))
        defs.push_back(&element->fontDef);
    return defs;
}

int32_t BMFontConfiguration::getKerningAmount(uint32_t first, uint32_t second) const
{
    const uint32_t key = kerningKey(first, second);
    KerningHashElement* element = nullptr;
    HASH_FIND(hh, _kerningDictionary, &key, sizeof(key), element);
    return element ? element->amount : 0;
}

void BMFontConfiguration::addFontDef(const BMFontDef& def, std::set<uint32_t>& characterSet)
{
    auto* element = new FontDefHashElement();
    element->key = def.charID;
    element->fontDef = def;
    HASH_ADD(hh, _fontDefDictionary, key, sizeof(element->key), element);
    characterSet.insert(def.charID);
}

void BMFontConfiguration::addKerning(uint32_t first, uint32_t second, int32_t amount)
{
    // Text is looked up by 16-bit code: a pair with a code above U+FFFF would take another pair's key.
    if (first > 0xFFFF || second > 0xFFFF)
        return;
    auto* element = new KerningHashElement();
    element->key = kerningKey(first, second);
    element->amount = amount;
    HASH_ADD(hh, _kerningDictionary, key, sizeof(element->key), element);
}

std::string BMFontConfiguration::getAtlasName() const
{
    const auto page = _pageFiles.find(0);
    return page == _pageFiles.end() ? std::string() : page->second;
}

void BMFontConfiguration::setPageFile(uint32_t page, const std::string& pageFile, const std::string& controlFile)
{
    _pageFiles[page] = pageFile.empty() ? std::string()
                                        : FileUtils::getInstance()->fullPathFromRelativeFile(pageFile, controlFile);
}

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseConfigFile(const std::string& controlFile)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files->findOrReport("bitmap font", controlFile))
        return nullptr;
    const Data data = files->getDataFromFile(files->fullPathForFilename(controlFile));
    if (data.isNull()) {
        log("BMFontConfiguration: \"%s\" is empty or cannot be read", controlFile.c_str());
        return nullptr;
    }
    const size_t size = static_cast<size_t>(data.getSize());
    if (size >= 3 && std::memcmp(data.getBytes(), "BMF", 3) == 0)
        return refuseWithoutLetters(parseBinaryConfigFile(data.getBytes(), size, controlFile), controlFile, false);

    const std::string text(reinterpret_cast<const char*>(data.getBytes()), size);
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        parseTextLine(text.substr(start, stop - start), controlFile, *characterSet);
        start = stop + 1;
    }
    return refuseWithoutLetters(std::move(characterSet), controlFile, isXml(text));
}

void BMFontConfiguration::parseTextLine(
    const std::string& line, const std::string& controlFile, std::set<uint32_t>& characterSet)
{
    if (startsWith(line, "info face")) {
        // padding=top,right,bottom,left
        const std::string padding = valueOf(line, "padding=");
        if (!padding.empty())
            std::sscanf(
                padding.c_str(), "%d,%d,%d,%d", &_padding.top, &_padding.right, &_padding.bottom, &_padding.left);
    } else if (startsWith(line, "common lineHeight")) {
        _commonHeight = readValue<int32_t>(line, "lineHeight=", "%d");
    } else if (startsWith(line, "page id")) {
        setPageFile(readValue<uint32_t>(line, "id=", "%u"), pageFileOf(line), controlFile);
    } else if (startsWith(line, "chars c")) {
        // The count line.
    } else if (startsWith(line, "char")) {
        BMFontDef def;
        def.charID = readValue<uint32_t>(line, "id=", "%u");
        def.rect.origin.x = readValue<float>(line, "x=", "%f");
        def.rect.origin.y = readValue<float>(line, "y=", "%f");
        def.rect.size.width = readValue<float>(line, "width=", "%f");
        def.rect.size.height = readValue<float>(line, "height=", "%f");
        def.xOffset = readValue<int16_t>(line, "xoffset=", "%hd");
        def.yOffset = readValue<int16_t>(line, "yoffset=", "%hd");
        def.xAdvance = readValue<int16_t>(line, "xadvance=", "%hd");
        def.page = readValue<uint32_t>(line, "page=", "%u");
        addFontDef(def, characterSet);
    } else if (startsWith(line, "kerning first")) {
        const auto first = readValue<int32_t>(line, "first=", "%d");
        const auto second = readValue<int32_t>(line, "second=", "%d");
        addKerning(
            static_cast<uint32_t>(first), static_cast<uint32_t>(second), readValue<int32_t>(line, "amount=", "%d"));
    }
}

}  // namespace kite
