/*
 * The pause overlay. showOn refuses a second overlay on the same fight, then create builds it from
 * its layout, binds its two buttons and asks the shell for its ads. Resume runs the fight's
 * callback and removes the overlay; menu goes through abandonFight, which is static so it needs no
 * overlay.
 */
#include "game/Pause.h"

#include <new>
#include <utility>

#include "game/ContentNames.h"
#include "game/FightScene.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/ScreenRoutes.h"
#include "game/ShellServices.h"

Pause* Pause::create()
{
    auto* pause = new (std::nothrow) Pause();
    if (pause && pause->init()) {
        pause->autorelease();
        return pause;
    }
    delete pause;
    return nullptr;
}

Pause* Pause::showOn(kite::Node* fight, std::function<void()> resumeFight)
{
    // Returns null without adding anything when the fight already has an overlay.
    if (isShownOn(fight))
        return nullptr;
    Pause* pause = create();
    if (!pause)
        return nullptr;
    // Stored before the overlay joins the fight, so a tap can never find it unset.
    pause->resumeFight = std::move(resumeFight);
    fight->addChild(pause);
    return pause;
}

void Pause::abandonFight()
{
    GameAudio::stopAllEffects();
    // The block flags and best combo are shared with the fight, so they must be cleared here.
    blockRight = blockLeft = false;
    // The next fight's stars count its own combos only.
    maxCombo = 0.0f;
    Global::getInstance()->leaveChallengeRun();
    ScreenRoutes::goTo(Screen::MainMenu);
}

bool Pause::init()
{
    if (!kite::Layer::init() || !loadLayout(content::pauseLayout.path))
        return false;
    bindButton("resume", &Pause::onResume);
    bindButton("menu", &Pause::onMenu);
    showAdInterstitial();
    showAdBanner();
    showPromoPanel();
    return true;
}

void Pause::onResume(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    // Only a touch that acceptsTap admits goes on.
    if (!acceptsTap(type))
        return;
    // An empty callback is skipped; the overlay still goes away.
    if (resumeFight)
        resumeFight();
    // The fight holds the only other reference: keep this overlay alive until the tap is handled.
    retain();
    removeFromParentAndCleanup(true);
    // These run after the removal, while the retained reference keeps this overlay alive.
    hidePromoPanel();
    hideAdBanner();
    release();
}

void Pause::onMenu(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    if (acceptsTap(type))
        abandonFight();
}
