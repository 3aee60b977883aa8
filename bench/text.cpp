// Text: filling TrueType atlases and looking letters up in them, with DejaVu Sans from Debian's
// fonts-dejavu-core package.
//
// AtlasFill renders the 189 letters of the ASCII collection into a fresh atlas per iteration (glyph
// rasterising, page packing and the page uploads) and reports glyphs per second. CachedLookup is the
// cost of one letter-definition lookup once the letters are in the atlas.

#include "host/Display.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontAtlasCache.h"
#include "kite/scene/FontFreeType.h"
#include "kite/scene/UnicodeUtils.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Kept open to the end, as a device keeps its GL layer.
host::Display* display()
{
    static host::Display* shared = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        host::DisplayConfig config;
        config.width = 64;
        config.height = 64;
        return host::Display::open(config).release();
    }();
    return shared;
}

std::u16string asciiLetters()
{
    kite::FontFreeType* font = kite::FontFreeType::create(kFontPath, 12, kite::GlyphCollection::ASCII, nullptr);
    std::u16string letters;
    if (font) {
        kite::StringUtils::UTF8ToUTF16(font->getCurrentGlyphCollection(), letters);
        font->release();
    }
    return letters;
}

void AtlasFill(benchmark::State& state)
{
    if (!display() || !display()->makeCurrent()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::u16string letters = asciiLetters();
    const auto size = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        kite::FontFreeType* font = kite::FontFreeType::create(kFontPath, size, kite::GlyphCollection::DYNAMIC, nullptr);
        if (!font) {
            state.SkipWithError("DejaVu Sans is missing");
            return;
        }
        kite::FontAtlas* atlas = font->createFontAtlas();
        atlas->prepareLetterDefinitions(letters);
        benchmark::DoNotOptimize(atlas->getTextures().size());
        atlas->release();
    }
    state.counters["glyphs/s"] = benchmark::Counter(
        static_cast<double>(letters.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(AtlasFill)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void CachedLookup(benchmark::State& state)
{
    if (!display() || !display()->makeCurrent()) {
        state.SkipWithError("no GL context");
        return;
    }
    kite::FontAtlas* atlas = kite::FontAtlasCache::getFontAtlasTTF(kite::TTFConfig(kFontPath, 24));
    if (!atlas) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    const std::u16string letters = asciiLetters();
    atlas->prepareLetterDefinitions(letters);
    kite::FontLetterDefinition definition;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas->getLetterDefinitionForChar(letters[i], definition));
        i = (i + 1) % letters.size();
    }
    kite::FontAtlasCache::releaseFontAtlas(atlas);
}
BENCHMARK(CachedLookup);

}  // namespace

BENCHMARK_MAIN();
