// Armature files in the XML form (see FuzzArmature.h for what is checked).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzArmature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::readAndPlayArmatures("fuzz.xml", [&](kite::editor::DataParseContext* context) {
        kite::editor::DataReaderHelper::addDataFromCache(
            std::string(reinterpret_cast<const char*>(data), size), context);
    });
    return 0;
}
