/*
 * Builds the main menu layer from its layout, binds four buttons to member handlers and shows the
 * saved music and sound switches on their images. Leaving for either hero picker stops the music
 * and routes through ScreenRoutes with a page turn. The switch handlers flip the flags on Global
 * and redraw the buttons; only the music switch also pauses or resumes the audio. A keyboard
 * listener ends the audio on the back key.
 */
#include "game/HelloWorld.h"

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/ScreenLayout.h"
#include "game/ScreenRoutes.h"
#include "game/ScreenScene.h"
#include "game/ShellServices.h"
#include "kite/core/EventListenerKeyboard.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Scene.h"
#include "kite/scene/TransitionPageTurn.h"
#include "kite/ui/Button.h"

namespace {

constexpr float kPageTurnSeconds = 1.0f;

bool isTap(kite::ui::Widget::TouchEventType type)
{
    // Only a touch that ends counts as a tap; every other touch phase is ignored.
    return type == kite::ui::Widget::TouchEventType::ENDED;
}

// Stops the menu music and turns the page to the screen.
void leaveFor(Screen screen)
{
    GameAudio::stopMusic();
    // The lambda wraps the target's scene in a page turn lasting kPageTurnSeconds.
    ScreenRoutes::goTo(screen, [](kite::Scene* next) -> kite::Scene* {
        return kite::TransitionPageTurn::create(kPageTurnSeconds, next, false);
    });
}

void showImage(kite::ui::Button* button, const char* image)
{
    // A null button is skipped, so a layout without that switch still loads.
    if (button)
        button->loadTextureNormal(image);
}

}  // namespace

kite::Scene* HelloWorld::createScene()
{
    return createScreenScene<HelloWorld>();
}

HelloWorld* HelloWorld::create()
{
    return createScreenLayer<HelloWorld>();
}

kite::ui::Button* HelloWorld::bindButton(
    kite::ui::Widget* root, const char* name, void (HelloWorld::*handler)(kite::Ref*, kite::ui::Widget::TouchEventType))
{
    // The cast gives null both when the name is missing and when the widget is not a Button;
    // either way no handler is set.
    auto* button = dynamic_cast<kite::ui::Button*>(ScreenLayout::find(root, name, content::mainMenuLayout.path));
    if (button)
        button->setTouchEventTarget(this, handler);
    return button;
}

bool HelloWorld::init()
{
    if (!kite::Layer::init())
        return false;
    kite::ui::Widget* root = ScreenLayout::load(content::mainMenuLayout.path);
    if (!root)
        return false;
    // Pins the layout at the layer's origin.
    root->setPosition(kite::Vec2(0, 0));
    addChild(root);

    bindButton(root, "start", &HelloWorld::onStart);
    bindButton(root, "challenge", &HelloWorld::onChallenge);
    const Global* global = Global::getInstance();
    musicButton = bindButton(root, "bgMusic", &HelloWorld::onMusicToggle);
    // At start only a switch that is off changes its button's image.
    if (!global->musicOn)
        showImage(musicButton, content::musicOffImage);
    soundButton = bindButton(root, "sound", &HelloWorld::onSoundToggle);
    if (!global->soundOn)
        showImage(soundButton, content::soundOffImage);

    // Music already playing (coming back from a screen that left it on) goes on undisturbed.
    if (global->musicOn && !GameAudio::isMusicPlaying())
        GameAudio::playMusic(content::menuMusic);

    showPromoPanel();
    showAdBanner();
    showAdInterstitial();

    // Failing to make the listener fails init after the layout and the music are already set up.
    kite::EventListenerKeyboard* keys = kite::EventListenerKeyboard::create();
    if (!keys)
        return false;
    // The lambda captures this and forwards each released key to the member handler.
    keys->onKeyReleased
        = [this](kite::EventKeyboard::KeyCode keyCode, kite::Event* event) { onKeyReleased(keyCode, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void HelloWorld::onStart(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    if (isTap(type))
        leaveFor(Screen::NormalPicker);
}

void HelloWorld::onChallenge(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    if (isTap(type))
        leaveFor(Screen::ChallengePicker);
}

void HelloWorld::onMusicToggle(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    if (!isTap(type))
        return;
    Global* global = Global::getInstance();
    // The flag flips first and the image is chosen from the new value, so the button shows the
    // state just set.
    global->musicOn = !global->musicOn;
    // Back on, the music goes on where it was held.
    if (global->musicOn)
        GameAudio::resumeMusic();
    else
        GameAudio::pauseMusic();
    showImage(musicButton, global->musicOn ? content::musicOnImage : content::musicOffImage);
}

void HelloWorld::onSoundToggle(kite::Ref*, kite::ui::Widget::TouchEventType type)
{
    if (!isTap(type))
        return;
    Global* global = Global::getInstance();
    // Only the flag changes here: effects read soundOn when they play, as Hero::playStateSound
    // does.
    global->soundOn = !global->soundOn;
    showImage(soundButton, global->soundOn ? content::soundOnImage : content::soundOffImage);
}

void HelloWorld::onKeyReleased(kite::EventKeyboard::KeyCode keyCode, kite::Event*)
{
    if (keyCode != kite::EventKeyboard::KeyCode::KEY_BACK)
        return;
    // The back key only shuts the audio down: the music stops, then GameAudio::end runs, and the
    // menu stays.
    GameAudio::stopMusic();
    GameAudio::end();
}
