/*
 * Turns touches on a joystick pad and four attack buttons into moves and states of one fighter. A
 * single touch listener feeds touchBeganAt, touchMovedTo and touchEnded. They place the knob,
 * count taps on the side areas through detectDoubleTap, and hand the knob's point to
 * dispatchDirection, which schedules the held selector of the first direction area containing that
 * point. Each touch move and end first unschedules every callback, so only the latest direction
 * stays held. Jumps and slides run as actions on the fighter and keep busy set until their closing
 * callback, while the attack buttons set states directly and may start the special.
 */
#include "game/ControllerScene.h"

#include <cmath>
#include <new>

#include "game/FightScene.h"
#include "game/Hero.h"
#include "game/ScreenLayout.h"
#include "game/ScreenRoutes.h"
#include "game/Stage.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/Touch.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

namespace {

// The layout loaded in init and named in every ScreenLayout::find lookup below.
constexpr const char* kLayout = "ControllerScene/ControllerScene_1.ExportJson";
// Kept apart from the area tags 0 to 7 and the attack tags 8 to 11.
constexpr int kFightButtonTag = 12;

// States in which the fighter takes no input: down, stunned or busy with its special.
constexpr unsigned kNoInput = stateSet(HS_KNOCKED_DOWN, HS_SPECIAL, HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND);

// The eight areas by tag: the selector held while a finger is in the area, and whether dispatching
// to it also acts at once (one call of the selector).
struct Arrow {
    const char* name;
    // Scheduled while the area holds the knob; for areas with actsAtOnce false it first runs only
    // when the scheduler calls it.
    void (ControllerScene::*held)(float);
    bool actsAtOnce;
};
// The index is the tag addPanel gives each area's widget, so kRightArrow and kLeftArrow below must
// stay the indices of "right" and "left".
constexpr Arrow kArrows[8] = {
    { "up", &ControllerScene::TouchUp, false },
    { "down", &ControllerScene::TouchDown, false },
    { "right", &ControllerScene::TouchRight, true },
    { "left", &ControllerScene::TouchLeft, true },
    { "right_up", &ControllerScene::TouchRightUp, true },
    { "right_down", &ControllerScene::TouchRightDown, false },
    { "left_up", &ControllerScene::TouchLeftUp, true },
    { "left_down", &ControllerScene::TouchLeftDown, false },
};
constexpr int kRightArrow = 2;
constexpr int kLeftArrow = 3;

struct AttackButton {
    const char* name;
    int tag;
};
// Tags 8 to 11 are the cases of onAttackButton's switch: kick, heavy, light and guard, in that
// order.
constexpr AttackButton kAttackButtons[] = { { "ti", 8 }, { "zhongji", 9 }, { "qingji", 10 }, { "fangyu", 11 } };

// A jump rises 240 units over 0.3 s and falls back over as long again, 0.6 s in all.
constexpr float kJumpSeconds = 0.3f;
constexpr float kJumpHeight = 240.0f;
// A slide calls its step selector every 0.02 s for 0.3 s, about 15 steps; the fighter crouches
// meanwhile, so each step is runStep long.
constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideStepSeconds = 0.02f;
// The background's x stays between these.
constexpr float kBackgroundLeftmost = -1180.0f;
constexpr float kBackgroundRightmost = -20.0f;

// Converts a ControllerScene member to the scheduler's member-callback type; slide passes the same
// member to schedule and unschedule so both name one selector.
kite::ScheduleMemberCallback selector(void (ControllerScene::*member)(float))
{
    return static_cast<kite::ScheduleMemberCallback>(member);
}

}  // namespace

// A nothrow allocation, then init, then autorelease on success; a failed init deletes the object
// and yields null.
ControllerScene* ControllerScene::create()
{
    auto* controls = new (std::nothrow) ControllerScene();
    if (controls && controls->init()) {
        controls->autorelease();
        return controls;
    }
    delete controls;
    return nullptr;
}

ControllerScene::~ControllerScene() = default;

bool ControllerScene::init()
{
    if (!Layer::init())
        return false;
    // Step lengths come from Stage and replace the header's defaults of 3 and 6.
    moveStep = Stage::kWalkStep;
    runStep = Stage::kRunStep;
    busy = padTouched = firstTap = secondTap = false;
    lastTapArrow = 0;
    // Without the layout there are no widgets to bind, so init fails and create returns null.
    rootWidget = ScreenLayout::load(kLayout);
    if (!rootWidget)
        return false;
    rootWidget->setSwallowTouches(false);
    addChild(rootWidget);
    addPanel();
    return true;
}

