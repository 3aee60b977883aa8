#pragma once

#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec3.h"
#include "kite/scene/Node.h"

#include <cstdint>

namespace kite {

class Scene;

// Which cameras see a node: a node is visited by a camera when its camera mask shares a bit with the
// camera's flag. Every scene's own camera has DEFAULT.
enum class CameraFlag : uint16_t {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A node that holds a projection and takes its view from its own world transform. A scene renders
// itself once per camera it holds.
class Camera : public Node {
public:
    // The camera being rendered by Scene::render; null at all other times.
    static Camera* visitingCamera;

    // A camera set up as a scene's default one (initDefault), autoreleased; null when allocation fails.
    static Camera* create();

    Camera();
    ~Camera() override;

    // Follows the director's projection: the perspective or orthographic box of the window, looking at
    // its centre. Under a CUSTOM projection nothing changes. True.
    bool initDefault();

    // The inverse of the world transform, recomputed only when that transform changed.
    const Mat4& getViewMatrix() const;
    // projection × view, recomputed only after the view or the projection changed.
    const Mat4& getViewProjectionMatrix() const;
    const Mat4& getProjectionMatrix() const { return _projection; }

    // Turns the camera (rotation about x, y and z) so that it faces target with the given up direction.
    virtual void lookAt(const Vec3& target, const Vec3& up);

    void setPosition3D(const Vec3& position) override;
    void onEnter() override;
    void onExit() override;

    // Leaves the old scene's camera list and joins the new one's (null: joins none).
    void setScene(Scene* scene);

    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }

    float getFieldOfView() const { return _fieldOfView; }
    float getAspectRatio() const { return _aspectRatio; }
    float getNearPlane() const { return _nearPlane; }
    float getFarPlane() const { return _farPlane; }
    float getZoomX() const { return _zoom[0]; }
    float getZoomY() const { return _zoom[1]; }

protected:
    friend class Scene;

    Scene* _scene = nullptr;
    Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewInv;
    mutable Mat4 _viewProjection;
    Vec3 _up;
    float _fieldOfView = 0.0f;
    float _zoom[2] = { 0.0f, 0.0f };
    float _aspectRatio = 0.0f;
    float _nearPlane = 0.0f;
    float _farPlane = 0.0f;
    mutable bool _viewProjectionDirty = true;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
};

} // namespace kite
