// Skeletal animation through the director: 100 armatures of 20 bones, each playing a looping movement
// in which every bone moves and turns, updated by the scheduler and drawn into the 800 x 480 offscreen
// surface by the director's main loop.
//
// The CPU time is the main thread's. Counters split it per frame into update (the scheduler: every
// armature's clock, tweens and bone transforms), visit (the tree walk, in which each armature places
// and queues its skins) and render (sorting and issuing the commands), and give the update time per
// bone, the whole frame per bone, the draw calls per frame and the process's peak memory.

#include "kite/editor/Armature.h"
#include "bench/DirectorBench.h"
#include "bench/WhiteFrame.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DataReaderHelper.h"
#include "kite/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kArmatures = 100;
constexpr int kBones = 20;

// A tree of bones (bone i hangs from bone (i - 1) / 2), each showing the part, and a 30-frame loop in
// which every bone moves out, turns and comes back.
std::string benchArmatureFile()
{
    std::string bones;
    std::string tracks;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        const std::string parent = i == 0 ? "" : "b" + std::to_string((i - 1) / 2);
        if (i > 0) {
            bones += ", ";
            tracks += ", ";
        }
        bones += R"({ "name": ")" + name + R"(", "parent": ")" + parent + R"(", "x": 12, "y": 6, "z": )"
            + std::to_string(i % 3)
            + R"(, "display_data": [{ "displayType": 0, "name": "part.png", "skin_data": [{ "kX": 0, "kY": 0 }] }] })";
        tracks += R"({ "name": ")" + name + R"(", "frame_data": [ { "fi": 0 },
            { "fi": 15, "x": 4, "kX": 0.3, "kY": -0.3, "twE": 3 }, { "fi": 29 } ] })";
    }
    return R"({ "armature_data": [{ "name": "bench", "version": 1.0, "bone_data": [ )" + bones + R"( ] }],
        "animation_data": [{ "name": "bench", "mov_data": [{ "name": "loop", "dr": 30, "to": 0, "lp": true,
        "mov_bone_data": [ )"
        + tracks + R"( ] }] }],
        "texture_data": [{ "name": "part", "width": 16, "height": 16, "pX": 0.5, "pY": 0.5 }] })";
}

kite::Scene* armatureScene()
{
    kite::Scene* scene = kite::Scene::create();
    for (int i = 0; i < kArmatures; ++i) {
        kite::editor::Armature* armature = kite::editor::Armature::create("bench");
        armature->setPosition(40.0f + static_cast<float>(i % 10) * 75.0f, 30.0f + static_cast<float>(i / 10) * 45.0f);
        scene->addChild(armature);
        armature->getAnimation()->play("loop");
        armature->getAnimation()->gotoAndPlay(i % 30);
    }
    return scene;
}

void BM_Armatures(benchmark::State& state)
{
    bench::DirectorFrames frames;
    if (!frames.open(state))
        return;
    bench::addWhiteFrame("part.png", 16);
    kite::editor::DataParseContext context;
    context.filename = "bench.ExportJson";
    kite::editor::DataReaderHelper::addDataFromJsonCache(benchArmatureFile(), &context);

    frames.start(armatureScene());
    for (auto _ : state)
        frames.measureFrame();

    frames.report(state);
    constexpr double bones = kArmatures * kBones;
    state.counters["update_us_per_bone"] = bench::DirectorFrames::perFrame(frames.total.update * 1e6 / bones);
    state.counters["frame_us_per_bone"]
        = bench::DirectorFrames::perFrame(frames.total.cpu() * 1e6 / bones);

    frames.finish();
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    kite::editor::ArmatureDataManager::getInstance()->removeArmatureFileInfo(context.filename);
}

BENCHMARK(BM_Armatures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
