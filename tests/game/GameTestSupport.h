#pragma once

#include "game/GameAudio.h"
#include "game/GameRandom.h"
#include "game/ShellServices.h"
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/ui/Widget.h"
#include "tests/support/DirectorTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game::test {

// Fresh data and cache folders for the settings store, made before the store is first used in this
// process (each test runs in its own process) and removed afterwards.
class ScratchSettings {
public:
    ScratchSettings()
    {
        setenv("XDG_DATA_HOME", (_folder.path() / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (_folder.path() / "cache").c_str(), 1);
    }

    // Where the settings store keeps its file.
    std::string storePath() const { return (_folder.path() / "data/kite/UserDefaults.plist").string(); }

private:
    kite::test::ScratchFolder _folder { "game" };
};

// Records the paths the game hands one of its audio listeners while it lives.
template <void (*listen)(std::function<void(const std::string& path)>)>
class AudioRecorder {
public:
    AudioRecorder()
    {
        listen([this](const std::string& path) { paths.push_back(path); });
    }
    ~AudioRecorder() { listen(nullptr); }

    std::vector<std::string> paths;
};
// Every effect the game plays.
using EffectRecorder = AudioRecorder<&GameAudio::setEffectListener>;
// The background music the game starts: each tune's path, and an empty path for each stop.
using MusicRecorder = AudioRecorder<&GameAudio::setMusicListener>;

// Shell services that write down every request, installed while they live.
class ShellRecorder : public ShellServices {
public:
    ShellRecorder() { ShellServices::install(this); }
    ~ShellRecorder() override { ShellServices::install(nullptr); }

    void hidePromoPanel() override { calls.push_back("hidePromoPanel"); }
    void showPromoPanel() override { calls.push_back("showPromoPanel"); }
    void hideAdBanner() override { calls.push_back("hideAdBanner"); }
    void showAdBanner() override { calls.push_back("showAdBanner"); }
    void showAdInterstitial() override { calls.push_back("showAdInterstitial"); }

    std::vector<std::string> calls;
};

// A running 800 x 480 scene on a clock that moves one 60 Hz frame (16667 microseconds) per frame, with
// the settings in a scratch folder and the effects played recorded. A test that installs a random
// sequence has it removed at the end.
class GameSceneTest : public kite::test::RunningSceneTest {
protected:
    void TearDown() override
    {
        scene->removeAllChildrenWithCleanup(true);
        GameRandom::useSequence({});
        // Music a screen started keeps the host's audio thread running, which must not outlive main.
        kite::audio::SimpleAudioEngine::end();
    }

    // n frames, drawn by the director.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // One phase of a finger's touch at a point of the world, through the view (whose points are the
    // world's, with y downwards).
    void touchAt(
        void (kite::GLView::*phase)(int32_t, const int64_t[], const float[], const float[]), const kite::Vec2& world)
    {
        const int64_t id = 1;
        const float x = world.x;
        const float viewY = 480.0f - world.y;
        (view->*phase)(1, &id, &x, &viewY);
    }
    // A finger put down and lifted at a point of the world.
    void tapAt(const kite::Vec2& world)
    {
        touchAt(&kite::GLView::handleTouchesBegin, world);
        touchAt(&kite::GLView::handleTouchesEnd, world);
    }

    kite::Vec2 middleOf(kite::ui::Widget* w) const
    {
        const kite::Size size = w->getContentSize();
        return w->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2));
    }
    // A tap at the middle of the widget.
    void tap(kite::ui::Widget* w)
    {
        ASSERT_NE(w, nullptr);
        tapAt(middleOf(w));
    }
    // Presses the widget, drags off it and lets go there.
    void pressAndSlideOff(kite::ui::Widget* w)
    {
        ASSERT_NE(w, nullptr);
        const kite::Vec2 at = middleOf(w);
        const kite::Vec2 away(5.0f, 5.0f);
        touchAt(&kite::GLView::handleTouchesBegin, at);
        touchAt(&kite::GLView::handleTouchesMove, away);
        touchAt(&kite::GLView::handleTouchesEnd, away);
    }

    ScratchSettings settings;
    EffectRecorder effects;
};

}  // namespace game::test
