/*
 * Builds and runs one fight between the player's hero and an AI opponent. init reads who fights
 * from Global, either the free choice or the challenge team and opponents. It then lays a random
 * background, the layout, both fighters and the controls, which drive the player and scroll the
 * background, and fills the portraits and HUD; in challenge mode it also restores carried hit and
 * energy points. Scheduled callbacks keep the block flags and combo number current. After 0.2 s
 * the ready and fight banners fly across while fighters and controls are paused, and the pause
 * button comes on only once they have passed.
 */
#include "game/FightScene.h"

#include <array>
#include <ctime>
#include <string>
#include <utility>

#include "game/ContentNames.h"
#include "game/ControllerScene.h"
#include "game/GameAudio.h"
#include "game/GameRandom.h"
#include "game/Global.h"
#include "game/Hero.h"
#include "game/HeroAI.h"
#include "game/HerosAnim.h"
#include "game/Pause.h"
#include "game/ScreenLayout.h"
#include "game/ScreenScene.h"
#include "game/ShellServices.h"
#include "kite/core/Log.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextAtlas.h"

namespace {

// Every findIn lookup names this layout, which init loads as the HUD.
const char* const kLayout = content::fightLayout.path;

// The stage is wider than the screen; the controls scroll it as the player walks.
const kite::Vec2 kBackgroundStart(-620.0f, 0.0f);
// Player on the left and opponent on the right, each placed after its idle state is set.
const kite::Vec2 kPlayerStart(50.0f, -40.0f);
const kite::Vec2 kOpponentStart(760.0f, -40.0f);

// Timeline from myReadyFight: each banner flies from x 900 to the middle in 0.4 s, holds for 0.4 s
// and leaves for x -100 in 0.4 s, 1.2 s in all. The fight banner starts hidden at 1.0 s and is
// shown when the ready banner finishes at 1.2 s, half way through its first flight. It finishes at
// 2.2 s.
constexpr float kBannersDelay = 0.2f;
constexpr float kBannerFlightSeconds = 0.4f;
constexpr float kBannerHoldSeconds = 0.4f;
constexpr float kBannerStartX = 900.0f;
constexpr float kBannerEndX = -100.0f;
// The fight banner sets off while the ready banner is still on its way out.
constexpr float kFightBannerDelay = 1.0f;

// The combo refresh interval; each pop of 0.4 s fits inside it.
constexpr float kComboDisplaySeconds = 0.5f;

// Null when the widget is missing or of another type.
template <class T> T* findIn(kite::ui::Widget* root, const char* name)
{
    return dynamic_cast<T*>(ScreenLayout::find(root, name, kLayout));
}

}  // namespace

kite::Scene* FightScene::createScene()
{
    return createScreenScene<FightScene>();
}

FightScene* FightScene::create()
{
    return createScreenLayer<FightScene>();
}

FightScene::~FightScene() = default;

bool FightScene::init()
{
    if (!kite::Layer::init())
        return false;
    // Everything starts at zero, and knockedOut off lets the fight banner's end resume the
    // fighters.
    koFrames = combo = shownCombo = 0;
    knockedOut = false;
    // What a fight left behind that was abandoned through the pause menu never counts for this one.
    blockRight = blockLeft = false;
    maxCombo = 0.0f;

    const Global* global = Global::getInstance();
    // In challenge mode either id is -1 once no team member or opponent is left; a fight without
    // two roster heroes is refused before anything is built, and abandonFight leaves the screen.
    const int playerId = getPlayerHeroId();
    const int aiId = getAIHeroId();
    if (!HerosAnim::isOnRoster(playerId) || !HerosAnim::isOnRoster(aiId)) {
        kite::log("FightScene: no fight between player hero %d and opponent hero %d (%s mode, challenge level %d); "
                  "back to the main menu",
            playerId, aiId, global->isChallengeMode ? "challenge" : "normal", global->challengeLevel);
        Pause::abandonFight();
        return false;
    }

    kite::Sprite* background = addBackground();
    rootWidget = ScreenLayout::load(kLayout);
    if (!rootWidget)
        return false;
    addChild(rootWidget);

    player = Hero::create(playerId);
    ai = HeroAI::create(aiId);
    controls = ControllerScene::create();
    if (!player || !ai || !controls)
        return false;
    addChild(player);
    player->setState(HS_IDLE);
    player->setPosition(kPlayerStart);
    addChild(ai);
    ai->setState(HS_IDLE);
    ai->setPosition(kOpponentStart);
    // Comes after the player exists, since the controls are given it to drive, with the background
    // to scroll.
    addControls(background);
    // The opponent targets the player.
    ai->setEnemy(player);

    setupPortraits();
    if (!setupHud())
        return false;
    // Runs after creation, so carried values replace what the heroes start with.
    restoreCarriedStats();

    if (global->musicOn)
        GameAudio::playEffect(content::fightBeginSound);

    scheduleUpdate();
    // Every frame, as the controls' step selectors read these flags.
    schedule(static_cast<kite::ScheduleMemberCallback>(&FightScene::updateBlockFlags));
    schedule(static_cast<kite::ScheduleMemberCallback>(&FightScene::updateComboDisplay), kComboDisplaySeconds);
    setKeyboardEnabled(true);
    // Once, after kBannersDelay.
    scheduleOnce(static_cast<kite::ScheduleMemberCallback>(&FightScene::myReadyFight), kBannersDelay);

    hidePromoPanel();
    hideAdBanner();
    return true;
}

