// Text: filling TrueType atlases and looking letters up in them, with DejaVu Sans from Debian's
// fonts-dejavu-core package.
//
// AtlasFill renders the 189 letters of the ASCII collection into a fresh atlas per iteration (glyph
// rasterising, page packing and the page uploads) and reports glyphs per second. CachedLookup is the
// cost of one letter-definition lookup once the letters are in the atlas.
//
// LabelUpdate lays out a TTF label of N characters again after its text changed (letters already in
// the atlas): UTF-16 conversion, kerning, placement, wrapping at 400 points and the quads.
// LabelsDraw draws 200 labels of 20 characters through the director and reports the draw calls per
// frame (one per atlas page per label).
//
// SystemFontText draws "Text Label" through the system-font rasteriser at a font size (20, a
// 1,000-pixel title, and 47,892, whose glyphs are far larger than the 4,096-pixel bitmap can show)
// and reports the process's peak resident memory after it, in MB: the sizes run in that order, so each
// row's growth over the one before is what its size costs.

#include "host/Display.h"
#include "host/TextRasterizer.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontAtlasCache.h"
#include "kite/scene/FontFreeType.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Label.h"
#include "kite/scene/Scene.h"
#include "kite/scene/UnicodeUtils.h"

#include "tests/support/PeakMemory.h"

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

std::string sampleText(size_t length)
{
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::string text;
    while (text.size() < length)
        text += words;
    text.resize(length);
    return text;
}

void LabelUpdate(benchmark::State& state)
{
    if (!display() || !display()->makeCurrent()) {
        state.SkipWithError("no GL context");
        return;
    }
    kite::Label* label = kite::Label::create();
    if (!label->setTTFConfig(kite::TTFConfig(kFontPath, 18))) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    label->retain();
    label->setDimensions(400, 0);
    const std::string texts[2] = { sampleText(static_cast<size_t>(state.range(0))),
        sampleText(static_cast<size_t>(state.range(0)) + 1).substr(1) };
    label->setString(texts[1]);
    label->updateContent();
    size_t which = 0;
    for (auto _ : state) {
        label->setString(texts[which]);
        label->updateContent();
        which ^= 1;
    }
    label->release();
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(LabelUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A GL view over the benchmark's surface.
class BenchView : public kite::GLView {
public:
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { }
    void setIMEKeyboardState(bool) override { }
    void end() override { release(); }
};

void LabelsDraw(benchmark::State& state)
{
    if (!display() || !display()->makeCurrent()) {
        state.SkipWithError("no GL context");
        return;
    }
    kite::Director* director = kite::Director::getInstance();
    auto* view = new BenchView();
    view->setFrameSize(800, 480);
    view->autorelease();
    director->setOpenGLView(view);
    kite::Scene* scene = kite::Scene::create();
    for (int i = 0; i < 200; ++i) {
        kite::Label* label = kite::Label::create();
        label->setTTFConfig(kite::TTFConfig(kFontPath, 14));
        label->setString(sampleText(20));
        label->setPosition(static_cast<float>(100 + (i % 4) * 180), static_cast<float>(10 + (i / 4) * 9));
        scene->addChild(label);
    }
    director->runWithScene(scene);
    director->drawScene();
    director->drawScene();
    for (auto _ : state)
        director->drawScene();
    state.counters["draw calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(LabelsDraw)->Unit(benchmark::kMillisecond);

void SystemFontText(benchmark::State& state)
{
    host::TextStyle style;
    style.fontName = kFontPath;
    style.fontSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        host::TextBitmap drawn;
        host::TextRasterizer::render("Text Label", style, drawn);
        benchmark::DoNotOptimize(drawn.rgba.data());
    }
    state.counters["peak MB"] = kite::test::peakResidentKilobytes() / 1024.0;
}
BENCHMARK(SystemFontText)->Arg(20)->Arg(1000)->Arg(47892)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
