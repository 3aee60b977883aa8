// The engine's demo, standing in for the game's application delegate until the game exists: two
// scenes (a colour layer with spinning, drifting sprites, and shapes of a draw node, each under a line
// of system-font text) that take turns every few seconds, coming in alternately by a page turn and a
// fade through black, over looping music. Like the game's delegate it is one global object, made the
// shared application before main runs.
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/platform/ios/Application.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Director.h"
#include "kite/scene/DrawNode.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Label.h"
#include "kite/scene/LayerColor.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TransitionFade.h"
#include "kite/scene/TransitionPageTurn.h"

#include <cmath>

namespace {

constexpr float kSecondsPerScene = 3.0f;
constexpr float kTransitionSeconds = 1.0f;

// A ring of kites that turn and bob, over parent.
void addKites(kite::Node* parent, int count, float y)
{
    for (int i = 0; i < count; ++i) {
        kite::Sprite* sprite = kite::Sprite::create("demo/kite.png");
        if (!sprite)
            break;
        sprite->setPosition(kite::Vec2(70.0f + i * (660.0f / count), y));
        kite::MoveBy* rise = kite::MoveBy::create(1.0f + 0.1f * i, kite::Vec2(0, 120));
        kite::ActionInterval* bob = kite::Sequence::create(
            kite::EaseSineInOut::create(rise), kite::EaseSineInOut::create(rise->reverse()), nullptr);
        sprite->runAction(kite::RepeatForever::create(bob));
        sprite->runAction(kite::RepeatForever::create(kite::RotateBy::create(2.0f + 0.2f * i, 360)));
        parent->addChild(sprite);
    }
}

// Dusk over hills, drawn as polygons of a draw node, with a sun that slowly sinks.
kite::Node* createDuskShapes()
{
    kite::DrawNode* shapes = kite::DrawNode::create();
    if (!shapes)
        return nullptr;
    const kite::Vec2 farHills[] = { { 0, 0 }, { 800, 0 }, { 800, 170 }, { 560, 230 }, { 300, 200 }, { 0, 250 } };
    shapes->drawPolygon(farHills, 6, kite::Color4F(0.35f, 0.25f, 0.45f, 1.0f), 0.0f, kite::Color4F());
    const kite::Vec2 nearHill[] = { { 0, 0 }, { 800, 0 }, { 800, 90 }, { 420, 140 }, { 0, 110 } };
    shapes->drawPolygon(
        nearHill, 5, kite::Color4F(0.2f, 0.15f, 0.3f, 1.0f), 3.0f, kite::Color4F(0.9f, 0.6f, 0.4f, 1.0f));

    kite::DrawNode* sun = kite::DrawNode::create();
    if (sun) {
        kite::Vec2 disc[32];
        for (int i = 0; i < 32; ++i)
            disc[i] = kite::Vec2(std::cos(i * 0.19635f) * 60.0f, std::sin(i * 0.19635f) * 60.0f);
        sun->drawPolygon(disc, 32, kite::Color4F(1.0f, 0.8f, 0.3f, 1.0f), 6.0f, kite::Color4F(1.0f, 0.5f, 0.2f, 0.6f));
        sun->setPosition(kite::Vec2(600.0f, 380.0f));
        sun->runAction(kite::MoveBy::create(kSecondsPerScene + kTransitionSeconds, kite::Vec2(0, -160)));
        shapes->addChild(sun, -1);
    }
    return shapes;
}

kite::Scene* createDemoScene(int index);

// After a while, the next demo scene comes in: by a page turn after even scenes, by a fade after odd.
void showNextSceneLater(kite::Scene* scene, int index)
{
    auto showNext = [index]() {
        kite::Scene* next = createDemoScene(index + 1);
        if (!next)
            return;
        kite::Scene* transition = index % 2 == 0
            ? static_cast<kite::Scene*>(kite::TransitionPageTurn::create(kTransitionSeconds, next, false))
            : kite::TransitionFade::create(kTransitionSeconds, next);
        kite::Director::getInstance()->replaceScene(transition ? transition : next);
    };
    scene->runAction(
        kite::Sequence::create(kite::DelayTime::create(kSecondsPerScene), kite::CallFunc::create(showNext), nullptr));
}

// The engine's own demo until the game runs: the sky with its kites, or dusk over the hills.
kite::Scene* createDemoScene(int index)
{
    kite::Scene* scene = kite::Scene::create();
    const bool sky = index % 2 == 0;
    kite::LayerColor* background = sky ? kite::LayerColor::create(kite::Color4B(40, 90, 160, 255), 800, 480)
                                       : kite::LayerColor::create(kite::Color4B(200, 110, 90, 255), 800, 480);
    if (!scene || !background)
        return nullptr;
    scene->addChild(background);
    if (sky) {
        addKites(background, 12, 240.0f);
    } else if (kite::Node* shapes = createDuskShapes()) {
        background->addChild(shapes);
        addKites(background, 5, 300.0f);
    }
    if (kite::Label* title = kite::Label::create()) {
        title->setSystemFontSize(32);
        title->setString("kite engine demo");
        title->setPosition(kite::Vec2(400, 440));
        background->addChild(title);
    }
    showNextSceneLater(scene, index);
    return scene;
}

// Stands in for the game's application delegate.
class DemoApplication : public kite::Application {
public:
    void initGLContextAttrs() override { kite::GLView::setGLContextAttrs({ 8, 8, 8, 8, 24, 8 }); }

    bool applicationDidFinishLaunching() override
    {
        kite::Director* director = kite::Director::getInstance();
        kite::Scene* scene = createDemoScene(0);
        if (!director || !director->getOpenGLView() || !scene)
            return false;
        director->getOpenGLView()->setDesignResolutionSize(800, 480, kite::ResolutionPolicy::EXACT_FIT);
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(scene);
        // Heard where a sound device exists; without one the audio stays silent and the demo runs on.
        kite::audio::SimpleAudioEngine::getInstance()->playBackgroundMusic("demo/music.mp3", true);
        return true;
    }

    void applicationDidEnterBackground() override
    {
        kite::Director::getInstance()->stopAnimation();
        kite::audio::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override
    {
        kite::Director::getInstance()->startAnimation();
        kite::audio::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    }
};

DemoApplication s_application;

}  // namespace
