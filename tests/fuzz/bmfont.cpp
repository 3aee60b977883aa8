// Feeds arbitrary bytes to the bitmap-font description parser, through a file as fonts arrive: text
// descriptions and, for data starting "BMF", packed ones. Every record read must stay inside the data.
// A description that reads becomes a font and its atlas over a real GL context, beside copies of the
// test fonts' page pictures, which the inputs may name.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/scene/BMFontConfiguration.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontFNT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder(
        "bmfont", "fonts", { "page_red.png", "page_green.png", "page_blue.png", "page_yellow.png" });
    if (!fuzz::glReady())
        std::abort();
    const fuzz::InputFile input(folder, "fuzz.fnt", data, size);
    if (!input.written())
        return 0;

    if (kite::BMFontConfiguration* config = kite::FNTConfigLoadFile(input.path()))
        config->getKerningAmount(65, 86);
    if (kite::FontFNT* font = kite::FontFNT::create(input.path())) {
        if (kite::FontAtlas* atlas = font->createFontAtlas()) {
            kite::FontLetterDefinition letter;
            atlas->getLetterDefinitionForChar(u'A', letter);
            int32_t letters = 0;
            font->getHorizontalKerningForTextUTF16(u"AV", letters);
            atlas->release();
        }
    }
    // Every input is its own description, read afresh.
    kite::FNTConfigRemoveCache();
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
