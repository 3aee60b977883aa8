/*
 * Camera keeps a projection built once by initDefault and takes its view from its own world
 * transform. getViewMatrix keeps the last transform in _viewInv and its inverse in _view, and
 * marks the projection × view product stale whenever that transform changes.
 * getViewProjectionMatrix asks for the view first, then rebuilds the product only when it is
 * marked stale. setScene keeps the camera in a scene's _cameras list: onEnter joins it, and onExit
 * and the destructor leave it.
 */
#include "kite/scene/Camera.h"

#include "kite/core/math/Quaternion.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace kite {

Camera* Camera::visitingCamera = nullptr;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

} // namespace

Camera* Camera::create()
{
    Camera* camera = new (std::nothrow) Camera();
    if (!camera)
        return nullptr;
    camera->initDefault();
    camera->autorelease();
    return camera;
}

Camera::Camera() = default;

Camera::~Camera()
{
    // A camera dropped without leaving its scene must not stay in the scene's list.
    setScene(nullptr);
}

bool Camera::initDefault()
{
    Director* director = Director::getInstance();
    const Size size = director->getWinSize();

    switch (director->getProjection()) {
    case Director::Projection::_3D: {
        const float zeye = director->getZEye();
        _fieldOfView = 60.0f;
        // With a 960×640 window the aspect is 1.5, and the far plane lies half a window height
        // beyond the eye distance.
        _aspectRatio = size.width / size.height;
        _nearPlane = 10.0f;
        _farPlane = zeye + size.height / 2.0f;
        Mat4::createPerspective(_fieldOfView, _aspectRatio, _nearPlane, _farPlane, &_projection);
        _viewProjectionDirty = true;
        // The eye sits over the window centre at the director's eye distance and looks at that
        // centre on z = 0.
        setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zeye));
        lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
        break;
    }
    case Director::Projection::_2D:
        // The box spans the window in pixels, 0..width by 0..height, with depth -1024..1024.
        _zoom[0] = size.width;
        _zoom[1] = size.height;
        _nearPlane = -1024.0f;
        _farPlane = 1024.0f;
        Mat4::createOrthographicOffCenter(0.0f, _zoom[0], 0.0f, _zoom[1], _nearPlane, _farPlane, &_projection);
        _viewProjectionDirty = true;
        setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
        setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
        break;
    case Director::Projection::CUSTOM:
        break;
    }
    return true;
}

const Mat4& Camera::getViewMatrix() const
{
    const Mat4 world = getNodeToWorldTransform();
    // A byte difference from the transform last inverted means the camera moved, so the view is
    // inverted again and the product marked stale.
    if (std::memcmp(world.m, _viewInv.m, sizeof(world.m)) != 0) {
        _viewProjectionDirty = true;
        _viewInv = world;
        _view = world.getInversed();
    }
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const
{
    // Called for its side effect: it sets the stale mark when the transform changed, without which
    // a moved camera would keep an old product.
    getViewMatrix();
    if (_viewProjectionDirty) {
        _viewProjection = _projection * _view;
        _viewProjectionDirty = false;
    }
    return _viewProjection;
}

void Camera::lookAt(const Vec3& target, const Vec3& up)
{
    // z points from target back to the camera, x is up × z, and y is recomputed as z × x so it is
    // perpendicular even when up is not.
    const Vec3 upDirection = up.getNormalized();
    const Vec3 zAxis = (getPosition3D() - target).getNormalized();
    Vec3 xAxis;
    Vec3::cross(upDirection, zAxis, &xAxis);
    xAxis.normalize();
    Vec3 yAxis;
    Vec3::cross(zAxis, xAxis, &yAxis);
    yAxis.normalize();

    Mat4 rotation;
    rotation.m[0] = xAxis.x;
    rotation.m[1] = xAxis.y;
    rotation.m[2] = xAxis.z;
    rotation.m[4] = yAxis.x;
    rotation.m[5] = yAxis.y;
    rotation.m[6] = yAxis.z;
    rotation.m[8] = zAxis.x;
    rotation.m[9] = zAxis.y;
    rotation.m[10] = zAxis.z;

    Quaternion q;
    rotation.getRotation(&q);

    const float rotationX = std::atan2(2.0f * (q.w * q.x + q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    // The clamp stops rounding just past ±1 from turning asin into NaN when looking nearly
    // straight up or down.
    const float rotationY = std::asin(std::clamp(2.0f * (q.w * q.y - q.z * q.x), -1.0f, 1.0f));
    const float rotationZ = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));

    setRotation3D(Vec3(rotationX * kRadiansToDegrees, rotationY * kRadiansToDegrees, -rotationZ * kRadiansToDegrees));
}

void Camera::setPosition3D(const Vec3& position)
{
    Node::setPosition3D(position);
    // Node setters skip unchanged values; the view must still be re-derived from the transform.
    _transformUpdated = _transformDirty = _inverseDirty = true;
}

void Camera::onEnter()
{
    // Takes the scene it entered only when not already attached to one.
    if (!_scene) {
        if (Scene* scene = Node::getScene())
            setScene(scene);
    }
    Node::onEnter();
}

void Camera::onExit()
{
    setScene(nullptr);
    Node::onExit();
}

void Camera::setScene(Scene* scene)
{
    if (scene == _scene)
        return;

    if (_scene) {
        std::vector<Camera*>& cameras = _scene->_cameras;
        auto found = std::find(cameras.begin(), cameras.end(), this);
        if (found != cameras.end())
            cameras.erase(found);
        _scene = nullptr;
    }
    if (scene) {
        _scene = scene;
        std::vector<Camera*>& cameras = scene->_cameras;
        if (std::find(cameras.begin(), cameras.end(), this) == cameras.end())
            cameras.push_back(this);
    }
}

} // namespace kite
