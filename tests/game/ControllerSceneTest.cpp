// The on-screen controls, driven the way a player drives them: mouse presses and moves on the
// program's window, through the host's input events, the view and the director's event dispatcher.
#include "game/ControllerScene.h"
#include "game/FightScene.h"
#include "game/Global.h"
#include "game/Hero.h"
#include "game/HerosAnim.h"
#include "game/ScreenRoutes.h"
#include "host/InputEvents.h"
#include "host/TickSource.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/DirectorTestSupport.h"
#include "tests/support/SDLEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Window pixels of the pad's areas and of the buttons (the window is the 800 x 480 design, with its
// origin at the top left).
struct Pixel {
    int x, y;
};
// The window's y grows downwards, so this home is world (130, 120), as the first test checks; the
// three arrows below lie 69 pixels right, left and above it.
constexpr Pixel kKnobHome { 130, 360 };
constexpr Pixel kRight { 199, 360 };
constexpr Pixel kLeft { 61, 360 };
constexpr Pixel kUp { 130, 291 };
// 69 pixels right of and below the home; kOffThePad is the screen's centre, outside the pad.
constexpr Pixel kDownRight { 199, 429 };
constexpr Pixel kLight { 540, 410 };
constexpr Pixel kHeavy { 640, 410 };
constexpr Pixel kKick { 690, 315 };
constexpr Pixel kOffThePad { 400, 240 };

// Each test starts with hero 4 idle at (300, -40), the background at x -620, the controls bound to
// both, and the scene already running for three frames.
class ControllerSceneTest : public kite::test::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        view = KTEAGLView::viewWithFrame(kite::Rect(0, 0, 800, 480), kEAGLColorFormatRGBA8, 0x88F0);
        ASSERT_NE(view, nullptr);
        // Events are addressed to this view's window so the host's input pump delivers them to it.
        push.setWindow(view->windowId());
        kite::GLViewImpl* glView = kite::GLViewImpl::createWithEAGLView(view);
        ASSERT_NE(glView, nullptr);
        // EXACT_FIT with an 800 x 480 window makes one window pixel one design point, so the Pixel
        // constants map straight onto world coordinates once y is flipped.
        glView->setDesignResolutionSize(800, 480, kite::ResolutionPolicy::EXACT_FIT);
        director = kite::Director::getInstance();
        director->setOpenGLView(glView);
        // The fake clock is the director's time source, so each frame advances time by exactly the
        // step frames() gives it.
        director->setTimeOfDaySource(clock.source());

        kite::Scene* scene = kite::Scene::create();
        background = kite::Node::create();
        // The background starts partway scrolled, leaving room to scroll further left; the edge
        // test shows that end at -1178.
        background->setPosition(kite::Vec2(-620.0f, 0.0f));
        scene->addChild(background);
        hero = Hero::create(4);
        ASSERT_NE(hero, nullptr);
        scene->addChild(hero);
        hero->setState(HS_IDLE);
        hero->setPosition(kite::Vec2(300.0f, -40.0f));
        controls = ControllerScene::create();
        ASSERT_NE(controls, nullptr);
        scene->addChild(controls);
        controls->setBg(background);
        controls->setHero(hero);
        // These are not fixture members, so they are cleared here to keep an earlier test's values
        // from carrying over.
        blockRight = blockLeft = false;
        director->runWithScene(scene);

        host::TickSource::setRefreshRate(0);
        KTDirectorCaller::sharedDirectorCaller()->startMainLoop();
        frames(3);
        ASSERT_EQ(director->getRunningScene(), scene);
        host::InputEvents::pump();
    }

    void TearDown() override
    {
        director->end();
        host::TickSource::runRefresh();
    }

    // Display refreshes of 1/60 s, each drawing a frame.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // 16667 microseconds is 1/60 s; the clock moves before each refresh so every frame
            // sees a positive time step.
            clock.advanceMicroseconds(16667);
            host::TickSource::runRefresh();
        }
    }

    void press(Pixel at)
    {
        push.mouseButton(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        // Pumped at once, so whatever acts on the press has acted by the time press returns;
        // several tests check state right after it.
        host::InputEvents::pump();
    }
    void moveTo(Pixel at)
    {
        push.mouseMotion(at.x, at.y);
        host::InputEvents::pump();
    }
    void release(Pixel at)
    {
        push.mouseButton(SDL_MOUSEBUTTONUP, at.x, at.y);
        host::InputEvents::pump();
    }
    // The button stays down for one frame between press and release.
    void tap(Pixel at)
    {
        press(at);
        frame();
        release(at);
    }
    void frame() { frames(1); }

    // Tests loop frames until this is false, letting an attack's animation end before the next
    // step.
    bool moving() const { return hero->anim->getAnimation()->isPlaying(); }

    game::test::ScratchSettings settings;
    game::test::EffectRecorder effects;
    kite::test::SDLEventPusher push;
    kite::test::FakeClock clock;
    KTEAGLView* view = nullptr;
    kite::Director* director = nullptr;
    kite::Node* background = nullptr;
    Hero* hero = nullptr;
    ControllerScene* controls = nullptr;
};

