/*
 * Keeps the challenge team in Global::team as three hero ids, with -1 marking an empty slot, and
 * mirrors each change on the matching slot item. The slot items' tags are kFirstSlotTag plus the
 * slot index, which is how a tap maps back to its team entry. Play copies the current level's
 * opponents into Global::opponents only once no -1 remains.
 */
#include "game/ChallengeSelectScene.h"

#include <algorithm>
#include <iterator>

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/ParsingMap.h"
#include "game/ScreenRoutes.h"
#include "game/ScreenScene.h"
#include "kite/core/Log.h"
#include "kite/scene/MenuItemImage.h"
#include "kite/scene/Sprite.h"

kite::Scene* ChallengeSelectScene::createScene()
{
    return createScreenScene<ChallengeSelectScene>();
}

ChallengeSelectScene* ChallengeSelectScene::create()
{
    return createScreenLayer<ChallengeSelectScene>();
}

bool ChallengeSelectScene::init()
{
    if (!initLayoutAndPortraits())
        return false;
    Global* global = Global::getInstance();
    global->isChallengeMode = true;

    const std::vector<ParsingMap::Spot>& spots = layoutMap->teamSpots;
    // When the layout has fewer team spots than slots, the rest of the slot items sit at the
    // origin and setup still succeeds.
    for (int slot = 0; slot < ParsingMap::kTeamSpots; ++slot) {
        const kite::Vec2 at
            = slot < static_cast<int>(spots.size()) ? ParsingMap::positionOf(spots[slot]) : kite::Vec2::ZERO;
        teamSlots[slot]
            = addItem(content::emptySlotImage, kFirstSlotTag + slot, kSlotScale, at, &ChallengeSelectScene::onTeamSlot);
    }
    addPlayAndBack();
    // Every entry starts at -1, matching the empty-slot images the items were just made with.
    std::fill(std::begin(global->team), std::end(global->team), -1);
    startShowing();
    return true;
}

void ChallengeSelectScene::onHeroSelected(kite::Ref* sender)
{
    const int heroId = static_cast<kite::Node*>(sender)->getTag();
    if (!pickHero(heroId))
        return;
    addToTeam(heroId);
    showPreview();
}

void ChallengeSelectScene::addToTeam(int heroId)
{
    int32_t* team = Global::getInstance()->team;
    // A hero already in the team is ignored, and so is any pick made while the team is full.
    // Example: with the team {4, -1, 7}, hero 2 goes into slot 1.
    if (std::find(team, team + 3, heroId) != team + 3)
        return;
    int32_t* empty = std::find(team, team + 3, -1);
    if (empty == team + 3)
        return;
    *empty = heroId;
    showInSlot(static_cast<int>(empty - team), content::portraitPath(heroId));
}

void ChallengeSelectScene::onTeamSlot(kite::Ref* sender)
{
    const int slot = static_cast<kite::Node*>(sender)->getTag() - kFirstSlotTag;
    // Tags outside 12 to 14 are ignored, which keeps the index inside the three-entry team.
    if (slot < 0 || slot >= 3)
        return;
    Global::getInstance()->team[slot] = -1;
    showInSlot(slot, content::emptySlotImage);
}

void ChallengeSelectScene::onPlay(kite::Ref*)
{
    Global* global = Global::getInstance();
    if (std::count(std::begin(global->team), std::end(global->team), -1) > 0)
        return;
    const int level = global->challengeLevel;
    const int count = Global::opponentCount(level);
    // A count of 0 means no such level, so the team stays and nothing is copied.
    if (count == 0) {
        kite::log("ChallengeSelectScene: there is no challenge level %d (1 to %d); the team stays in the picker", level,
            Global::kLevels);
        return;
    }
    // Levels count from 1, so level 1 reads row 0.
    const int32_t* opponents = global->levelOpponents[level - 1];
    std::copy(opponents, opponents + count, global->opponents);
    GameAudio::stopMusic();
    ScreenRoutes::goTo(Screen::Versus);
}

void ChallengeSelectScene::onBack(kite::Ref*)
{
    Global::getInstance()->leaveChallengeRun();
    GameAudio::stopMusic();
    ScreenRoutes::goTo(Screen::MainMenu);
}

void ChallengeSelectScene::showInSlot(int slot, const std::string& image)
{
    // A slot item that could not be made stays null and is not updated, but its team entry still
    // changes.
    if (teamSlots[slot])
        teamSlots[slot]->setNormalImage(kite::Sprite::create(image));
}
