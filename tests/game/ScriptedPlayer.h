#pragma once
// The in-process player of the end-to-end run: the whole game on the generated bundle, on frames of
// exactly 1/60 s, with a fixed random sequence, settings in a scratch folder, the effects and the
// shell's requests recorded (no advertising client), and touches fed through the view's touch intake
// at the widgets and menu items the screens show.
#include "game/GameRandom.h"
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Menu.h"
#include "kite/scene/MenuItem.h"
#include "kite/scene/MenuItemSprite.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TransitionScene.h"
#include "kite/ui/Widget.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/Screenshots.h"
#include "tests/support/DirectorTestSupport.h"
#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace game::test {

// A view over the GL fixture's surface that copies the frame it is about to show when asked, so a
// screenshot holds exactly what the player would see.
class CapturingView : public kite::test::TestGLView {
public:
    static CapturingView* create()
    {
        auto* view = new (std::nothrow) CapturingView();
        if (!view)
            return nullptr;
        view->setFrameSize(800.0f, 480.0f);
        view->autorelease();
        return view;
    }

    // The next frame is saved as the screenshot of that name before it is shown.
    void captureNextFrame(const std::string& name) { _shotName = name; }

    void swapBuffers() override
    {
        if (!_shotName.empty()) {
            const kite::Size frame = getFrameSize();
            saveScreenshot(_shotName, kite::test::readSurface(0, 0, int(frame.width), int(frame.height)));
            _shotName.clear();
        }
        TestGLView::swapBuffers();
    }

private:
    std::string _shotName;
};

class ScriptedPlayer : public kite::test::DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        view = CapturingView::create();
        director->setOpenGLView(view);
        GameRandom::useSequence(randomSequence());
    }
    void TearDown() override
    {
        GameRandom::useSequence({});
        // The pickers' music keeps the host's audio thread running, which must not outlive main.
        kite::audio::SimpleAudioEngine::end();
    }

    // The fixed numbers every random choice of the run draws in turn.
    static std::vector<int> randomSequence() { return { 7, 3, 11, 5, 2, 9, 0, 4, 8, 1, 6, 10 }; }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Runs frames until done() holds, at most maxFrames; the frames it took, or -1 when it never held.
    int runUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int taken = 0; taken <= maxFrames; ++taken) {
            if (done())
                return taken;
            frame();
        }
        return -1;
    }

    // The layer of that class in the running scene, once no transition is under way; else null.
    template <class Layer> Layer* screen() const
    {
        kite::Scene* running = director->getRunningScene();
        if (!running || dynamic_cast<kite::TransitionScene*>(running))
            return nullptr;
        for (kite::Node* child : running->getChildren()) {
            if (auto* layer = dynamic_cast<Layer*>(child))
                return layer;
        }
        return nullptr;
    }
    template <class Layer> Layer* runUntilScreen(int maxFrames)
    {
        runUntil([this] { return screen<Layer>() != nullptr; }, maxFrames);
        return screen<Layer>();
    }

    // The widget of that layout name the player can see, the one drawn last (an overlay's before the
    // screen's under it); null when none shows.
    kite::ui::Widget* widget(const std::string& name) const
    {
        kite::ui::Widget* found = nullptr;
        visitShown(director->getRunningScene(), [&](kite::Node* node) {
            auto* candidate = dynamic_cast<kite::ui::Widget*>(node);
            if (candidate && candidate->getName() == name)
                found = candidate;
        });
        return found;
    }

    // The menu item of that tag the player can see, the one drawn last.
    kite::MenuItem* item(int tag) const
    {
        kite::MenuItem* found = nullptr;
        visitShown(director->getRunningScene(), [&](kite::Node* node) {
            auto* candidate = dynamic_cast<kite::MenuItem*>(node);
            if (candidate && candidate->getTag() == tag)
                found = candidate;
        });
        return found;
    }

    // The menu item showing that image file the player can see, the one drawn last (for the items a
    // screen leaves untagged).
    kite::MenuItem* itemShowing(const std::string& image) const
    {
        kite::Texture2D* texture = kite::Director::getInstance()->getTextureCache()->getTextureForKey(image);
        kite::MenuItem* found = nullptr;
        visitShown(director->getRunningScene(), [&](kite::Node* node) {
            auto* candidate = dynamic_cast<kite::MenuItemSprite*>(node);
            auto* look = candidate ? dynamic_cast<kite::Sprite*>(candidate->getNormalImage()) : nullptr;
            if (texture && look && look->getTexture() == texture)
                found = candidate;
        });
        return found;
    }

    // A finger put down on the middle of the widget and lifted there within one frame.
    void tap(const std::string& name)
    {
        kite::ui::Widget* target = widget(name);
        ASSERT_NE(target, nullptr) << "no widget \"" << name << "\" shows";
        tapAt(middleOf(target));
    }
    void tapItem(int tag)
    {
        kite::MenuItem* target = item(tag);
        ASSERT_NE(target, nullptr) << "no menu item " << tag << " shows";
        tapAt(middleOf(target));
    }
    void tapItemShowing(const std::string& image)
    {
        kite::MenuItem* target = itemShowing(image);
        ASSERT_NE(target, nullptr) << "no menu item shows " << image;
        tapAt(middleOf(target));
    }
    // A finger kept on the middle of the widget (a pad's area) for that many frames, then lifted.
    void hold(const std::string& area, int heldFrames)
    {
        int left = heldFrames;
        holdUntil(
            area, [&] { return left-- == 0; }, heldFrames);
    }
    // The same until done() holds, at most maxFrames; false when it never held.
    bool holdUntil(const std::string& area, const std::function<bool()>& done, int maxFrames)
    {
        kite::ui::Widget* target = widget(area);
        EXPECT_NE(target, nullptr) << "no widget \"" << area << "\" shows";
        if (!target)
            return false;
        const kite::Vec2 at = middleOf(target);
        touch(&kite::GLView::handleTouchesBegin, at);
        const bool held = runUntil(done, maxFrames) >= 0;
        touch(&kite::GLView::handleTouchesEnd, at);
        return held;
    }

    // The next frame, saved as "<name>.png" under the screenshot folder.
    void screenshot(const std::string& name)
    {
        view->captureNextFrame(name);
        frame();
    }

    void tapAt(const kite::Vec2& world)
    {
        touch(&kite::GLView::handleTouchesBegin, world);
        touch(&kite::GLView::handleTouchesEnd, world);
        frame();
    }

    // One phase of the finger's touch at a world point, given to the view in its own pixels (top left
    // origin), as the platform gives it.
    void touch(
        void (kite::GLView::*phase)(int32_t, const int64_t[], const float[], const float[]), const kite::Vec2& world)
    {
        const kite::Rect port = view->getViewPortRect();
        const float design = view->getDesignResolutionSize().height;
        const float x = world.x * view->getScaleX() + port.origin.x;
        const float y = (design - world.y) * view->getScaleY() + port.origin.y;
        const int64_t id = 0;
        (view->*phase)(1, &id, &x, &y);
    }

    static kite::Vec2 middleOf(kite::Node* node)
    {
        const kite::Size size = node->getContentSize();
        return node->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2));
    }

    ScratchSettings settings;
    EffectRecorder effects;
    ShellRecorder shell;
    CapturingView* view = nullptr;

private:
    // Every node shown (itself and its parents visible), in drawing order of the children lists.
    static void visitShown(kite::Node* node, const std::function<void(kite::Node*)>& visit)
    {
        if (!node || !node->isVisible())
            return;
        visit(node);
        for (kite::Node* child : node->getChildren())
            visitShown(child, visit);
    }
};

}  // namespace game::test
