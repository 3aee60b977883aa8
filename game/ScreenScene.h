#pragma once

#include <new>

#include "kite/scene/Scene.h"

// How the game makes a screen's layer: constructed, initialised and handed out autoreleased; null
// (the object deleted) when init fails.
template <class Layer> Layer* createScreenLayer()
{
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// A new scene holding a new layer of the screen; null when the layer cannot be made.
template <class Layer> kite::Scene* createScreenScene()
{
    Layer* layer = Layer::create();
    if (!layer)
        return nullptr;
    kite::Scene* scene = kite::Scene::create();
    scene->addChild(layer);
    return scene;
}
