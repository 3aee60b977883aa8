#pragma once

#include <functional>
#include <string>

#include "kite/core/math/Vec2.h"
#include "kite/scene/Layer.h"

class HerosAnim;
class ParsingMap;

namespace kite {
class Menu;
class MenuItemImage;
class Scene;
}  // namespace kite

// What the two hero pickers share: the layout map as background, one menu holding a portrait for each
// pickable hero (the locked portrait for a hero not yet unlocked) and the play and back items, the
// pickers' tune, and the live preview of the hero last picked playing its ready stance. A pick of an
// unlocked hero makes it the player's hero; a locked one only takes the preview away.
class HeroPicker : public kite::Layer {
public:
    static constexpr float kPortraitScale = 0.9f;
    static constexpr float kPlayBackScale = 0.8f;

    // The preview spot raised or lowered so that the hero's figure stands on the spot's floor.
    static kite::Vec2 heroPreviewPosition(const kite::Vec2& previewSpot, int heroId);

    virtual void onHeroSelected(kite::Ref* sender) = 0;
    virtual void onPlay(kite::Ref* sender) = 0;
    virtual void onBack(kite::Ref* sender) = 0;

    // The loaded picker layout, a child of the layer.
    ParsingMap* layoutMap = nullptr;
    // The preview, a child of the layer, or null.
    HerosAnim* preview = nullptr;
    // The menu at (0, 0) holding every item of the picker.
    kite::Menu* menu = nullptr;

protected:
    // The layer, the layout map, the menu and the portraits at the hero spots but the last.
    bool initLayoutAndPortraits();
    // The play and back items at their spots.
    void addPlayAndBack();
    // The pickers' tune when music is on; the banner goes away while a picker shows.
    void startShowing();

    // An item of the menu showing image (normal and selected), at the scale and the point, calling
    // this picker's handler with itself; null (and nothing added) when it cannot be made.
    template <class Picker>
    kite::MenuItemImage* addItem(
        const std::string& image, int tag, float scale, const kite::Vec2& at, void (Picker::*handler)(kite::Ref*))
    {
        // The items live in this layer's menu, so the layer outlives every call they make.
        auto* picker = static_cast<Picker*>(this);
        return addMenuItem(image, tag, scale, at, [picker, handler](kite::Ref* sender) { (picker->*handler)(sender); });
    }

    // The press sound and the end of the current preview; for an unlocked hero, a new preview (not yet
    // shown) and the hero becomes the player's. False for a locked hero or an id outside the roster.
    bool pickHero(int heroId);
    // Shows the new preview at the preview spot, playing its ready stance.
    void showPreview();

private:
    kite::MenuItemImage* addMenuItem(const std::string& image, int tag, float scale, const kite::Vec2& at,
        const std::function<void(kite::Ref*)>& callback);
    void removePreview();
};
