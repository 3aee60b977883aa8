#include <gtest/gtest.h>

#include "game/ScreenRoutes.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "kite/scene/TransitionFade.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {
namespace {

using ScreenRoutesTest = GameSceneTest;

TEST_F(ScreenRoutesTest, LeadsToTheScreenAtOnceOrThroughItsTransition)
{
    kite::Scene* practice = nullptr;
    ScreenRoutes::setSceneMaker(Screen::Practice, [&practice] { return practice = kite::Scene::create(); });
    scene->retain();

    kite::Scene* wrapped = nullptr;
    ScreenRoutes::goTo(Screen::Practice, [&wrapped](kite::Scene* next) {
        return wrapped = kite::TransitionFade::create(1.0f, next);
    });
    frame();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), wrapped);

    frames(90);  // past the fade, which hands over to the new scene when it ends
    EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), practice);

    // A screen nobody plugged in leaves the running scene alone.
    ScreenRoutes::goTo(Screen::Fight);
    frame();
    EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), practice);

    ScreenRoutes::setSceneMaker(Screen::Practice, nullptr);
    kite::Director::getInstance()->replaceScene(scene);
    frame();
    scene->release();
}

}  // namespace
}  // namespace game::test