kite::Sprite* FightScene::addBackground()
{
    // Seeded from the clock for each fight; the number runs from 1 to fightBackgroundCount and
    // names the file, such as 1.jpg.
    GameRandom::seed(static_cast<unsigned int>(std::time(nullptr)));
    const int number = GameRandom::next() % content::fightBackgroundCount + 1;
    kite::Sprite* background = kite::Sprite::create(std::to_string(number) + ".jpg");
    if (background) {
        // With a bottom-left anchor, x -620 leaves 620 units of stage off the left edge; the
        // controls then keep x between -1180 and -20.
        background->setAnchorPoint(kite::Vec2::ZERO);
        background->setPosition(kBackgroundStart);
        addChild(background);
    }
    return background;
}

void FightScene::addControls(kite::Sprite* background)
{
    addChild(controls);
    // The practice stage's fight button and guides have no place in a fight.
    for (kite::ui::Widget* widget :
        { controls->fightButton, controls->introduce, controls->guideMove, controls->guideAtk }) {
        if (widget) {
            // Stops the guides' endless blink before hiding them.
            widget->stopAllActions();
            widget->setVisible(false);
        }
    }
    controls->setBg(background);
    controls->setHero(player);
}

int FightScene::getPlayerHeroId() const
{
    const Global* global = Global::getInstance();
    // Normal mode uses the chosen heroes; challenge mode uses the team member and opponent at the
    // next places Global reports, or -1 when none is left.
    if (!global->isChallengeMode)
        return global->playerHero;
    const int place = global->nextTeamPlace();
    return place == -1 ? -1 : global->team[place];
}

int FightScene::getAIHeroId() const
{
    const Global* global = Global::getInstance();
    if (!global->isChallengeMode)
        return global->aiHero;
    const int place = global->nextOpponentPlace();
    return place == -1 ? -1 : global->opponents[place];
}

void FightScene::setupPortraits()
{
    // Each portrait looks towards the middle of the screen.
    struct Portrait {
        const char* widget;
        int heroId;
        bool flipped;
    };
    // The player's portrait is mirrored for ids 6 and above, the opponent's for ids 5 and below:
    // player 7 and opponent 3 both show mirrored.
    const Portrait portraits[] = {
        { "touxiang1", player->heroId, player->heroId >= 6 },
        { "touxiang2", ai->heroId, ai->heroId <= 5 },
    };
    for (const Portrait& portrait : portraits) {
        if (auto* image = findIn<kite::ui::ImageView>(rootWidget, portrait.widget)) {
            image->loadTexture(content::portraitPath(portrait.heroId));
            image->setFlippedX(portrait.flipped);
        }
    }
}

bool FightScene::setupHud()
{
    playerHpBar = findIn<kite::ui::LoadingBar>(rootWidget, "playerHp");
    aiHpBar = findIn<kite::ui::LoadingBar>(rootWidget, "AIHp");
    playerMpBar = findIn<kite::ui::LoadingBar>(rootWidget, "playerMp");
    aiMpBar = findIn<kite::ui::LoadingBar>(rootWidget, "AIMp");
    playerStock1 = findIn<kite::ui::Widget>(rootWidget, "playerMpFull1");
    playerStock2 = findIn<kite::ui::Widget>(rootWidget, "playerMpFull2");
    aiStock1 = findIn<kite::ui::Widget>(rootWidget, "AIMpFull1");
    aiStock2 = findIn<kite::ui::Widget>(rootWidget, "AIMpFull2");
    pauseButton = findIn<kite::ui::Widget>(rootWidget, "pause");
    comboPicture = findIn<kite::ui::Widget>(rootWidget, "comboPicture");
    comboNum = findIn<kite::ui::TextAtlas>(rootWidget, "comboNum");
    // The per-frame update reads all of them; a layout without one is reported above and not fought in.
    const void* needed[] = { playerHpBar, aiHpBar, playerMpBar, aiMpBar, playerStock1, playerStock2, aiStock1, aiStock2,
        pauseButton, comboNum };
    for (const void* widget : needed) {
        if (!widget)
            return false;
    }

    setBars();
    // The stock marks start hidden.
    for (kite::ui::Widget* stock : { playerStock1, playerStock2, aiStock1, aiStock2 })
        stock->setVisible(false);
    pauseButton->setTouchEventTarget(this, &FightScene::onPause);
    // Enabled once the banners have passed.
    pauseButton->setEnabled(false);
    comboNum->setVisible(false);
    return true;
}

void FightScene::restoreCarriedStats()
{
    const Global* global = Global::getInstance();
    if (!global->isChallengeMode)
        return;
    // carriedStats is read in this order: player hit points, player energy, opponent hit points,
    // opponent energy; -1 keeps the hero's own value.
    float* const carriedInto[] = { &player->hp, &player->mp, &ai->hp, &ai->mp };
    for (int i = 0; i < 4; ++i) {
        if (global->carriedStats[i] != -1.0f)
            *carriedInto[i] = global->carriedStats[i];
    }
}

