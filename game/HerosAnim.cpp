/*
 * Makes a roster hero's armature: create allocates without throwing and runs init, which checks
 * the id, registers the hero's export file and builds the armature by the hero's name; a failed
 * init deletes the object.
 */
#include "game/HerosAnim.h"

#include <new>
#include <string>

#include "game/ContentNames.h"
#include "kite/core/Log.h"
#include "kite/editor/ArmatureDataManager.h"

HerosAnim* HerosAnim::create(int heroId)
{
    auto* anim = new (std::nothrow) HerosAnim();
    if (anim && anim->init(heroId)) {
        anim->autorelease();
        return anim;
    }
    // Deleting null is a no-op when the allocation failed.
    delete anim;
    return nullptr;
}

HerosAnim::~HerosAnim() = default;

bool HerosAnim::init(int heroId)
{
    this->heroId = heroId;
    if (!isOnRoster(heroId)) {
        kite::log("HerosAnim: no hero %d in the roster (0 to %d)", heroId, kRosterSize - 1);
        return false;
    }
    const std::string name = content::fighterNames[heroId];
    if (auto* registry = kite::editor::ArmatureDataManager::getInstance())
        registry->addArmatureFileInfo("Heros/" + name + "/" + name + ".ExportJson");
    Armature::init(name);
    return true;
}

void HerosAnim::setOffsetPosition(const kite::Vec2& p)
{
    setPosition(kite::Vec2(p.x, p.y + 20.0f));
}