void ControllerScene::addPanel()
{
    // Any lookup may yield null; each widget below is checked before use.
    fightButton = ScreenLayout::find(rootWidget, "fight", kLayout);
    if (fightButton) {
        fightButton->setTag(kFightButtonTag);
        fightButton->setTouchEventTarget(this, &ControllerScene::onFight);
    }
    introduce = ScreenLayout::find(rootWidget, "introduce", kLayout);
    guideMove = ScreenLayout::find(rootWidget, "guideMoveIntroduce", kLayout);
    guideAtk = ScreenLayout::find(rootWidget, "guideAtkIntroduce", kLayout);
    // Both guides blink once a second, forever, until FightScene stops their actions.
    for (kite::ui::Widget* guide : { guideMove, guideAtk }) {
        if (guide)
            guide->runAction(
                kite::RepeatForever::create(kite::Sequence::create(kite::Blink::create(1.0f, 1), nullptr)));
    }

    pad = ScreenLayout::find(rootWidget, "moveBg", kLayout);
    knob = ScreenLayout::find(rootWidget, "yuan", kLayout);
    if (!pad || !knob)
        return;  // no joystick: the buttons still work
    pad->setSwallowTouches(false);
    // The knob's position at load is its home, where touchEnded puts it back; the world copy is
    // the centre that touch distances and rim offsets are measured from.
    knobHome = knob->getPosition();
    knobHomeWorld = pad->convertToWorldSpace(knobHome);
    // A missing area stays null and is skipped by dispatchDirection and detectDoubleTap.
    for (int tag = 0; tag < 8; ++tag) {
        arrows[tag] = ScreenLayout::find(rootWidget, kArrows[tag].name, kLayout);
        if (arrows[tag]) {
            arrows[tag]->setTag(tag);
            arrows[tag]->setSwallowTouches(false);
        }
    }

    // A listener for single touches, added under this layer's scene-graph priority; a cancelled
    // touch ends like a lifted one.
    auto* listener = kite::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](kite::Touch* touch, kite::Event*) { return touchBeganAt(touch->getLocation()); };
    listener->onTouchMoved = [this](kite::Touch* touch, kite::Event*) { touchMovedTo(touch->getLocation()); };
    listener->onTouchEnded = [this](kite::Touch*, kite::Event*) { touchEnded(); };
    listener->onTouchCancelled = [this](kite::Touch*, kite::Event*) { touchEnded(); };
    kite::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    for (const AttackButton& button : kAttackButtons) {
        if (kite::ui::Widget* widget = ScreenLayout::find(rootWidget, button.name, kLayout)) {
            widget->setTouchEventTarget(this, &ControllerScene::onAttackButton);
            widget->setTag(button.tag);
        }
    }
}

bool ControllerScene::touchBeganAt(const kite::Vec2& location)
{
    // One point in the pad's space serves the tap count, the knob and the areas.
    const kite::Vec2 p = pad->convertToNodeSpace(location);
    // Counted before the pad check, so any touch outside both side areas clears the tap count.
    detectDoubleTap(p);
    if (!pad->getBoundingBox().containsPoint(location))
        return false;
    const double dx = static_cast<double>(location.x) - knobHomeWorld.x;
    const double dy = static_cast<double>(location.y) - knobHomeWorld.y;
    // Near home, within three fifths of the pad's width, the knob jumps to the finger and
    // padTouched lets later moves drag it: on a pad 100 wide a touch 50 from home counts and one
    // 70 away does not. Further out, the touch still picks an area but cannot drag.
    if (std::sqrt(dx * dx + dy * dy) <= pad->getContentSize().width * 3.0f / 5.0f) {
        knob->setPosition(p);
        padTouched = true;
    }
    dispatchDirection(p);
    return true;
}

