// Every screen the game plugs in at launch is reached through its route.
#include "game/ChallengeSelectScene.h"
#include "game/GameScreens.h"
#include "game/FightScene.h"
#include "game/HelloWorld.h"
#include "game/ScreenRoutes.h"
#include "game/SelectScene.h"
#include "game/TrainingScene.h"
#include "game/Vs.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::test {
namespace {

class GameScreensTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        scene->retain();  // the routes replace it; the test still tears it down
    }
    void TearDown() override
    {
        GameSceneTest::TearDown();
        scene->release();
    }

    // True when the running scene holds a layer of the class.
    template <class Layer> bool runs() const
    {
        for (kite::Node* child : director->getRunningScene()->getChildren()) {
            if (dynamic_cast<Layer*>(child))
                return true;
        }
        return false;
    }
};

TEST_F(GameScreensTest, EachPluggedInScreenRunsItsLayer)
{
    installScreenRoutes();
    struct Case {
        Screen screen;
        const char* name;
        std::function<bool()> runsIt;
    };
    const Case cases[] = {
        { Screen::MainMenu, "main menu", [this] { return runs<HelloWorld>(); } },
        { Screen::Practice, "practice", [this] { return runs<TrainingScene>(); } },
        { Screen::Versus, "versus", [this] { return runs<Vs>(); } },
        { Screen::Fight, "fight", [this] { return runs<FightScene>(); } },
        // Last: the challenge team picker starts a challenge run with an empty team.
        { Screen::NormalPicker, "hero picker", [this] { return runs<SelectScene>(); } },
        { Screen::ChallengePicker, "challenge team picker", [this] { return runs<ChallengeSelectScene>(); } },
    };
    for (const Case& c : cases) {
        ScreenRoutes::goTo(c.screen);
        frame();
        EXPECT_TRUE(c.runsIt()) << c.name;
    }
}

}  // namespace
}  // namespace game::test
