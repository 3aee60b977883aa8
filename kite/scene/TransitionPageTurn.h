#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/scene/TransitionScene.h"

namespace kite {

class ActionInterval;
class NodeGrid;

// Turns the outgoing scene away like a page, uncovering the incoming one; backwards, the incoming
// scene is turned in over the outgoing one. Each scene is drawn through a node grid of its own.
class TransitionPageTurn : public TransitionScene {
public:
    // Null when the transition cannot be made.
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);

    ~TransitionPageTurn() override;

    using TransitionScene::initWithDuration;
    bool initWithDuration(float duration, Scene* scene, bool backwards);

    // The page turn of this transition's duration over a grid of that size, reversed when backwards.
    ActionInterval* actionWithSize(const Size& gridSize);

    void onEnter() override;
    void onExit() override;
    // As the transition draws the scenes, but through their node grids.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    NodeGrid* getInSceneProxy() const { return _inSceneProxy; }
    NodeGrid* getOutSceneProxy() const { return _outSceneProxy; }

protected:
    TransitionPageTurn();

    // The incoming scene is on top only when it turns in.
    void sceneOrder() override;

    NodeGrid* _inSceneProxy = nullptr;  // retained
    NodeGrid* _outSceneProxy = nullptr;  // retained
    bool _back = false;
};

}  // namespace kite
