/*
 * Checks TransitionFade and TransitionPageTurn as run by the director in an 800 x 480 test view,
 * with a red "out" scene running and a blue "in" scene waiting. JournalScene records each
 * life-cycle call, so tests can check that each scene hears enter, exit and cleanup once and in
 * order. readPixel shows what is on screen at chosen moments. Frames advance by a fixed twentieth
 * of a second, so five frames are exactly 0.25 s into a transition. The event dispatcher's enabled
 * flag shows whether touches reach listeners while scenes change.
 */
#include "kite/scene/TransitionFade.h"
#include "kite/scene/TransitionPageTurn.h"

#include "kite/core/EventListenerTouch.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Grid.h"
#include "kite/scene/LayerColor.h"
#include "kite/scene/NodeGrid.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite {
namespace {

using test::JournalScene;
using test::TestGLView;
using Journal = std::vector<std::string>;
using Pixel = std::array<uint8_t, 4>;

// 50000 microseconds is 0.05 s. Twenty such frames make one second.
constexpr long kTwentiethOfASecond = 50000;

// A scene that journals its life cycle and is filled with one opaque colour.
JournalScene* colouredScene(Journal* journal, const std::string& name, const Color4B& colour)
{
    JournalScene* scene = JournalScene::create(journal, name);
    // The layer fills the window. It becomes child 1, after the scene's camera, which is why tests
    // reach it with at(1).
    scene->addChild(LayerColor::create(colour, 800.0f, 480.0f));
    return scene;
}

// An 800x480 view running a red scene "out"; "in" is blue and waits.
class TransitionTest : public test::DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        view = TestGLView::create(800.0f, 480.0f);
        director->setOpenGLView(view);
        outScene = colouredScene(&journal, "out", Color4B(255, 0, 0, 255));
        inScene = colouredScene(&journal, "in", Color4B(0, 0, 255, 255));
        director->runWithScene(outScene);
        // Two frames let the out scene finish entering. The journal is then cleared, so tests see
        // only what the transition causes.
        frame();
        frame();
        journal.clear();
    }

    // Frames of a twentieth of a second until the in scene runs (at most limit of them).
    int framesUntilInSceneRuns(int limit = 100)
    {
        int frames = 0;
        // The limit keeps a transition that never ends from looping forever. A return equal to the
        // limit means the in scene never ran, so tests expect a count below it.
        while (director->getRunningScene() != inScene && frames < limit) {
            frame(kTwentiethOfASecond);
            ++frames;
        }
        return frames;
    }

    // A touch at the window's centre that begins and ends at once. Each call passes its own id.
    void touch(int64_t id)
    {
        float x = 400.0f;
        float y = 240.0f;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    TestGLView* view = nullptr;
    Journal journal;
    JournalScene* outScene = nullptr;
    JournalScene* inScene = nullptr;
};

TEST_F(TransitionTest, EachSceneHearsItsLifeCycleOnceThroughAFade)
{
    director->replaceScene(TransitionFade::create(1.0f, inScene));
    frame();
    EXPECT_EQ(journal, (Journal { "out:exitStart", "in:enter" })) << "the transition enters, not the director";
    EXPECT_TRUE(inScene->isRunning());

    EXPECT_LT(framesUntilInSceneRuns(), 100);
    EXPECT_EQ(journal, (Journal { "out:exitStart", "in:enter", "out:exit", "in:enterDone", "out:cleanup" }));
    EXPECT_FALSE(outScene->isRunning());
    EXPECT_TRUE(outScene->isVisible()) << "made visible again after the switch";
    frame();
    // One more frame adds nothing, so no scene hears any call twice.
    EXPECT_EQ(journal.size(), 5u);
}

