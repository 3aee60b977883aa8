/*
 * Runs a fade transition. A tagged colour layer is added above both scenes and fades in over the
 * outgoing scene. The scenes swap visibility at the midpoint, and the layer fades out over the
 * incoming scene before finish hands over to the director. The layer's actions call back into the
 * transition, so the destructor stops them.
 */
#include "kite/scene/TransitionFade.h"

#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/LayerColor.h"

#include <new>

namespace kite {

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new (std::nothrow) TransitionFade();
    if (transition && transition->initWithDuration(duration, scene, color)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

TransitionFade::~TransitionFade()
{
    // The action manager keeps the layer and its fade, whose calls come back to this transition.
    if (Node* fadeLayer = getChildByTag(fadeLayerTag))
        fadeLayer->stopAllActions();
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    // Transparent at first: the fade-in brings the colour up.
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();

    LayerColor* layer = LayerColor::createWithColor(_color);
    // Without a layer there is nothing to animate, so the switch to the incoming scene is
    // scheduled at once.
    if (!layer) {
        finish();
        return;
    }
    // Hidden until hideOutShowIn runs at the midpoint, so only the outgoing scene shows under the
    // layer while it fades in.
    _inScene->setVisible(false);
    addChild(layer, 2, fadeLayerTag);
    Node* fadeLayer = getChildByTag(fadeLayerTag);

    // For a 2-second transition: fade in for 1 s, swap at 1 s, fade out for 1 s, then finish.
    const float half = _duration / 2.0f;
    fadeLayer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this]() { hideOutShowIn(); }),
        FadeOut::create(half), CallFunc::create([this]() { finish(); }), nullptr));
}

void TransitionFade::onExit()
{
    TransitionScene::onExit();
    removeChildByTag(fadeLayerTag, false);
}

}  // namespace kite
