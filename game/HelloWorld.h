#pragma once

#include "kite/core/EventKeyboard.h"
#include "kite/scene/Layer.h"
#include "kite/ui/Widget.h"

namespace kite {
class Scene;
namespace ui {
class Button;
}
}  // namespace kite

// The main menu: the first screen and the one every "menu" or "back" leads to. "start" and
// "challenge" turn the page to the hero picker of each mode; "bgMusic" and "sound" switch the music
// and the sound effects, their images showing the switch. It plays the menu music when music is on
// and nothing plays yet, asks the shell for the promotion panel, the banner and an interstitial, and
// ends the audio on the back key.
class HelloWorld : public kite::Layer {
public:
    // A scene holding a new menu.
    static kite::Scene* createScene();
    static HelloWorld* create();

    bool init() override;

    // The buttons' callbacks: each acts when a touch ends on its button.
    void onStart(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    void onChallenge(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    void onMusicToggle(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    void onSoundToggle(kite::Ref* sender, kite::ui::Widget::TouchEventType type);

    void onKeyReleased(kite::EventKeyboard::KeyCode keyCode, kite::Event* event) override;

    // The switches, widgets of the menu's layout (null when the layout lacks them).
    kite::ui::Button* musicButton = nullptr;
    kite::ui::Button* soundButton = nullptr;

private:
    // The layout's button of that name with handler as its callback; null (logged) when missing.
    kite::ui::Button* bindButton(kite::ui::Widget* root, const char* name,
        void (HelloWorld::*handler)(kite::Ref*, kite::ui::Widget::TouchEventType));
};