void ControllerScene::touchMovedTo(const kite::Vec2& location)
{
    // Stops every held selector, a running slide's step too (the slide's action still clears
    // busy); the new position picks the one to hold, and a touch that did not begin near home only
    // stops movement.
    unscheduleAllCallbacks();
    if (!padTouched)
        return;
    // The knob rides the pad's rim in the direction of the finger, however near the centre it is.
    const kite::Vec2 offset = location - knobHomeWorld;
    const float length = offset.length();
    if (length == 0.0f) {
        // A finger right on the home point has no direction.
        knob->setPosition(knobHome);
        return;
    }
    const float radius = pad->getContentSize().width * 0.5f;
    // The offset is scaled to half the pad's width: a finger 30 right of home on a pad 200 wide
    // gives (30, 0), scaled by 100 / 30 to (100, 0), so the knob and the area checked sit on the
    // rim.
    const kite::Vec2 p = pad->convertToNodeSpace(knobHomeWorld + offset * (radius / length));
    knob->setPosition(p);
    dispatchDirection(p);
}

void ControllerScene::touchEnded()
{
    // Drops every held selector and stops dragging; a fighter left crouching by the down areas
    // stands up, other states are left alone.
    knob->setPosition(knobHome);
    unscheduleAllCallbacks();
    padTouched = false;
    if (hero && hero->state == HS_CROUCH)
        hero->setState(HS_IDLE);
}

bool ControllerScene::dispatchDirection(const kite::Vec2& p)
{
    // With no fighter, or one in a no-input state, no area acts, though the knob has already
    // moved.
    if (!hero || isIn(hero->state, kNoInput))
        return false;
    // Areas are tried in tag order and only the first holding the point acts, so overlapping areas
    // favour the lower tag.
    for (int tag = 0; tag < 8; ++tag) {
        if (!arrows[tag] || !arrows[tag]->getBoundingBox().containsPoint(p))
            continue;
        const auto held = kArrows[tag].held;
        // One call right away, so a quick tap still moves or jumps before the scheduler first runs
        // the selector.
        if (kArrows[tag].actsAtOnce)
            (this->*held)(0.0f);
        schedule(selector(held));
        return true;
    }
    return false;
}

void ControllerScene::detectDoubleTap(const kite::Vec2& p)
{
    // side is 1 for left and 2 for right. Tapping right from none sets lastTapArrow to 2 and
    // firstTap; a second right tap sets secondTap, arming tryStartSpecial; a left tap restarts the
    // count on that side.
    int side = 0;
    if (arrows[kRightArrow] && arrows[kRightArrow]->getBoundingBox().containsPoint(p))
        side = 2;
    else if (arrows[kLeftArrow] && arrows[kLeftArrow]->getBoundingBox().containsPoint(p))
        side = 1;
    if (side == 0) {
        firstTap = secondTap = false;
    } else if (side == lastTapArrow) {
        if (firstTap)
            secondTap = true;
        else
            firstTap = true;
    } else {
        lastTapArrow = side;
        firstTap = true;
        secondTap = false;
    }
}

bool ControllerScene::tryStartSpecial()
{
    // hero must be set, as its only caller checks. A successful start re-arms the hit, spends a
    // stock and clears the taps, so the next special needs two new taps.
    if (hero->state != HS_WALK || !firstTap || !secondTap || !hero->energyStock1)
        return false;
    hero->setState(HS_SPECIAL);
    hero->hitDone = false;
    hero->spendEnergyStock();
    firstTap = secondTap = false;
    return true;
}

void ControllerScene::onFight(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    // Acts on the press, not the release.
    if (type == kite::ui::Widget::TouchEventType::BEGAN)
        ScreenRoutes::goTo(Screen::Versus);
}

void ControllerScene::onAttackButton(kite::Ref* sender, kite::ui::Widget::TouchEventType type)
{
    // Only presses act, and nothing happens when the fighter is missing or in a no-input state.
    if (type != kite::ui::Widget::TouchEventType::BEGAN || !hero || isIn(hero->state, kNoInput))
        return;
    switch (static_cast<kite::Node*>(sender)->getTag()) {
    case 8:
        if (hero->state == HS_SOMERSAULT)
            hero->setState(HS_AIR_KICK);
        hero->setState(HS_KICK);
        break;
    case 9:
    case 10:
        // Heavy and light first try the special; when it starts, no attack state is set.
        if (tryStartSpecial())
            break;
        if (hero->state == HS_CROUCH)
            hero->setState(HS_SWEEP);
        hero->setState(static_cast<kite::Node*>(sender)->getTag() == 9 ? HS_HEAVY_ATTACK : HS_LIGHT_ATTACK);
        break;
    case 11:
        hero->setState(HS_GUARD);
        break;
    default:
        break;
    }
}

