#pragma once

#include "kite/scene/Node.h"

#include <string>
#include <vector>

namespace kite {

class Camera;
class EventListenerCustom;
class Renderer;

// The root node of what the director shows. It is born with a default camera (a child) whose
// projection follows the director's, and renders itself once per camera that has entered it.
class Scene : public Node {
public:
    // An initialised scene of the window's size, autoreleased; null on failure.
    static Scene* create();

    Scene();
    ~Scene() override;

    bool init() override;
    std::string getDescription() const override;

    // Visits the scene once per camera in camera-list order, the DEFAULT-flag camera last, each under
    // its view-projection matrix, and lets the renderer draw after each visit.
    void render(Renderer* renderer);

    Camera* getDefaultCamera() const { return _defaultCamera; }
    // The cameras that have entered this scene, in the order they entered; not retained (they are
    // children).
    const std::vector<Camera*>& getCameras() const { return _cameras; }

protected:
    friend class Camera;

    // The director's projection changed: the default camera follows it.
    void onProjectionChanged();

    std::vector<Camera*> _cameras;
    Camera* _defaultCamera = nullptr;
    EventListenerCustom* _projectionListener = nullptr;
};

} // namespace kite
