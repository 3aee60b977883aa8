#pragma once

#include "game/GameOverlay.h"
#include "game/Global.h"
#include "game/ScreenRoutes.h"
#include "kite/scene/Layer.h"
#include "kite/scene/Scene.h"
#include "kite/ui/Helper.h"
#include "tests/game/GameTestSupport.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace game::test {

// A stand-in fight layer on a running scene for the overlays to lie on, with the shell's requests and
// the screens the game leads to written down, and the game's state back at a first start's.
class OverlayTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // A button's scene switch would release the running scene; the test still tears it down.
        scene->retain();
        newFight();
        const std::pair<Screen, const char*> screens[] = {
            { Screen::MainMenu, "menu" },
            { Screen::Versus, "versus" },
            { Screen::ChallengePicker, "picker" },
        };
        for (const auto& [screen, name] : screens) {
            ScreenRoutes::setSceneMaker(screen, [this, name = std::string(name)] {
                routes.push_back(name);
                return kite::Scene::create();
            });
        }
        resetGlobal();
    }
    void TearDown() override
    {
        for (Screen screen : { Screen::MainMenu, Screen::Versus, Screen::ChallengePicker })
            ScreenRoutes::setSceneMaker(screen, nullptr);
        GameSceneTest::TearDown();
        scene->release();
    }

    // A fresh stand-in for the fight layer on the running scene, which is the scene a button of the
    // last overlay led to, if any.
    void newFight()
    {
        frame();
        fight = kite::Layer::create();
        director->getRunningScene()->addChild(fight);
    }

    static void resetGlobal()
    {
        Global* global = Global::getInstance();
        global->leaveChallengeRun();
        global->challengeLevel = 1;
        std::fill(std::begin(global->heroLocks), std::end(global->heroLocks), true);
        global->musicOn = global->soundOn = true;
    }

    // A challenge run at the level, with the team and the level's opponents as given.
    static void setChallenge(int level, std::array<int, 3> team, std::array<int, 5> opponents)
    {
        Global* global = Global::getInstance();
        global->isChallengeMode = true;
        global->challengeLevel = level;
        std::copy(team.begin(), team.end(), global->team);
        std::copy(opponents.begin(), opponents.end(), global->opponents);
    }

    // The named widget of an overlay's layout.
    static kite::ui::Widget* widget(GameOverlay* overlay, const char* name)
    {
        return overlay->rootWidget ? kite::ui::Helper::seekWidgetByName(overlay->rootWidget, name) : nullptr;
    }

    kite::Node* fight = nullptr;
    ShellRecorder shell;
    std::vector<std::string> routes;
};

}  // namespace game::test
