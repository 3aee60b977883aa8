#include "game/TrainingScene.h"

#include "game/ContentNames.h"
#include "game/ControllerScene.h"
#include "game/FightScene.h"
#include "game/Global.h"
#include "game/Hero.h"
#include "game/HerosAnim.h"
#include "game/ScreenScene.h"
#include "game/ShellServices.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/scene/Sprite.h"

namespace {

const kite::Vec2 kBackgroundStart(-20.0f, 0.0f);
const kite::Vec2 kHeroStart(50.0f, -40.0f);
const kite::Vec2 kDummyStart(650.0f, 150.0f);  // in the background's space

constexpr float kPushStep = 4.0f;
// The dummy's box starts this far left of its position and is this much wider than its image.
constexpr float kDummyReachLeft = 90.0f;
constexpr float kDummyWidthFactor = 7.0f / 5.0f;

// States whose movement may end without the hero standing up again.
constexpr unsigned kHeldWhenEnded = stateSet(HS_CROUCH, HS_GUARD, HS_KNOCKED_DOWN);
// The attacks that push the dummy while their box overlaps it.
constexpr unsigned kPushingAttacks = stateSet(HS_AIR_KICK, HS_SWEEP, HS_LIGHT_ATTACK, HS_KICK, HS_HEAVY_ATTACK);

}  // namespace

kite::Scene* TrainingScene::createScene()
{
    return createScreenScene<TrainingScene>();
}

TrainingScene* TrainingScene::create()
{
    return createScreenLayer<TrainingScene>();
}

TrainingScene::~TrainingScene() = default;

bool TrainingScene::init()
{
    if (!Layer::init())
        return false;
    Global* global = Global::getInstance();

    background = kite::Sprite::create(content::practiceBackground);
    hero = Hero::create(global->playerHero);
    dummy = kite::Sprite::create(content::practiceDummy);
    controls = ControllerScene::create();
    if (!background || !hero || !dummy || !controls)
        return false;  // each has said what it missed

    addChild(background);
    background->setAnchorPoint(kite::Vec2::ZERO);
    background->setPosition(kBackgroundStart);
    addChild(hero);
    hero->setState(HS_IDLE);
    hero->setPosition(kHeroStart);
    background->addChild(dummy);
    dummy->setPosition(kDummyStart);
    addChild(controls);
    controls->setBg(background);
    controls->setHero(hero);

    // Nobody stands in the way here: what the last fight left in the block flags must not stop the hero.
    blockRight = blockLeft = false;

    hideGuidesAfterFirstVisit();
    global->isFirstTime = false;
    global->save();

    scheduleUpdate();
    hideAdBanner();
    hidePromoPanel();
    return true;
}

void TrainingScene::hideGuidesAfterFirstVisit()
{
    if (Global::getInstance()->isFirstTime)
        return;
    for (kite::ui::Widget* guide : { controls->guideMove, controls->guideAtk }) {
        if (!guide)
            continue;
        guide->stopAllActions();
        guide->setVisible(false);
    }
}

void TrainingScene::update(float)
{
    hero->energyStock1 = true;

    const kite::editor::ArmatureAnimation* animation = hero->anim->getAnimation();
    const bool moving = animation && animation->isPlaying();
    if (!moving && !isIn(hero->state, kHeldWhenEnded)) {
        hero->setState(HS_IDLE);
        hero->hitDone = false;
    }

    if (isIn(hero->state, kPushingAttacks) && hero->getAttackRect().intersectsRect(getDummyRect()))
        pushDummy();

    // The special reaches anything in front of the hero, however far.
    if (hero->state == HS_SPECIAL) {
        const float heroX = background->convertToNodeSpace(convertToWorldSpace(hero->getPosition())).x;
        const bool inFront = hero->facingRight ? heroX < dummy->getPositionX() : heroX > dummy->getPositionX();
        if (inFront)
            pushDummy();
    }
}

void TrainingScene::pushDummy()
{
    dummy->setPositionX(dummy->getPositionX() + (hero->facingRight ? kPushStep : -kPushStep));
}

kite::Rect TrainingScene::getDummyRect() const
{
    const kite::Vec2 origin
        = background->convertToWorldSpace(kite::Vec2(dummy->getPositionX() - kDummyReachLeft, dummy->getPositionY()));
    const kite::Size size = dummy->getBoundingBox().size;
    return kite::Rect(origin.x, origin.y, size.width * kDummyWidthFactor, size.height);
}
