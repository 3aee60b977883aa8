#include "game/Vs.h"

#include <ctime>
#include <utility>

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/GameRandom.h"
#include "game/Global.h"
#include "game/HerosAnim.h"
#include "game/ScreenRoutes.h"
#include "game/ScreenScene.h"
#include "kite/core/Log.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TransitionFade.h"

namespace {

constexpr float kPortraitScale = 1.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kPlayerRestSeconds = 1.0f;
constexpr float kOpponentRestSeconds = 1.5f;
constexpr float kFadeSeconds = 1.0f;

// The normal-mode draw: any hero but the boss, locked or not.
constexpr int kDrawnHeroes = 12;
// Heroes 0 to 5 and 6 to 11 face opposite ways in their portraits.
constexpr int kFirstHeroFacingLeft = 6;

// The id that stands in for a hero already taken: the next one, or for the last two of the roster
// one further down.
int otherThan(int heroId)
{
    return heroId >= 11 ? heroId - 7 : heroId + 1;
}

}  // namespace

kite::Scene* Vs::createScene()
{
    return createScreenScene<Vs>();
}

Vs* Vs::create()
{
    return createScreenLayer<Vs>();
}

Vs::~Vs() = default;

bool Vs::init()
{
    if (!Layer::init())
        return false;
    if (Global::getInstance()->isChallengeMode)
        playChallengeModVs();
    else
        playNormalModVs();
    if (Global::getInstance()->soundOn)
        GameAudio::playEffect(content::versusSound);
    return true;
}

void Vs::playNormalModVs()
{
    Global* global = Global::getInstance();
    const int player = global->playerHero;
    if (!HerosAnim::isOnRoster(player)) {
        kite::log("Vs: the picked hero %d is not one of the roster", player);
        returnToMenu();
        return;
    }
    // Seeded with the time in seconds: two splashes within one second meet the same opponent.
    GameRandom::seed(static_cast<unsigned int>(std::time(nullptr)));
    global->aiHero = GameRandom::next() % kDrawnHeroes;
    if (global->aiHero == player)
        global->aiHero = otherThan(player);
    showPortraits(player, global->aiHero, [] { ScreenRoutes::goTo(Screen::Fight); });
}

void Vs::playChallengeModVs()
{
    Global* global = Global::getInstance();
    const int place = global->nextTeamPlace();
    if (place == -1) {
        kite::log("Vs: the challenge team has nobody left to fight");
        returnToMenu();
        return;
    }
    const int player = global->team[place];
    const int opponent = nextChallengeOpponent();
    if (!HerosAnim::isOnRoster(player) || !HerosAnim::isOnRoster(opponent)) {
        kite::log("Vs: challenge level %d has no opponent left for hero %d", global->challengeLevel, player);
        returnToMenu();
        return;
    }
    showPortraits(player, opponent, [] {
        ScreenRoutes::goTo(
            Screen::Fight, [](kite::Scene* fight) { return kite::TransitionFade::create(kFadeSeconds, fight); });
    });
}

int Vs::nextChallengeOpponent()
{
    Global* global = Global::getInstance();
    const int place = global->nextOpponentPlace();
    if (place == -1)
        return -1;
    int32_t& next = global->opponents[place];
    if (global->challengeLevel == Global::kLevels)
        return next;  // the boss, alone in the last level
    // Nobody fights himself: compared with the team from its last member to its first, so that an id
    // moved on can meet the next member too.
    for (int m = 2; m >= 0; --m) {
        const int member = global->team[m];
        if (member != -1 && member == next)
            next = otherThan(member);
    }
    return next;
}

void Vs::showPortraits(int playerHero, int opponentHero, std::function<void()> finish)
{
    const kite::Size visible = kite::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;

    kite::Sprite* background = kite::Sprite::create(content::versusBackground);
    kite::Sprite* player = kite::Sprite::create(content::portraitPath(playerHero));
    kite::Sprite* opponent = kite::Sprite::create(content::portraitPath(opponentHero));
    if (!background || !player || !opponent) {
        returnToMenu();  // each missing image has been reported
        return;
    }

    background->setAnchorPoint(kite::Vec2::ZERO);
    background->setPosition(kite::Vec2::ZERO);
    addChild(background);

    player->setScale(kPortraitScale);
    player->setFlippedX(playerHero >= kFirstHeroFacingLeft);
    player->setPosition(kite::Vec2(-100.0f, h / 3 - 30.0f));
    addChild(player);
    player->runAction(kite::Sequence::create(kite::MoveTo::create(kSlideSeconds, kite::Vec2(w / 6, h / 3 - 30.0f)),
        kite::MoveBy::create(kPlayerRestSeconds, kite::Vec2::ZERO), kite::CallFunc::create(std::move(finish)),
        nullptr));

    opponent->setScale(kPortraitScale);
    opponent->setFlippedX(opponentHero < kFirstHeroFacingLeft);
    opponent->setPosition(kite::Vec2(900.0f, 2 * h / 3));
    addChild(opponent);
    opponent->runAction(kite::Sequence::create(kite::MoveTo::create(kSlideSeconds, kite::Vec2(5 * w / 6, 2 * h / 3)),
        kite::MoveBy::create(kOpponentRestSeconds, kite::Vec2::ZERO), nullptr));
}

void Vs::returnToMenu()
{
    // Not at once: the splash is still being built for the scene that is about to replace the running
    // one, so the menu goes in on the splash's first frame.
    runAction(kite::CallFunc::create([] { ScreenRoutes::goTo(Screen::MainMenu); }));
}
