#pragma once

#include "kite/scene/Scene.h"

namespace kite {

// A scene the director runs for a while in place of the next one: it holds the outgoing scene (the
// one running when it was made) and the incoming one, draws both, animates the change, and at the
// end has the director replace it by the incoming scene. Touches reach neither scene meanwhile.
//
// The director leaves the two scenes' enter and exit calls to the transition: the outgoing scene
// gets exit-transition-started, exit and cleanup, the incoming one enter and
// enter-transition-finished, each once.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    // The outgoing scene is the running scene, or a new empty scene when none runs. False when scene
    // is null or is the running scene itself.
    virtual bool initWithDuration(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the lower scene, then the upper one; the transition's own children come after, above both.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Puts both scenes back to a plain state (the outgoing one hidden) and has the switch to the
    // incoming scene made at a later scheduler tick, outside the action that calls this.
    void finish();
    // The incoming scene visible, the outgoing one hidden.
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

protected:
    TransitionScene() = default;

    // Decides which scene is drawn on top; the incoming one here.
    virtual void sceneOrder();
    // The node's own draw, then in and out (the scenes, or what stands for them) in drawing order.
    void drawScenes(Node* in, Node* out, Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Runs once, from the scheduler: the director replaces this transition by the incoming scene.
    void setNewScene(float dt);

    Scene* _inScene = nullptr;  // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0.0f;
    bool _isInSceneOnTop = false;
    // Whether the director was to clean up the scene this transition replaced; copied when it ends.
    bool _isSendCleanupToScene = false;
    // Set once the director has been asked to run the incoming scene.
    bool _handedOver = false;
};

}  // namespace kite
