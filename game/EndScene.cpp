#include "game/EndScene.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/ScreenRoutes.h"
#include "game/ShellServices.h"
#include "kite/scene/ActionInterval.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/TextAtlas.h"

namespace {

struct ResultButton {
    const char* name;
    int tag;
};

// Per result kind, in the order of the kinds: the jingle and the buttons. The layouts are the
// bundle's result layouts, in the same order.
struct ResultLook {
    const char* effect;
    ResultButton buttons[2];
};
constexpr ResultLook kLooks[] = {
    { "Music/failure.mp3", { { "continue", EndScene::TAG_CONTINUE_RUN } } },
    { "Music/victory.mp3", { { "continue", EndScene::TAG_CONTINUE_LEVEL } } },
    { "Music/victory.mp3", { { "continue", EndScene::TAG_CONTINUE_RUN } } },
    { "Music/failure.mp3", { { "restart", EndScene::TAG_REMATCH }, { "menu", EndScene::TAG_MENU } } },
    { "Music/victory.mp3", { { "menu", EndScene::TAG_MENU } } },
};
constexpr int kKinds = static_cast<int>(std::size(kLooks));
static_assert(kKinds == content::resultLayouts.size());

constexpr const char* kStarNames[] = { "stars1", "stars2", "stars3" };

// Each of the first three levels unlocks two heroes, the lock entries 2 (level - 1) and the next; the
// boss level unlocks nobody.
bool unlocksHeroes(int level)
{
    return level >= 1 && level < Global::kLevels;
}
int firstLockOf(int level)
{
    return 2 * (level - 1);
}

}  // namespace

EndScene* EndScene::create(int kind, int stars, int combo)
{
    auto* result = new (std::nothrow) EndScene();
    if (!result)
        return nullptr;
    result->resultKind = kind;
    result->stars = stars;
    result->combo = combo;
    if (!result->init()) {
        delete result;
        return nullptr;
    }
    result->autorelease();
    return result;
}

EndScene* EndScene::showOn(kite::Node* fight, int kind, int stars, int combo)
{
    if (isShownOn(fight))
        return nullptr;
    EndScene* result = create(kind, stars, combo);
    if (result)
        fight->addChild(result);
    return result;
}

bool EndScene::init()
{
    if (!kite::Layer::init())
        return false;
    if (resultKind >= 0 && resultKind < kKinds) {
        const ResultLook& look = kLooks[resultKind];
        // The jingles go with the music, not with the other effects.
        if (Global::getInstance()->musicOn)
            GameAudio::playEffect(look.effect);
        if (!loadLayout(content::resultLayouts[resultKind].path))
            return false;
        switch (resultKind) {
        case RK_CHALLENGE_LOST:
            showLostOrGameOver();
            break;
        case RK_LEVEL_PASSED:
            showStars();
            showUnlockedHeroes();
            break;
        case RK_OPPONENT_BEATEN:
        case RK_NORMAL_WON:
            showStars();
            showCombo();
            break;
        }
        for (const ResultButton& button : look.buttons) {
            if (!button.name)
                continue;
            if (kite::ui::Widget* widget = bindButton(button.name, &EndScene::onButton))
                widget->setTag(button.tag);
        }
    }
    showAdInterstitial();
    return true;
}

void EndScene::showLostOrGameOver()
{
    const bool runIsOver = Global::getInstance()->team[2] == -1;
    if (kite::ui::Widget* hidden = findWidget(runIsOver ? "youLost" : "gameOver"))
        hidden->setVisible(false);
}

void EndScene::showUnlockedHeroes()
{
    kite::ui::Widget* portraits[] = { findWidget("unlockHero1"), findWidget("unlockHero2") };
    for (kite::ui::Widget* portrait : portraits) {
        if (portrait)
            portrait->setScale(0.6f);
    }
    // The level is not advanced yet: it is the one just passed.
    const Global* global = Global::getInstance();
    const int level = global->challengeLevel;
    if (level < 1 || level > Global::kLevels)
        return;
    const int firstLock = firstLockOf(level);
    // Heroes unlocked on an earlier pass of the level (after the boss sent the run back to level 1) are
    // not shown again.
    const bool showsHeroes = unlocksHeroes(level) && global->heroLocks[firstLock] && global->heroLocks[firstLock + 1];
    for (int i = 0; i < 2; ++i) {
        auto* portrait = dynamic_cast<kite::ui::ImageView*>(portraits[i]);
        if (!portrait)
            continue;
        if (showsHeroes)
            portrait->loadTexture(content::portraitPath(Global::lockedHeroId(firstLock + i)));
        else
            portrait->setVisible(false);
    }
}

void EndScene::showCombo()
{
    if (auto* comboNum = dynamic_cast<kite::ui::TextAtlas*>(findWidget("comboNum")))
        comboNum->setString(std::to_string(combo));
}

void EndScene::showStars()
{
    if (stars < 1 || stars > 3)
        return;
    for (int i = 0; i < 3; ++i) {
        kite::ui::Widget* star = findWidget(kStarNames[i]);
        if (!star)
            continue;
        if (i < stars)
            animateStar(star);
        else
            star->setVisible(false);
    }
}

void EndScene::animateStar(kite::ui::Widget* star)
{
    // The star starts large and transparent and shrinks into place while it becomes opaque.
    star->runAction(kite::Sequence::create(kite::ScaleTo::create(0.0f, 10.0f), kite::FadeOut::create(0.0f),
        kite::Spawn::createWithTwoActions(kite::ScaleTo::create(1.0f, 0.8f), kite::FadeIn::create(0.5f)), nullptr));
}

void EndScene::onButton(kite::Ref* sender, kite::ui::Widget::TouchEventType type)
{
    if (!acceptsTap(type))
        return;
    GameAudio::stopAllEffects();
    // Before the picker is built, so that it offers the next level's opponents.
    if (resultKind == RK_LEVEL_PASSED)
        advanceChallengeLevel();
    auto* button = dynamic_cast<kite::Node*>(sender);
    switch (button ? button->getTag() : -1) {
    case TAG_CONTINUE_RUN:
        // After a loss the next team member meets the same opponent, after a win the same member
        // meets the next one; with the team used up the run is over.
        ScreenRoutes::goTo(Global::getInstance()->team[2] != -1 ? Screen::Versus : Screen::MainMenu);
        break;
    case TAG_CONTINUE_LEVEL:
        ScreenRoutes::goTo(Screen::ChallengePicker);
        break;
    case TAG_MENU:
        ScreenRoutes::goTo(Screen::MainMenu);
        break;
    case TAG_REMATCH:
        ScreenRoutes::goTo(Screen::Versus);
        break;
    }
}

void EndScene::advanceChallengeLevel()
{
    Global* global = Global::getInstance();
    const int level = global->challengeLevel;
    if (unlocksHeroes(level)) {
        global->heroLocks[firstLockOf(level)] = false;
        global->heroLocks[firstLockOf(level) + 1] = false;
        global->challengeLevel = level + 1;
        global->save();
    } else if (level == Global::kLevels) {
        // The boss beaten: the challenge starts over at level 1 for the rest of this run only; the
        // saved level stays at the boss's.
        global->challengeLevel = 1;
    }
    std::fill(std::begin(global->team), std::end(global->team), -1);
}