TEST_F(TransitionTest, FadeCoversTheOutSceneThenUncoversTheInScene)
{
    TransitionFade* fade = TransitionFade::create(1.0f, inScene);
    director->replaceScene(fade);
    frame();  // the transition enters and starts the fade
    frame();  // the fade's first step shows time 0
    auto* layer = dynamic_cast<LayerColor*>(fade->getChildByTag(TransitionFade::fadeLayerTag));
    ASSERT_NE(layer, nullptr);
    // The colour layer sits at z 2, above both scenes.
    EXPECT_EQ(layer->getLocalZOrder(), 2);
    EXPECT_EQ(layer->getColor(), Color3B::BLACK) << "through black by default";

    for (int i = 0; i < 5; ++i)
        frame(kTwentiethOfASecond);
    // 0.25 s: the colour half over the out scene, the in scene still hidden.
    EXPECT_NEAR(layer->getOpacity(), 127, 2);
    Pixel pixel = readPixel(400, 240);
    EXPECT_NEAR(pixel[0], 128, 4);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_FALSE(inScene->isVisible());

    for (int i = 0; i < 10; ++i)
        frame(kTwentiethOfASecond);
    // 0.75 s: swapped under full colour, now half uncovering the in scene.
    EXPECT_NEAR(layer->getOpacity(), 127, 2);
    pixel = readPixel(400, 240);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_NEAR(pixel[2], 128, 4);
    EXPECT_FALSE(outScene->isVisible());

    // About 0.25 s remains, which is five frames.
    EXPECT_LT(framesUntilInSceneRuns(), 20);
    EXPECT_EQ(readPixel(400, 240), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(readPixel(0, 0), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(readPixel(799, 479), (Pixel { 0, 0, 255, 255 }));
}

TEST_F(TransitionTest, FadeThroughAChosenColour)
{
    TransitionFade* fade = TransitionFade::create(0.5f, inScene, Color3B(0, 255, 0));
    director->replaceScene(fade);
    frame();
    frame();
    for (int i = 0; i < 5; ++i)
        frame(kTwentiethOfASecond);
    // After 0.25 s of a 0.5 s fade the layer is at its midpoint and fully opaque, so the window is
    // almost pure green.
    const Pixel pixel = readPixel(400, 240);
    EXPECT_LT(pixel[0], 5);
    EXPECT_GT(pixel[1], 250);
}

TEST_F(TransitionTest, TouchesAreDroppedWhileTheScenesChange)
{
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The lambda holds touches by reference, so the listener is removed before the test returns.
    listener->onTouchBegan = [&touches](Touch*, Event*) {
        ++touches;
        return true;
    };
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, -1);

    director->replaceScene(TransitionFade::create(0.5f, inScene));
    frame();
    touch(1);
    frame(kTwentiethOfASecond);
    touch(2);
    // Neither touch, at the start or a frame in, reaches the listener while the dispatcher is
    // disabled.
    EXPECT_EQ(touches, 0);
    EXPECT_FALSE(dispatcher->isEnabled());

    framesUntilInSceneRuns();
    EXPECT_TRUE(dispatcher->isEnabled());
    touch(3);
    // Only touch 3, after the switch, is counted.
    EXPECT_EQ(touches, 1);
    dispatcher->removeEventListener(listener);
}

TEST_F(TransitionTest, RefusesTheRunningSceneAndAMissingOne)
{
    EXPECT_EQ(TransitionFade::create(1.0f, outScene), nullptr);
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(TransitionPageTurn::create(1.0f, outScene, false), nullptr);
    // Refused transitions never touch either scene's life cycle.
    EXPECT_TRUE(journal.empty());
}

TEST_F(TransitionTest, PurgingTheDirectorMidTransitionLeavesNoSceneBehind)
{
    // Running actions hold their nodes: nobody may leave the two scenes with actions at the purge.
    for (JournalScene* scene : { outScene, inScene })
        scene->getChildren().at(1)->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    director->replaceScene(TransitionPageTurn::create(1.0f, inScene, false));
    frame();
    frame(kTwentiethOfASecond);
    director->end();
    // end alone changes nothing until the next mainLoop, which carries out the purge.
    director->mainLoop();
    EXPECT_EQ(
        journal, (Journal { "out:exitStart", "in:enter", "out:exit", "in:enterDone", "in:cleanup", "out:cleanup" }));
    // The leak check at the end of the test program finds whatever was left.
}

TEST_F(TransitionTest, AnAbandonedFadeCleansUpBothOfItsScenes)
{
    for (JournalScene* scene : { outScene, inScene })
        scene->getChildren().at(1)->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    director->replaceScene(TransitionFade::create(1.0f, inScene));
    frame();
    frame(kTwentiethOfASecond);
    // Replacing the fade halfway through still leaves each scene one exit and one cleanup.
    director->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(
        journal, (Journal { "out:exitStart", "in:enter", "out:exit", "in:enterDone", "in:cleanup", "out:cleanup" }));
}

using TransitionFirstSceneTest = test::DirectorTest;

TEST_F(TransitionFirstSceneTest, ATransitionCanBeTheFirstSceneOverAnEmptyOne)
{
    director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
    Journal journal;
    JournalScene* first = colouredScene(&journal, "first", Color4B(0, 255, 0, 255));
    TransitionFade* fade = TransitionFade::create(0.2f, first);
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->getOutScene(), nullptr);
    // With no running scene, the transition makes an empty out scene whose only child is its
    // camera.
    EXPECT_EQ(fade->getOutScene()->getChildrenCount(), 1) << "an empty scene: only its camera";
    director->runWithScene(fade);
    frame();
    // Twelve frames are 0.6 s, well past the 0.2 s fade.
    for (int i = 0; i < 12 && director->getRunningScene() != first; ++i)
        frame(kTwentiethOfASecond);
    EXPECT_EQ(director->getRunningScene(), first);
    // Only the first scene's enter and enterDone are recorded. The empty out scene is not a
    // JournalScene.
    EXPECT_EQ(journal, (Journal { "first:enter", "first:enterDone" }));
    frame();
    EXPECT_EQ(readPixel(400, 240), (Pixel { 0, 255, 0, 255 }));
}

