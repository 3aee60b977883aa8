// Loading a screen from a layout file: a 300-widget layout (20 panels holding 80 buttons with titles,
// 120 image views, 40 loading bars and 40 texts) read, parsed and built into widgets by the layout
// reader, then added to the running scene and drawn once into the 800 x 480 offscreen surface.
//
// Counters per load, in milliseconds of the main thread's CPU: parse_ms (the JSON parse alone),
// load_ms (reading the file, parsing and building the tree with every reader), first_draw_ms (the
// director's frame that enters and draws the new tree: text rasterising, quads and the GL calls).
//
// LoadTextLayout does the same with a layout of texts alone in a system font of the size given (200
// of them at 20 pixels, 8 at 1,000), each read with its text, size, font, area and alignments, and
// also counts the texts rasterised per text widget (renders_per_text) over the load and the first
// draw, and the process's peak memory after it (peak_MB).

#include "bench/DirectorBench.h"
#include "bench/WhiteFrame.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/GUIReader.h"
#include "kite/scene/Scene.h"
#include "kite/ui/Widget.h"
#include "tests/support/TextRenderCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>
#include <string>
#include <unistd.h>

namespace {

std::string widget(const std::string& className, int index, const std::string& ownKeys)
{
    const int x = 20 + (index * 37) % 360;
    const int y = 20 + (index * 23) % 200;
    return R"({"classname": ")" + className + R"(", "children": [], "options": {"name": "w)" + std::to_string(index)
        + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y)
        + R"(, "width": 40, "height": 20, "anchorPointX": 0.5, "anchorPointY": 0.5, "touchAble": true, )" + ownKeys
        + "}}";
}

// 20 panels of 14 widgets each: 4 buttons, 6 image views, 2 loading bars and 2 texts.
std::string layoutText()
{
    const std::string image = R"({"resourceType": 1, "path": "cell.png"})";
    std::string panels;
    int index = 0;
    for (int panel = 0; panel < 20; ++panel) {
        std::string children;
        const auto add = [&children](const std::string& child) { children += (children.empty() ? "" : ",") + child; };
        for (int i = 0; i < 4; ++i)
            add(widget("Button", ++index, R"("normalData": )" + image + R"(, "text": "Go", "fontSize": 14)"));
        for (int i = 0; i < 6; ++i)
            add(widget("ImageView", ++index, R"("fileNameData": )" + image));
        for (int i = 0; i < 2; ++i)
            add(widget("LoadingBar", ++index, R"("textureData": )" + image + R"(, "percent": 60)"));
        for (int i = 0; i < 2; ++i)
            add(widget("Label", ++index, R"("text": "Score 1234", "fontSize": 16)"));
        const int x = (panel % 5) * 160;
        const int y = (panel / 5) * 120;
        panels += std::string(panel ? "," : "") + R"({"classname": "Panel", "children": [)" + children
            + R"(], "options": {"name": "panel)" + std::to_string(panel) + R"(", "x": )" + std::to_string(x)
            + R"(, "y": )" + std::to_string(y) + R"(, "width": 160, "height": 120, "clipAble": true}})";
    }
    return R"({"version": "1.6.0.0", "textures": [], "designWidth": 800, "designHeight": 480, "widgetTree":
        {"classname": "Panel", "options": {"name": "root", "colorType": 0}, "children": [)"
        + panels + R"(]}, "animation": {"actionlist": []}})";
}

void LoadLayout(benchmark::State& state)
{
    bench::DirectorFrames frames;
    if (!frames.open(state))
        return;
    bench::addWhiteFrame("cell.png", 32);
    const std::string text = layoutText();
    const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("kite-bench-layout-" + std::to_string(getpid()) + ".ExportJson");
    std::ofstream(file, std::ios::binary) << text;

    kite::Scene* scene = kite::Scene::create();
    frames.start(scene);
    double parse = 0;
    double load = 0;
    double firstDraw = 0;
    int widgets = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        rapidjson::Document document;
        kite::editor::parseJson(text, document);
        parse += bench::threadSeconds() - start;

        start = bench::threadSeconds();
        kite::ui::Widget* root = kite::editor::GUIReader::getInstance()->widgetFromJsonFile(file.c_str());
        load += bench::threadSeconds() - start;
        if (!root) {
            state.SkipWithError("the layout did not load");
            break;
        }
        widgets = 1;
        for (kite::Node* panel : root->getChildren())
            widgets += 1 + static_cast<int>(panel->getChildrenCount());

        scene->addChild(root);
        firstDraw += frames.runFrame().cpu();
        scene->removeChild(root);
        kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }
    state.counters["widgets"] = widgets;
    state.counters["parse_ms"] = bench::DirectorFrames::perFrame(parse * 1e3);
    state.counters["load_ms"] = bench::DirectorFrames::perFrame(load * 1e3);
    state.counters["first_draw_ms"] = bench::DirectorFrames::perFrame(firstDraw * 1e3);
    frames.finish();
    std::filesystem::remove(file);
}
BENCHMARK(LoadLayout)->Unit(benchmark::kMillisecond)->Iterations(20);

std::string textLayoutText(int fontSize, int count)
{
    std::string texts;
    for (int index = 0; index < count; ++index)
        texts += std::string(index ? "," : "")
            + widget("Label", index,
                R"("text": "Score )" + std::to_string(index) + R"(", "fontName": "DejaVu Sans", "fontSize": )"
                    + std::to_string(fontSize)
                    + R"(, "areaWidth": 0, "areaHeight": 0, "hAlignment": 1, "vAlignment": 1, "ignoreSize": true)");
    return R"({"version": "1.6.0.0", "textures": [], "designWidth": 800, "designHeight": 480, "widgetTree":
        {"classname": "Panel", "options": {"name": "root", "width": 800, "height": 480}, "children": [)"
        + texts + R"(]}, "animation": {"actionlist": []}})";
}

void LoadTextLayout(benchmark::State& state)
{
    bench::DirectorFrames frames;
    if (!frames.open(state))
        return;
    const int fontSize = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("kite-bench-text-layout-" + std::to_string(getpid()) + ".ExportJson");
    std::ofstream(file, std::ios::binary) << textLayoutText(fontSize, count);

    kite::Scene* scene = kite::Scene::create();
    frames.start(scene);
    kite::test::TextRenderCounter renders;
    double load = 0;
    double firstDraw = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        kite::ui::Widget* root = kite::editor::GUIReader::getInstance()->widgetFromJsonFile(file.c_str());
        load += bench::threadSeconds() - start;
        if (!root) {
            state.SkipWithError("the layout did not load");
            break;
        }
        scene->addChild(root);
        firstDraw += frames.runFrame().cpu();
        scene->removeChild(root);
        kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }
    state.counters["load_ms"] = bench::DirectorFrames::perFrame(load * 1e3);
    state.counters["first_draw_ms"] = bench::DirectorFrames::perFrame(firstDraw * 1e3);
    state.counters["renders_per_text"]
        = static_cast<double>(renders.count()) / static_cast<double>(count * std::max<int64_t>(state.iterations(), 1));
    state.counters["peak_MB"] = bench::ownPeakMemoryMegabytes();
    frames.finish();
    std::filesystem::remove(file);
}
BENCHMARK(LoadTextLayout)->Args({ 20, 200 })->Args({ 1000, 8 })->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
