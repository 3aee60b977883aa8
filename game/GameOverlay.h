#pragma once

#include "kite/scene/Layer.h"
#include "kite/ui/Widget.h"

// What the fight's two overlays, the pause menu and the result, have in common: a layer on top of the
// fight holding the widget tree of its layout file, buttons that act once, and the rule that the fight
// never carries two overlays at a time.
class GameOverlay : public kite::Layer {
public:
    // True while an overlay lies on the fight layer.
    static bool isShownOn(const kite::Node* fight);

    // The loaded layout, a child of the overlay.
    kite::ui::Widget* rootWidget = nullptr;

protected:
    // Loads the layout into rootWidget and adds it; false (logged) when the file cannot be read.
    bool loadLayout(const char* layoutPath);
    // The layout's widget of that name; null (logged) when the layout has none.
    kite::ui::Widget* findWidget(const char* name) const;

    // The layout's button of that name, its touches going to handler on this overlay; null (logged)
    // when the layout has none.
    template <class T>
    kite::ui::Widget* bindButton(const char* name, void (T::*handler)(kite::Ref*, kite::ui::Widget::TouchEventType))
    {
        kite::ui::Widget* button = findWidget(name);
        if (button)
            button->setTouchEventTarget(static_cast<T*>(this), handler);
        return button;
    }

    // True for the first press of any of the overlay's buttons that ends on it. A press that ends
    // elsewhere does nothing, and so does every tap after the one that acted: a second tap can arrive
    // behind a slow frame, before the scene the first one chose has replaced the fight.
    bool acceptsTap(kite::ui::Widget::TouchEventType type);

private:
    const char* _layoutPath = "";
    bool _acted = false;
};