TEST_F(TransitionTest, PageTurnCurlsTheOutSceneAwayAndEndsOnTheInScene)
{
    TransitionPageTurn* turn = TransitionPageTurn::create(1.0f, inScene, false);
    ASSERT_NE(turn, nullptr);
    EXPECT_FALSE(turn->isInSceneOnTop());
    // The transition is retained so its proxies can still be read after the director lets go of
    // it, and released at the end.
    turn->retain();
    director->replaceScene(turn);
    frame();
    frame();
    NodeGrid* outProxy = turn->getOutSceneProxy();
    EXPECT_EQ(outProxy->getTarget(), outScene);
    EXPECT_EQ(turn->getInSceneProxy()->getTarget(), inScene);
    ASSERT_NE(outProxy->getGrid(), nullptr);
    // Only the out proxy carries a grid, 16 by 12 cells for this 800 x 480 window.
    EXPECT_EQ(outProxy->getGrid()->getGridSize(), Size(16.0f, 12.0f)) << "landscape window";
    EXPECT_EQ(turn->getInSceneProxy()->getGrid(), nullptr);

    for (int i = 0; i < 10; ++i)
        frame(kTwentiethOfASecond);
    // Half-way: the page has left part of the window, where the in scene shows; part is still red.
    int red = 0;
    int blue = 0;
    // 80 by 48 sample points, ten pixels apart. After 10 frames, half of the 1 s turn, each colour
    // must show at more than 100 of them.
    for (int x = 5; x < 800; x += 10) {
        for (int y = 5; y < 480; y += 10) {
            const Pixel pixel = readPixel(x, y);
            red += pixel[0] > 200 && pixel[2] < 50;
            blue += pixel[2] > 200 && pixel[0] < 50;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);

    EXPECT_LT(framesUntilInSceneRuns(), 20);
    // After the turn, both proxies let go of their scenes and the grid is no longer active.
    EXPECT_EQ(outProxy->getTarget(), nullptr);
    EXPECT_EQ(turn->getInSceneProxy()->getTarget(), nullptr);
    EXPECT_FALSE(outProxy->getGrid()->isActive());
    EXPECT_EQ(journal, (Journal { "out:exitStart", "in:enter", "out:exit", "in:enterDone", "out:cleanup" }));
    EXPECT_EQ(readPixel(400, 240), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(readPixel(799, 0), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(readPixel(0, 479), (Pixel { 0, 0, 255, 255 }));
    turn->release();
}

TEST_F(TransitionTest, BackwardsPageTurnBringsTheInSceneInOnTop)
{
    TransitionPageTurn* turn = TransitionPageTurn::create(1.0f, inScene, true);
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->isInSceneOnTop());
    turn->retain();
    director->replaceScene(turn);
    frame();
    frame();
    NodeGrid* inProxy = turn->getInSceneProxy();
    ASSERT_NE(inProxy->getGrid(), nullptr);
    // Reversed, the in scene's proxy carries the grid and is turned back into place over the out
    // scene.
    EXPECT_TRUE(inProxy->getGrid()->isActive());
    EXPECT_TRUE(inProxy->isVisible());
    EXPECT_EQ(turn->getOutSceneProxy()->getGrid(), nullptr);
    // At its start the reversed turn shows the page fully turned away: only the out scene.
    EXPECT_EQ(readPixel(400, 240), (Pixel { 255, 0, 0, 255 }));

    EXPECT_LT(framesUntilInSceneRuns(), 30);
    EXPECT_EQ(readPixel(400, 240), (Pixel { 0, 0, 255, 255 }));
    turn->release();
}

TEST_F(TransitionTest, ReplacingARunningPageTurnEndsItCleanly)
{
    director->replaceScene(TransitionPageTurn::create(1.0f, inScene, false));
    frame();
    for (int i = 0; i < 4; ++i)
        frame(kTwentiethOfASecond);

    Journal other;
    JournalScene* next = colouredScene(&other, "next", Color4B(0, 255, 0, 255));
    // The turn is replaced after 4 frames, 0.2 s of its 1 s.
    director->replaceScene(next);
    frame();
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    // A scene that replaces a transition is entered by the transition's scenes' hand-over only.
    EXPECT_TRUE(other.empty());
    for (int i = 0; i < 30; ++i)
        frame(kTwentiethOfASecond);
    // Thirty frames are 1.5 s, past the abandoned turn's full length.
    EXPECT_EQ(director->getRunningScene(), next) << "the abandoned turn never finishes";
}

}  // namespace
}  // namespace kite
