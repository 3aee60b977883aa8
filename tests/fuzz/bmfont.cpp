// Feeds arbitrary bytes to the bitmap-font description parser, through a file as fonts arrive: text
// descriptions and, for data starting "BMF", packed ones. Every record read must stay inside the data.
#include <cstdint>

#include "FuzzFile.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/scene/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("bmfont");
    const fuzz::InputFile font(folder, "fuzz.fnt", data, size);
    if (!font.written())
        return 0;

    if (kite::BMFontConfiguration* config = kite::BMFontConfiguration::create(font.path())) {
        for (const kite::BMFontDef* def : config->getFontDefs())
            (void)def->xAdvance;
        config->getKerningAmount(65, 86);
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
