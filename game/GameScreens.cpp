/*
 * Registers a scene maker for each of the six screens (main menu, both hero pickers, practice,
 * versus and fight) with ScreenRoutes, so that a route to any of them builds its scene through the
 * function given here.
 */
#include "game/GameScreens.h"

#include "game/ChallengeSelectScene.h"
#include "game/FightScene.h"
#include "game/HelloWorld.h"
#include "game/ScreenRoutes.h"
#include "game/SelectScene.h"
#include "game/TrainingScene.h"
#include "game/Vs.h"

void installScreenRoutes()
{
    ScreenRoutes::setSceneMaker(Screen::MainMenu, &HelloWorld::createScene);
    ScreenRoutes::setSceneMaker(Screen::NormalPicker, &SelectScene::createScene);
    ScreenRoutes::setSceneMaker(Screen::ChallengePicker, &ChallengeSelectScene::createScene);
    ScreenRoutes::setSceneMaker(Screen::Practice, &TrainingScene::createScene);
    ScreenRoutes::setSceneMaker(Screen::Versus, &Vs::createScene);
    ScreenRoutes::setSceneMaker(Screen::Fight, [] { return FightScene::createScene(); });
}
