#include "game/GameScreens.h"

#include "game/FightScene.h"
#include "game/ScreenRoutes.h"

void installScreenRoutes()
{
    ScreenRoutes::setSceneMaker(Screen::Fight, [] { return FightScene::createScene(); });
}
