/*
 * The normal picker. init runs the shared setup steps in their required order, and each handler
 * acts on the press before leaving for the next screen.
 */
#include "game/SelectScene.h"

#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/ScreenRoutes.h"
#include "game/ScreenScene.h"
#include "kite/scene/TransitionFade.h"

kite::Scene* SelectScene::createScene()
{
    return createScreenScene<SelectScene>();
}

SelectScene* SelectScene::create()
{
    return createScreenLayer<SelectScene>();
}

bool SelectScene::init()
{
    if (!initLayoutAndPortraits())
        return false;
    addPlayAndBack();
    startShowing();
    return true;
}

void SelectScene::onHeroSelected(kite::Ref* sender)
{
    // The tag is the hero id initLayoutAndPortraits gave the portrait; the preview shows only when
    // the pick succeeded.
    if (pickHero(static_cast<kite::Node*>(sender)->getTag()))
        showPreview();
}

void SelectScene::onPlay(kite::Ref*)
{
    GameAudio::stopMusic();
    // The practice stage fades in over one second.
    ScreenRoutes::goTo(
        Screen::Practice, [](kite::Scene* practice) { return kite::TransitionFade::create(1.0f, practice); });
}

void SelectScene::onBack(kite::Ref*)
{
    // Back resets the player's hero to hero 0.
    Global::getInstance()->playerHero = 0;
    GameAudio::stopMusic();
    ScreenRoutes::goTo(Screen::MainMenu);
}