TEST_F(ControllerSceneTest, TheLayoutGivesThePadItsAreasAndTheButtonsTheirTags)
{
    ASSERT_NE(controls->pad, nullptr);
    ASSERT_NE(controls->knob, nullptr);
    // Each of the eight arrows carries its own index as its tag.
    for (int tag = 0; tag < 8; ++tag) {
        ASSERT_NE(controls->arrows[tag], nullptr) << tag;
        EXPECT_EQ(controls->arrows[tag]->getTag(), tag);
    }
    EXPECT_EQ(controls->knobHomeWorld, kite::Vec2(kKnobHome.x, 480 - kKnobHome.y));
    ASSERT_NE(controls->fightButton, nullptr);
    EXPECT_EQ(controls->fightButton->getTag(), 12);
    ASSERT_TRUE(controls->guideMove && controls->guideAtk && controls->introduce);
    // The guides blink once a second.
    int shown = 0;
    // 60 frames is one second: the guides must be shown in some frames and hidden in others.
    for (int i = 0; i < 60; ++i) {
        frame();
        shown += controls->guideMove->isVisible() && controls->guideAtk->isVisible();
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 60);
    EXPECT_EQ(controls->moveStep, 3);
    EXPECT_EQ(controls->runStep, 6);
}

TEST_F(ControllerSceneTest, HoldingRightWalksAndScrollsTheBackgroundReleasingStops)
{
    // kRight lies 69 pixels from the home, inside the rim, so the knob goes to the finger: its pad
    // x of 169 is the home's 100 plus 69.
    press(kRight);
    EXPECT_EQ(hero->getState(), HS_WALK);
    EXPECT_EQ(hero->getPositionX(), 303.0f) << "one step at once";
    EXPECT_NEAR(controls->knob->getPositionX(), 169.0f, 1.0f) << "the knob follows the finger";
    EXPECT_NEAR(controls->knob->getPositionY(), 100.0f, 1.0f);
    frame();
    const float x = hero->getPositionX();
    const float scroll = background->getPositionX();
    frames(10);
    // Ten frames of one moveStep of 3 each make 30, and the background moves the opposite way by
    // the same amount.
    EXPECT_EQ(hero->getPositionX(), x + 30.0f);
    EXPECT_EQ(background->getPositionX(), scroll - 30.0f);
    release(kRight);
    frames(5);
    EXPECT_EQ(hero->getPositionX(), x + 30.0f);
    EXPECT_EQ(controls->knob->getPosition(), controls->knobHome);

    // Left turns the fighter round (the figure stays where it stood) and walks back.
    const float width = hero->getBoundingBox().size.width;
    press(kLeft);
    EXPECT_FALSE(hero->facingRight);
    // Turning adds the figure's width to x so it stays where it stood, then the first step left
    // takes 3 off.
    EXPECT_EQ(hero->getPositionX(), x + 30.0f + width - 3.0f);
    release(kLeft);
}

TEST_F(ControllerSceneTest, AtTheRightEdgeTheFighterStaysButTheBackgroundScrollsToItsEnd)
{
    const float width = hero->getBoundingBox().size.width;
    // Two pixels short of the right edge, less than a step of 3, so the fighter cannot move; the
    // background's scroll from -1169 stops 9 later at -1178 rather than the 30 ten frames would
    // give.
    hero->setPositionX(800.0f - width - 2.0f);
    background->setPositionX(-1169.0f);
    press(kRight);
    frames(10);
    release(kRight);
    EXPECT_EQ(hero->getPositionX(), 800.0f - width - 2.0f);
    EXPECT_EQ(background->getPositionX(), -1178.0f);
}

TEST_F(ControllerSceneTest, ManyMovesInOneFrameMakeOneStep)
{
    press(kRight);
    const float x = hero->getPositionX();
    // Ten motion events, x varying by up to 2 pixels, queued and pumped together; only one step of
    // 3 may result.
    for (int i = 0; i < 10; ++i)
        push.mouseMotion(kRight.x + i % 3, kRight.y);
    host::InputEvents::pump();
    EXPECT_EQ(hero->getPositionX(), x + 3.0f);
    release(kRight);
}