void FightScene::myReadyFight(float)
{
    // Fighters and controls stay still while the banners fly.
    pauseFighters();
    const kite::Size visible = kite::Director::getInstance()->getVisibleSize();
    readyBanner = kite::Sprite::create(content::readyBanner);
    fightBanner = kite::Sprite::create(content::fightBanner);
    if (!readyBanner || !fightBanner) {
        // Nothing to show: the fight starts at once.
        readyBanner = fightBanner = nullptr;
        resumeFighters();
        pauseButton->setEnabled(true);
        return;
    }
    for (kite::Sprite* banner : { readyBanner, fightBanner }) {
        // Both start off the right edge at mid-height.
        banner->setPosition(kite::Vec2(kBannerStartX, visible.height * 0.5f));
        addChild(banner);
    }
    fightBanner->setVisible(false);

    // Hands over to the fight banner, which has been flying hidden since 1.0 s.
    flyBanner(readyBanner, 0.0f, [this] {
        readyBanner->removeFromParentAndCleanup(true);
        readyBanner = nullptr;
        fightBanner->setVisible(true);
    });
    // Ends the intro: the fighters move and the pause button works, unless a knockout came first.
    flyBanner(fightBanner, kFightBannerDelay, [this] {
        fightBanner->removeFromParentAndCleanup(true);
        fightBanner = nullptr;
        // A fighter carried into the fight without hit points may already lie knocked out.
        if (knockedOut)
            return;
        resumeFighters();
        pauseButton->setEnabled(true);
    });
}

void FightScene::flyBanner(kite::Sprite* banner, float delay, std::function<void()> done)
{
    // Only x changes; y stays where myReadyFight put the banner.
    const float y = banner->getPositionY();
    const float middleX = kite::Director::getInstance()->getVisibleSize().width * 0.5f;
    banner->runAction(kite::Sequence::create(kite::DelayTime::create(delay),
        kite::MoveTo::create(kBannerFlightSeconds, kite::Vec2(middleX, y)), kite::DelayTime::create(kBannerHoldSeconds),
        kite::MoveTo::create(kBannerFlightSeconds, kite::Vec2(kBannerEndX, y)), kite::CallFunc::create(std::move(done)),
        nullptr));
}

void FightScene::updateBlockFlags(float)
{
    // When the player's body is clear of the opponent's feet, both flags drop. While they overlap,
    // the flag towards the opponent is set, blockRight when the player is on the left. At equal x
    // neither flag is newly set.
    if (!player->getBodyRect().intersectsRect(ai->getFootRect())) {
        blockRight = blockLeft = false;
        return;
    }
    // Both stay set while the overlap lasts, even when the fighters pass each other.
    if (player->getPositionX() < ai->getPositionX())
        blockRight = true;
    if (player->getPositionX() > ai->getPositionX())
        blockLeft = true;
}

void FightScene::updateComboDisplay(float)
{
    // A zero combo hides the number; shownCombo keeps its value.
    if (combo == 0) {
        comboNum->setVisible(false);
        return;
    }
    // An unchanged count is not popped again.
    if (combo == shownCombo)
        return;
    comboNum->setVisible(true);
    // The pop grows to 1.2 in 0.1 s, returns to 1.0 in 0.1 s, then holds 0.2 s, 0.4 s in all.
    comboNum->runAction(kite::Sequence::create(
        kite::ScaleTo::create(0.1f, 1.2f), kite::ScaleTo::create(0.1f, 1.0f), kite::DelayTime::create(0.2f), nullptr));
    comboNum->setString(std::to_string(combo));
    shownCombo = combo;
}

void FightScene::onPause(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    // Acts on release.
    if (type != kite::ui::Widget::TouchEventType::ENDED)
        return;
    // The button is off while the menu lies on the fight; it never carries two overlays.
    if (!Pause::showOn(this, [this] { resumeAll(); }))
        return;
    // Runs only when the menu was laid on; its callback, resumeAll, restores play.
    pauseFighters();
    pauseButton->setEnabled(false);
}

void FightScene::resumeAll()
{
    resumeFighters();
    // After a knockout the button stays off.
    pauseButton->setEnabled(!knockedOut);
}

void FightScene::onKeyReleased(kite::EventKeyboard::KeyCode keyCode, kite::Event*)
{
    // The back key abandons the fight at once, without the pause menu.
    if (keyCode == kite::EventKeyboard::KeyCode::KEY_BACK)
        Pause::abandonFight();
}

void FightScene::pauseFighters()
{
    for (kite::Node* node : fighterNodes())
        node->pause();
}

void FightScene::resumeFighters()
{
    for (kite::Node* node : fighterNodes())
        node->resume();
}

std::array<kite::Node*, 3> FightScene::fighterNodes() const
{
    // The nodes pauseFighters and resumeFighters act on: the controls with both fighters, so the
    // banners and the pause menu freeze the controls along with the fighters.
    return { controls, ai, player };
}
