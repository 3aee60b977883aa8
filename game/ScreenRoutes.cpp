/*
 * Keeps one scene maker per Screen in a table indexed by the enum's value. setSceneMaker fills a
 * slot; goTo builds the scene, wraps it in the optional transition and hands it to the director.
 */
#include "game/ScreenRoutes.h"

#include <utility>

#include "kite/core/Log.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"

namespace {

// One slot per enumerator, as long as Fight stays the last.
constexpr int kScreens = static_cast<int>(Screen::Fight) + 1;

ScreenRoutes::SceneMaker s_makers[kScreens];

const char* screenName(Screen screen)
{
    switch (screen) {
    case Screen::MainMenu:
        return "main menu";
    case Screen::NormalPicker:
        return "hero picker";
    case Screen::ChallengePicker:
        return "challenge team picker";
    case Screen::Practice:
        return "practice stage";
    case Screen::Versus:
        return "versus splash";
    case Screen::Fight:
        return "fight";
    }
    // Reached only for a value outside the enum.
    return "?";
}

}  // namespace

void ScreenRoutes::setSceneMaker(Screen screen, SceneMaker maker)
{
    s_makers[static_cast<int>(screen)] = std::move(maker);
}

void ScreenRoutes::goTo(Screen screen, const TransitionMaker& transition)
{
    const SceneMaker& maker = s_makers[static_cast<int>(screen)];
    // An empty maker and a maker returning null are both logged the same way.
    kite::Scene* scene = maker ? maker() : nullptr;
    if (!scene) {
        kite::log("ScreenRoutes: no scene for the %s; the running scene stays", screenName(screen));
        return;
    }
    // The transition receives the new scene and its result is what replaces the running one.
    kite::Director::getInstance()->replaceScene(transition ? transition(scene) : scene);
}