TEST_F(ControllerSceneTest, ADoubleTapThenHeavyOrLightWhileWalkingFiresTheSpecial)
{
    struct Case {
        const char* name;
        std::vector<Pixel> taps;
        bool stock1, stock2;
        Pixel button;
        HEROSTATE state;
    };
    // A double tap of one direction arms the special; a different direction between the taps or a
    // touch off the pad breaks it, and without stock the button gives its own attack. The last
    // case ends in a double tap of left.
    const Case cases[] = {
        { "right, right", { kRight, kRight }, true, false, kHeavy, HS_SPECIAL },
        { "left, left, light", { kLeft, kLeft }, true, false, kLight, HS_SPECIAL },
        { "right, left, right", { kRight, kLeft, kRight }, true, false, kHeavy, HS_HEAVY_ATTACK },
        { "right, right, off the pad", { kRight, kRight, kOffThePad }, true, false, kHeavy, HS_HEAVY_ATTACK },
        { "right, right, no stock", { kRight, kRight }, false, false, kHeavy, HS_HEAVY_ATTACK },
        { "right, left, left, both stocks", { kRight, kLeft, kLeft }, true, true, kLight, HS_SPECIAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->anim->getAnimation()->stop();
        hero->setState(HS_IDLE);
        hero->energyStock1 = c.stock1;
        hero->energyStock2 = c.stock2;
        // Every case starts from the same idle state, stocks and hitDone, whatever the previous
        // case left.
        hero->hitDone = true;
        for (Pixel at : c.taps) {
            tap(at);
            frames(2);
        }
        // Every tap sequence except the off-pad one must leave the fighter walking when the button
        // is pressed.
        ASSERT_TRUE(c.taps.back().x == kOffThePad.x || hero->getState() == HS_WALK);
        press(c.button);
        EXPECT_EQ(hero->getState(), c.state) << "on the press";
        release(c.button);
        // A fired special clears hitDone and both tap flags, and uses up one stock.
        if (c.state == HS_SPECIAL) {
            EXPECT_FALSE(hero->hitDone);
            EXPECT_EQ(hero->energyStock1, c.stock2) << "the second stock goes first";
            EXPECT_FALSE(hero->energyStock2);
            EXPECT_FALSE(controls->firstTap || controls->secondTap);
        }
        while (moving())
            frame();
    }
}

TEST_F(ControllerSceneTest, TheButtonsActOnThePress)
{
    press(kLight);
    EXPECT_EQ(hero->getState(), HS_LIGHT_ATTACK);
    release(kLight);
    while (moving())
        frame();

    // A kick while jumping is an air kick.
    hero->setState(HS_IDLE);
    press(kUp);
    frames(2);  // a held selector first runs on the second frame
    release(kUp);
    EXPECT_EQ(hero->getState(), HS_SOMERSAULT);
    EXPECT_TRUE(controls->busy);
    press(kKick);
    EXPECT_EQ(hero->getState(), HS_AIR_KICK);
    release(kKick);
    // Forty frames are enough for the jump to finish: busy clears, the fighter is idle and back at
    // its starting height of -40.
    frames(40);
    EXPECT_FALSE(controls->busy);
    EXPECT_EQ(hero->getState(), HS_IDLE) << "the jump's end";
    EXPECT_NEAR(hero->getPositionY(), -40.0f, 0.01f);
}

TEST_F(ControllerSceneTest, TheFightButtonLeadsToTheVersusSplashOnThePress)
{
    kite::Scene* versus = nullptr;
    // The Versus route is replaced by a maker that records the scene it builds; the last line puts
    // back nullptr so later tests are not affected.
    ScreenRoutes::setSceneMaker(Screen::Versus, [&versus] { return versus = kite::Scene::create(); });
    ASSERT_NE(controls->fightButton, nullptr);
    const kite::Size size = controls->fightButton->getContentSize();
    const kite::Vec2 centre = controls->fightButton->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2));
    // The button's centre in world points, with y flipped into window pixels.
    press(Pixel { static_cast<int>(centre.x), 480 - static_cast<int>(centre.y) });
    EXPECT_NE(versus, nullptr) << "on the press, not the release";
    // The scene is made on the press, but it is running only after one more frame.
    frame();
    EXPECT_EQ(director->getRunningScene(), versus);
    ScreenRoutes::setSceneMaker(Screen::Versus, nullptr);
}

TEST_F(ControllerSceneTest, HoldingDownRightSlidesOnceForAThirdOfASecond)
{
    const float x = hero->getPositionX();
    press(kDownRight);
    frames(2);
    EXPECT_EQ(hero->getState(), HS_CROUCH);
    EXPECT_TRUE(controls->busy);
    frames(30);
    EXPECT_FALSE(controls->busy);
    // A run step each time the 0.02 s timer fires; at 60 frames a second it fires every other frame.
    EXPECT_NEAR(hero->getPositionX() - x, 9 * 6.0f, 2 * 6.0f);
    // The check above accepts 7 to 11 run steps of 6; afterwards the held press must not start
    // another slide.
    const float slid = hero->getPositionX();
    frames(10);
    EXPECT_EQ(hero->getPositionX(), slid) << "crouching facing right: no second slide";
    release(kDownRight);
    EXPECT_EQ(hero->getState(), HS_IDLE) << "releasing ends the crouch";
}

