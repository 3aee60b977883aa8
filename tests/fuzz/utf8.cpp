// Feeds arbitrary bytes to the UTF-8 and UTF-16 decoders. The conversions must stay inside their
// buffers, agree with each other, and round-trip whatever they accept.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kite/scene/UTFConversion.h"
#include "kite/scene/UnicodeUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kite;
    const std::string utf8(reinterpret_cast<const char*>(data), size);

    // Exact-size copies so that any over-read of the source is caught.
    const std::vector<uint8_t> source(data, data + size);
    const uint8_t* cursor = source.data();
    const bool legal = isLegalUTF8String(&cursor, source.data() + source.size());

    std::u16string utf16;
    const bool converted = StringUtils::UTF8ToUTF16(utf8, utf16);
    if (converted != legal)
        abort();
    // A leading U+FEFF or U+FFFE reads as a byte-order mark on the way back, so those texts are
    // left out of the round trip.
    if (converted && (utf16.empty() || (utf16[0] != 0xFEFF && utf16[0] != 0xFFFE))) {
        std::string back;
        if (!StringUtils::UTF16ToUTF8(utf16, back) || back != std::string(utf8.c_str()))
            abort();
    }
    StringUtils::getCharacterCountInUTF8String(utf8);

    // A target of half the input's length exercises the target-exhausted path as well.
    std::vector<char16_t> narrow(size / 2);
    const uint8_t* from = source.data();
    char16_t* to = narrow.data();
    convertUTF8ToUTF16(&from, source.data() + source.size(), &to, narrow.data() + narrow.size());

    // The wide conversions get exactly the room they are promised (one unit per input byte).
    for (int unitSize : { 1, 2, 4 }) {
        std::vector<char32_t> wide(size + 1);
        void* target = wide.data();
        const char* errorPosition = nullptr;
        const bool wideLegal = StringUtils::convertUTF8ToWide(unitSize, utf8, &target, &errorPosition);
        if (wideLegal != legal)
            abort();
    }
    std::vector<char32_t> utf32(size / 3);
    from = source.data();
    char32_t* to32 = utf32.data();
    convertUTF8ToUTF32(&from, source.data() + source.size(), &to32, utf32.data() + utf32.size());

    // The line wrapper's helpers over whatever UTF-16 came out.
    std::vector<char16_t> codes(utf16.begin(), utf16.end());
    const int32_t lastNotSpace = StringUtils::getIndexOfLastNotChar16(codes, u' ');
    if (lastNotSpace >= static_cast<int32_t>(codes.size()))
        abort();
    StringUtils::trimUTF16Vector(codes);
    if (!codes.empty() && StringUtils::isUnicodeSpace(codes.back()))
        abort();
    for (char16_t code : codes)
        StringUtils::isCJKUnicode(code);

    // The same bytes read as UTF-16 units, in both modes.
    std::vector<char16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    for (ConversionFlags flags : { ConversionFlags::STRICT, ConversionFlags::LENIENT }) {
        std::vector<uint8_t> bytes(units.size() * 2);
        const char16_t* unitCursor = units.data();
        uint8_t* byteCursor = bytes.data();
        convertUTF16ToUTF8(&unitCursor, units.data() + units.size(), &byteCursor, bytes.data() + bytes.size(), flags);
    }
    return 0;
}
