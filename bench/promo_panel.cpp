// The promotion panel arriving with four 2,048 x 2,048 pictures from a server on the loopback address
// while the director runs frames back to back: how long the main thread's worst frame is from the
// panel's start until it stands built. The fetch runs on the panel's worker; what the main thread
// does for the panel lands in some frame, and the worst one shows it.
//
//   bench_promo_panel [RUNS]   prints one line a run, then the median and largest worst frame

#include "bench/DirectorBench.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "shell/ios/PromoPanel.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPictureSide = 2048;
constexpr double kGiveUpSeconds = 120;
// Frames after the build, while the pictures rise into place.
constexpr int kFramesAfterBuild = 90;

// A smooth picture of the largest accepted side that still fits the panel's download cap as a PNG.
std::string picturePng(int index)
{
    kite::test::RgbaPicture picture;
    picture.width = kPictureSide;
    picture.height = kPictureSide;
    picture.pixels.resize(size_t(kPictureSide) * kPictureSide * 4);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            uint8_t* pixel = &picture.pixels[(size_t(y) * kPictureSide + x) * 4];
            pixel[0] = uint8_t(x / 8);
            pixel[1] = uint8_t(y / 8);
            pixel[2] = uint8_t(64 * index + (x + y) / 32);
            pixel[3] = 255;
        }
    }
    return kite::test::encodePng(picture);
}

// A sprite already on the screen, as the game always has: the driver's first draw of textured
// quads (shader compilation) is not the panel's.
kite::Sprite* gameSprite()
{
    const uint8_t pixels[2 * 2 * 4] = { 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255 };
    auto* texture = new kite::Texture2D();
    texture->initWithData(pixels, sizeof(pixels), kite::Texture2D::PixelFormat::RGBA8888, 2, 2, kite::Size(2, 2));
    kite::Sprite* sprite = kite::Sprite::createWithTexture(texture);
    texture->release();
    sprite->setPosition(kite::Vec2(400, 240));
    sprite->setScale(50);
    return sprite;
}

struct Run {
    double worstFrameMs = 0;
    int frames = 0;
    double secondsToBuild = 0;
    bool shown = false;
};

Run buildPanelOnce(bench::DirectorFrames& frames, kite::Node* overlay, const PromoPanel::Config& config)
{
    Run run;
    auto panel = std::make_unique<PromoPanel>(config, overlay, nullptr);
    const double start = bench::wallSeconds();
    panel->start();
    int framesLeft = kFramesAfterBuild;
    while (framesLeft > 0 && bench::wallSeconds() - start < kGiveUpSeconds) {
        run.worstFrameMs = std::max(run.worstFrameMs, frames.runFrame().wall * 1e3);
        ++run.frames;
        if (panel->state() == PromoPanel::State::LOADING)
            continue;
        if (!run.shown && panel->state() == PromoPanel::State::SHOWN) {
            run.shown = true;
            run.secondsToBuild = bench::wallSeconds() - start;
        }
        --framesLeft;
    }
    panel.reset();
    frames.runFrame();
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::DirectorFrames frames;
    if (!frames.open()) {
        std::fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }
    kite::test::LoopbackHttpServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "no loopback server\n");
        return 1;
    }
    const std::string port = server.hostAndPort().substr(server.hostAndPort().find(':'));
    std::string list = "[";
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/p" + std::to_string(i) + ".png";
        const std::string png = picturePng(i);
        std::printf("picture %d: %dx%d, %zu bytes\n", i, kPictureSide, kPictureSide, png.size());
        server.setReply(path, { 200, png, "", false });
        list += std::string(i ? "," : "") + R"({"url":"https://apps.example.com/app/)" + std::to_string(i)
            + R"(","img":"http://127.0.0.1)" + port + path + R"("})";
    }
    server.setReply("/api/a.php?cid=003003", { 200, list + "]", "", false });

    PromoPanel::Config config;
    config.listAddress = server.address("/api/a.php?cid=003003");
    config.listHost = "127.0.0.1";
    config.rules = { { "apps.example.com" }, { "127.0.0.1" } };

    kite::Scene* scene = kite::Scene::create();
    scene->addChild(gameSprite());
    frames.start(scene);
    kite::Node* overlay = kite::Node::create();
    overlay->retain();
    kite::Director::getInstance()->setNotificationNode(overlay);
    overlay->onEnter();

    std::vector<double> worstFrames;
    for (int i = 0; i < runs; ++i) {
        const Run run = buildPanelOnce(frames, overlay, config);
        if (!run.shown) {
            std::fprintf(stderr, "run %d: the panel was not built\n", i + 1);
            return 1;
        }
        std::printf("run %d: worst frame %.2f ms over %d frames; built after %.2f s\n", i + 1, run.worstFrameMs,
            run.frames, run.secondsToBuild);
        worstFrames.push_back(run.worstFrameMs);
    }
    std::sort(worstFrames.begin(), worstFrames.end());
    std::printf("worst frame over %d runs: median %.2f ms, largest %.2f ms\n", runs,
        worstFrames[worstFrames.size() / 2], worstFrames.back());

    kite::Director::getInstance()->setNotificationNode(nullptr);
    overlay->onExit();
    overlay->release();
    frames.finish();
    return 0;
}