TEST_F(ControllerSceneTest, AStunnedFighterIgnoresTheControls)
{
    // HS_SPECIAL is in the list as well: during it, steering, attacks and jumps are all ignored.
    for (HEROSTATE stun : { HS_KNOCKED_DOWN, HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND, HS_SPECIAL }) {
        SCOPED_TRACE(stun);
        // The previous case's animation is stopped and the fighter set idle before the stun, so
        // each case starts alike.
        hero->anim->getAnimation()->stop();
        hero->setState(HS_IDLE);
        hero->setState(stun);
        const float x = hero->getPositionX();
        press(kRight);
        frames(3);
        release(kRight);
        press(kHeavy);
        release(kHeavy);
        press(kUp);
        frames(2);
        release(kUp);
        EXPECT_EQ(hero->getState(), stun);
        EXPECT_EQ(hero->getPositionX(), x);
    }
}

TEST_F(ControllerSceneTest, ACancelledTouchStopsTheWalkLikeARelease)
{
    press(kRight);
    frames(3);
    // Minimising the window cancels the held touch: the walk must stop, the knob go home and the
    // pad be released, as with a button-up.
    push.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    host::InputEvents::pump();
    const float x = hero->getPositionX();
    frames(5);
    EXPECT_EQ(hero->getPositionX(), x);
    EXPECT_EQ(controls->knob->getPosition(), controls->knobHome);
    EXPECT_FALSE(controls->padTouched);
    // Restoring and releasing leave the mouse up before the fixture tears down.
    push.windowEvent(SDL_WINDOWEVENT_RESTORED);
    push.mouseButton(SDL_MOUSEBUTTONUP, kRight.x, kRight.y);
    host::InputEvents::pump();
}

TEST_F(ControllerSceneTest, AFingerMovedOntoTheKnobsHomeKeepsTheKnobThereAndMovesNothing)
{
    // The exact point, which a window's pixels may not reach.
    ASSERT_TRUE(controls->touchBeganAt(controls->knobHomeWorld + kite::Vec2(69.0f, 0.0f)));
    // The touch began 69 points right of the home and now moves exactly onto it: a zero offset,
    // which must leave the knob at home rather than at a NaN position, and must not walk.
    const float x = hero->getPositionX();
    controls->touchMovedTo(controls->knobHomeWorld);
    const kite::Vec2 knob = controls->knob->getPosition();
    EXPECT_FALSE(std::isnan(knob.x) || std::isnan(knob.y));
    EXPECT_EQ(knob, controls->knobHome);
    frames(5);
    EXPECT_EQ(hero->getPositionX(), x);
    controls->touchEnded();
}

TEST_F(ControllerSceneTest, MovingKeepsTheKnobOnThePadsRimTowardsTheFinger)
{
    press(kRight);
    // (140, 340) in window pixels is world (140, 140), 10 right of and 20 above the home, so the
    // offset's length is about 22; the knob is still put 100 out along that direction, at slope 2.
    moveTo(Pixel { 140, 340 });  // near the home, up and to the right
    const kite::Vec2 offset
        = controls->pad->convertToWorldSpace(controls->knob->getPosition()) - controls->knobHomeWorld;
    EXPECT_NEAR(offset.length(), 100.0f, 0.01f);
    EXPECT_NEAR(offset.y / offset.x, 2.0f, 0.1f);
    release(Pixel { 140, 340 });
}

TEST_F(ControllerSceneTest, ATouchFarFromTheHomeLeavesTheKnobButStillSteers)
{
    // The pad's top right corner: inside the pad, but farther than 3/5 of its width from the home.
    const float x = hero->getPositionX();
    // (229, 261) is world (229, 219), offset (99, 99) from the home, about 140 away; the knob
    // stays home while the fighter still gets two steps of 6, runStep, making x + 12.
    press(Pixel { 229, 261 });
    EXPECT_EQ(controls->knob->getPosition(), controls->knobHome);
    EXPECT_EQ(hero->getState(), HS_SOMERSAULT) << "up and right: a step, a jump and a second step";
    EXPECT_EQ(hero->getPositionX(), x + 12.0f);
    release(Pixel { 229, 261 });
}

TEST_F(ControllerSceneTest, ATouchOffThePadIsNotClaimed)
{
    // A touch that begins off the pad does not claim it, so moving the same touch onto kRight
    // steers nothing.
    press(kOffThePad);
    EXPECT_FALSE(controls->padTouched);
    moveTo(kRight);
    frames(3);
    EXPECT_EQ(hero->getState(), HS_IDLE);
    EXPECT_EQ(hero->getPositionX(), 300.0f);
    release(kRight);
}

}  // namespace
