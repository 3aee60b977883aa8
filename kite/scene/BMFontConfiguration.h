#pragma once

#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kite {

// One character of a bitmap font: its rectangle in the page image and how it sits on the pen (pixels).
struct BMFontDef {
    uint32_t charID = 0;
    Rect rect;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
    // The id of the page picture the rectangle lies in.
    uint32_t page = 0;
};

struct BMFontPadding {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A parsed bitmap-font description, from its text form or its packed "BMF" form: the characters, the
// pair kerning, the line height and the full paths of the page pictures. Parsed once per file and kept
// by FNTConfigLoadFile. Main thread only.
class BMFontConfiguration : public Ref {
public:
    // Autoreleased; null (said once) when the file is missing or empty or defines no characters.
    static BMFontConfiguration* create(const std::string& fntFile);

    ~BMFontConfiguration() override;

    BMFontConfiguration(const BMFontConfiguration&) = delete;
    BMFontConfiguration& operator=(const BMFontConfiguration&) = delete;

    // The characters in the order read; a code defined twice appears twice.
    std::vector<const BMFontDef*> getFontDefs() const;
    // The amount stored for the pair, 0 when there is none.
    int32_t getKerningAmount(uint32_t first, uint32_t second) const;
    bool hasKerning() const { return _kerningDictionary != nullptr; }
    static uint32_t kerningKey(uint32_t first, uint32_t second) { return (first << 16) | (second & 0xFFFF); }

    int32_t getCommonHeight() const { return _commonHeight; }
    const BMFontPadding& getPadding() const { return _padding; }
    // The full path of page 0's picture; empty when the description names none.
    std::string getAtlasName() const;
    // Page id to the full path of its picture; an empty path for a page that names no file.
    const std::map<uint32_t, std::string>& getPageFiles() const { return _pageFiles; }
    // One code per character read.
    const std::set<uint32_t>* getCharacterSet() const { return _characterSet.get(); }

    // Reads the description into the tables; a new set of the codes read, or null (said once) for a
    // missing or empty file or one without characters.
    std::unique_ptr<std::set<uint32_t>> parseConfigFile(const std::string& controlFile);
    std::unique_ptr<std::set<uint32_t>> parseBinaryConfigFile(
        const unsigned char* data, size_t size, const std::string& controlFile);
    void purgeFontDefDictionary();
    void purgeKerningDictionary();

private:
    struct FontDefHashElement;
    struct KerningHashElement;

    BMFontConfiguration() = default;
    void parseTextLine(const std::string& line, const std::string& controlFile, std::set<uint32_t>& characterSet);
    void addFontDef(const BMFontDef& def, std::set<uint32_t>& characterSet);
    void addKerning(uint32_t first, uint32_t second, int32_t amount);
    void setPageFile(uint32_t page, const std::string& pageFile, const std::string& controlFile);

    FontDefHashElement* _fontDefDictionary = nullptr;
    int32_t _commonHeight = 0;
    BMFontPadding _padding;
    std::map<uint32_t, std::string> _pageFiles;
    KerningHashElement* _kerningDictionary = nullptr;
    std::unique_ptr<std::set<uint32_t>> _characterSet;
};

// The configuration of a description file, parsed on first use and kept until FNTConfigRemoveCache;
// null when it cannot be read. The caller gets no reference of its own.
BMFontConfiguration* FNTConfigLoadFile(const std::string& fntFile);
// Releases every kept configuration (the director's purge).
void FNTConfigRemoveCache();

}  // namespace kite
