/*
 * Loads an overlay layer from a layout file. The overlay is found on a fight node by its type and
 * accepts at most one finished tap.
 */
#include "game/GameOverlay.h"

#include "game/ScreenLayout.h"

bool GameOverlay::isShownOn(const kite::Node* fight)
{
    for (const kite::Node* child : fight->getChildren()) {
        // Only direct children are searched, and any subclass counts.
        if (dynamic_cast<const GameOverlay*>(child))
            return true;
    }
    return false;
}

bool GameOverlay::loadLayout(const char* layoutPath)
{
    _layoutPath = layoutPath;
    rootWidget = ScreenLayout::load(layoutPath);
    // On failure rootWidget stays null, but _layoutPath is already set.
    if (!rootWidget)
        return false;
    addChild(rootWidget);
    return true;
}

kite::ui::Widget* GameOverlay::findWidget(const char* name) const
{
    return ScreenLayout::find(rootWidget, name, _layoutPath);
}

bool GameOverlay::acceptsTap(kite::ui::Widget::TouchEventType type)
{
    // Once one ENDED tap has been accepted, _acted stays set and every later tap returns false.
    if (type != kite::ui::Widget::TouchEventType::ENDED || _acted)
        return false;
    _acted = true;
    return true;
}
