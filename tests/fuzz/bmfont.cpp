// Feeds arbitrary bytes to the bitmap-font description parser, through a file as fonts arrive: text
// descriptions and, for data starting "BMF", packed ones. Every record read must stay inside the data.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "kite/core/AutoreleasePool.h"
#include "kite/scene/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/kite_fuzz_bmfont_" + std::to_string(getpid()) + ".fnt";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (kite::BMFontConfiguration* config = kite::BMFontConfiguration::create(path)) {
        for (const kite::BMFontDef* def : config->getFontDefs())
            (void)def->xAdvance;
        config->getKerningAmount(65, 86);
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