int ControllerScene::currentStep() const
{
    // Walking uses moveStep; every other state, such as a slide's crouch or a jump's somersault,
    // uses runStep.
    return hero->state == HS_WALK ? moveStep : runStep;
}

void ControllerScene::moveRight(float)
{
    turnToFace(hero, true);
    const float x = hero->getPositionX();
    const int step = currentStep();
    // The fighter moves only while its right side stays short of Stage::kWidth and blockRight is
    // clear.
    if (x + step + hero->getBoundingBox().size.width < Stage::kWidth && !blockRight)
        hero->setPositionX(x + step);
    // The background scrolls by the walking step, also while the fighter stands at the edge.
    if (background && background->getPositionX() - moveStep > kBackgroundLeftmost && !blockRight)
        background->setPositionX(background->getPositionX() - moveStep);
}

void ControllerScene::moveLeft(float)
{
    turnToFace(hero, false);
    const float x = hero->getPositionX();
    const int step = currentStep();
    // Leaves a margin as wide as the fighter at the left edge.
    if (x - step > hero->getBoundingBox().size.width && !blockLeft)
        hero->setPositionX(x - step);
    // Scrolling stops up to one step short of the limit: at x -23 with a step of 3, -20 is not
    // below kBackgroundRightmost, so the background stays put.
    if (background && background->getPositionX() + moveStep < kBackgroundRightmost && !blockLeft)
        background->setPositionX(background->getPositionX() + moveStep);
}

void ControllerScene::jump()
{
    // busy blocks further jumps and slides until the closing callback.
    busy = true;
    hero->setState(HS_SOMERSAULT);
    auto* rise = kite::MoveBy::create(kJumpSeconds, kite::Vec2(0.0f, kJumpHeight));
    // The reverse brings the fighter down the same 240 units; then the callback sets idle and
    // clears busy.
    hero->runAction(kite::Sequence::create(rise, rise->reverse(), kite::CallFunc::create([this] {
        hero->setState(HS_IDLE);
        busy = false;
    }),
        nullptr));
}

void ControllerScene::slide(void (ControllerScene::*step)(float))
{
    busy = true;
    hero->setState(HS_CROUCH);
    // A zero move serves only as a 0.3 s timer, whose callback unschedules the step selector and
    // clears busy.
    hero->runAction(kite::Sequence::create(kite::MoveBy::create(kSlideSeconds, kite::Vec2::ZERO),
        kite::CallFunc::create([this, step] {
            unschedule(selector(step));
            busy = false;
        }),
        nullptr));
    schedule(selector(step), kSlideStepSeconds);
}

void ControllerScene::TouchUp(float)
{
    // Runs every frame while up is held, so the fighter jumps again on landing; busy stops a
    // second jump in the air.
    if (isIn(hero->state, stateSet(HS_IDLE, HS_CROUCH, HS_GUARD)) && !busy)
        jump();
}

void ControllerScene::TouchDown(float)
{
    // Runs each frame while down is held; touchEnded ends the crouch.
    hero->setState(HS_CROUCH);
}

void ControllerScene::TouchRight(float)
{
    // Walking first, so currentStep picks moveStep.
    hero->setState(HS_WALK);
    moveRight();
}

void ControllerScene::TouchLeft(float)
{
    hero->setState(HS_WALK);
    moveLeft();
}

void ControllerScene::TouchRightUp(float)
{
    moveRight();
    if (busy)
        return;
    jump();
    // The jump's first frame steps right twice.
    moveRight();
}

void ControllerScene::TouchLeftUp(float)
{
    moveLeft();
    if (!busy)
        jump();
}

void ControllerScene::TouchRightDown(float)
{
    // Skipped while already crouching towards that side or while a jump or slide runs; if held, it
    // slides again once busy clears.
    if ((hero->state == HS_CROUCH && hero->facingRight) || busy)
        return;
    slide(&ControllerScene::moveRight);
}

void ControllerScene::TouchLeftDown(float)
{
    if ((hero->state == HS_CROUCH && !hero->facingRight) || busy)
        return;
    slide(&ControllerScene::moveLeft);
}
