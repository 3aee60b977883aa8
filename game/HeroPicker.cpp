/*
 * Shared setup and picking for the hero pickers. A picker's init calls initLayoutAndPortraits,
 * then addPlayAndBack, then startShowing; addPlayAndBack reads layoutMap and addMenuItem adds to
 * menu, so both need the first call to have succeeded. Each portrait carries its hero id as its
 * tag for the subclass's pick handler. A pick goes through pickHero, which always drops the old
 * preview and, for an unlocked hero, makes a new one that showPreview then adds, so at most one
 * preview lives at a time.
 */
#include "game/HeroPicker.h"

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/HerosAnim.h"
#include "game/ParsingMap.h"
#include "game/ShellServices.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/scene/Menu.h"
#include "kite/scene/MenuItemImage.h"

namespace {

// How far each hero's preview is lifted from the spot; the others stand on it.
float previewLift(int heroId)
{
    switch (heroId) {
    case 2:
        return -15.0f;
    case 3:
    case 5:
        return 15.0f;
    case 7:
        return -20.0f;
    case 9:
        return 10.0f;
    default:
        return 0.0f;
    }
}

}  // namespace

kite::Vec2 HeroPicker::heroPreviewPosition(const kite::Vec2& previewSpot, int heroId)
{
    // Example: hero 3 at a spot of (500, 120) previews at (500, 135); hero 0 stays at (500, 120).
    return kite::Vec2(previewSpot.x, previewSpot.y + previewLift(heroId));
}

bool HeroPicker::initLayoutAndPortraits()
{
    if (!kite::Layer::init())
        return false;
    preview = nullptr;
    layoutMap = ParsingMap::create();
    addChild(layoutMap);
    menu = kite::Menu::create();
    if (!menu)
        return false;
    addChild(menu);
    menu->setPosition(kite::Vec2::ZERO);

    const Global* global = Global::getInstance();
    // The last hero spot is the preview's.
    const int portraits = static_cast<int>(layoutMap->heroSpots.size()) - 1;
    // With no hero spots, portraits is -1 and no portrait is added; with 13 spots, heroes 0 to 11
    // get one.
    for (int heroId = 0; heroId < portraits; ++heroId) {
        // A locked hero shows the locked portrait but still carries its own id as tag, so the
        // handler gets the real id and pickHero turns it down.
        const int shown = global->isHeroLocked(heroId) ? content::lockedPortraitHero : heroId;
        addItem(content::portraitPath(shown), heroId, kPortraitScale,
            ParsingMap::positionOf(layoutMap->heroSpots[heroId]), &HeroPicker::onHeroSelected);
    }
    return true;
}

void HeroPicker::addPlayAndBack()
{
    // Tag -1 leaves these items untagged, since addMenuItem sets a tag only when it is 0 or more.
    addItem(content::playImage, -1, kPlayBackScale, ParsingMap::positionOf(layoutMap->playSpot), &HeroPicker::onPlay);
    addItem(content::backImage, -1, kPlayBackScale, ParsingMap::positionOf(layoutMap->backSpot), &HeroPicker::onBack);
}

void HeroPicker::startShowing()
{
    if (Global::getInstance()->musicOn)
        GameAudio::playMusic(content::pickerMusic);
    hideAdBanner();
}

kite::MenuItemImage* HeroPicker::addMenuItem(const std::string& image, int tag, float scale, const kite::Vec2& at,
    const std::function<void(kite::Ref*)>& callback)
{
    // The same image is used for the normal and the selected look.
    auto* item = kite::MenuItemImage::create(image, image, "", callback);
    if (!item)
        return nullptr;
    if (tag >= 0)
        item->setTag(tag);
    menu->addChild(item);
    item->setScale(scale);
    item->setPosition(at);
    return item;
}

bool HeroPicker::pickHero(int heroId)
{
    Global* global = Global::getInstance();
    if (global->soundOn)
        GameAudio::playEffect(content::pressSound);
    // The old preview goes before the lock check, so a locked pick also clears it.
    removePreview();
    if (global->isHeroLocked(heroId))
        return false;
    // Null for an id outside the roster; the player's hero then stays as it was.
    preview = HerosAnim::create(heroId);
    if (!preview)
        return false;
    // Set only once the preview exists, so a failed pick never changes the player's hero.
    global->playerHero = heroId;
    return true;
}

void HeroPicker::showPreview()
{
    const std::vector<ParsingMap::Spot>& spots = layoutMap->heroSpots;
    // Needs the preview a successful pickHero just made; with no spots it stands at the origin.
    const kite::Vec2 spot = spots.empty() ? kite::Vec2::ZERO : ParsingMap::positionOf(spots.back());
    addChild(preview);
    preview->setOffsetPosition(heroPreviewPosition(spot, preview->heroId));
    preview->getAnimation()->play(content::movements[0].name, -1, -1);
}

void HeroPicker::removePreview()
{
    if (!preview)
        return;
    // Cleanup stops the armature's actions; the pointer is reset so a second call does nothing.
    removeChild(preview, true);
    preview = nullptr;
}
