#include "kite/scene/BMFontConfiguration.h"

#include "kite/core/Data.h"
#include "kite/core/FileUtils.h"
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

// The text after the first occurrence of key in the line, up to the next space; empty when the line
// does not hold the key.
std::string valueOf(const std::string& line, const char* key)
{
    const size_t start = line.find(key);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + std::strlen(key);
    const size_t end = line.find(' ', from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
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
    auto* element = new KerningHashElement();
    element->key = kerningKey(first, second);
    element->amount = amount;
    HASH_ADD(hh, _kerningDictionary, key, sizeof(element->key), element);
}

void BMFontConfiguration::setAtlasName(const std::string& pageFile, const std::string& controlFile)
{
    _atlasName = FileUtils::getInstance()->fullPathFromRelativeFile(pageFile, controlFile);
}

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseConfigFile(const std::string& controlFile)
{
    FileUtils* files = FileUtils::getInstance();
    const Data data = files->getDataFromFile(files->fullPathForFilename(controlFile));
    if (data.getSize() >= 3 && std::memcmp(data.getBytes(), "BMF", 3) == 0)
        return parseBinaryConfigFile(data.getBytes(), static_cast<size_t>(data.getSize()), controlFile);
    if (data.isNull())
        return nullptr;

    const std::string text(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        parseTextLine(text.substr(start, stop - start), controlFile, *characterSet);
        start = stop + 1;
    }
    return characterSet;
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
        // file="name": a line without both quotes names no page and is skipped.
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
        if (close != std::string::npos)
            setAtlasName(line.substr(open + 1, close - open - 1), controlFile);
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
        addFontDef(def, characterSet);
    } else if (startsWith(line, "kerning first")) {
        const auto first = readValue<int32_t>(line, "first=", "%d");
        const auto second = readValue<int32_t>(line, "second=", "%d");
        addKerning(
            static_cast<uint32_t>(first), static_cast<uint32_t>(second), readValue<int32_t>(line, "amount=", "%d"));
    }
}

}  // namespace kite
