// Position, anchor, size, scale, rotation and skew. Each setter compares before it stores, so an
// unchanged value marks nothing dirty.

#include "kite/scene/Node.h"

namespace kite {

// Every geometry setter ends here, so the transform and its inverse are recomputed before they are
// next used.
void Node::setDirtyFlags()
{
    _transformUpdated = _transformDirty = _inverseDirty = true;
}

void Node::setPosition(const Vec2& position)
{
    setPosition(position.x, position.y);
}

void Node::setPosition(float x, float y)
{
    // The comparison is exact float equality, so any change at all, however small, marks the node
    // dirty.
    if (_position.x == x && _position.y == y)
        return;
    _position.set(x, y);
    setDirtyFlags();
    // An explicit position takes over from a normalized position.
    _usingNormalizedPosition = false;
}

void Node::getPosition(float* x, float* y) const
{
    *x = _position.x;
    *y = _position.y;
}

void Node::setPositionX(float x)
{
    setPosition(x, _position.y);
}

void Node::setPositionY(float y)
{
    setPosition(_position.x, y);
}

void Node::setPositionZ(float z)
{
    if (_positionZ == z)
        return;
    setDirtyFlags();
    _positionZ = z;
    // The Z position also becomes the global Z order, so depth also decides drawing order.
    setGlobalZOrder(z);
}

void Node::setPosition3D(const Vec3& position)
{
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

Vec3 Node::getPosition3D() const
{
    return Vec3(_position.x, _position.y, _positionZ);
}

void Node::setNormalizedPosition(const Vec2& position)
{
    // With no seldom-used storage the stored value counts as zero, so setting zero returns early
    // and never calls seldomUsed().
    if (position.equals(_seldomUsed ? _seldomUsed->normalizedPosition : Vec2::ZERO))
        return;
    seldomUsed().normalizedPosition = position;
    _usingNormalizedPosition = true;
    // The flag records that the normalized position still has to be turned into a position.
    _normalizedPositionDirty = true;
    setDirtyFlags();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor.equals(_anchorPoint))
        return;
    _anchorPoint = anchor;
    // The anchor is kept in points as well. For example, a size of 100x50 with an anchor of (0.5,
    // 0.5) gives (50, 25).
    _anchorPointInPoints.set(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    setDirtyFlags();
}

void Node::setContentSize(const Size& size)
{
    if (size.equals(_contentSize))
        return;
    _contentSize = size;
    // Recomputing from the new size keeps the anchor in points in step; a size of 200x50 at the
    // same anchor gives (100, 25).
    _anchorPointInPoints.set(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    _contentSizeDirty = true;
    setDirtyFlags();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == _ignoreAnchorPointForPosition)
        return;
    _ignoreAnchorPointForPosition = ignore;
    setDirtyFlags();
}

void Node::setVisible(bool visible)
{
    if (visible == _visible)
        return;
    _visible = visible;
    // Only becoming visible marks the node dirty; hiding it leaves the flags untouched.
    if (visible)
        setDirtyFlags();
}

void Node::setScale(float scale)
{
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale)
        return;
    // The single-value form also sets the Z scale, while the two-value form below leaves it alone.
    _scaleX = _scaleY = _scaleZ = scale;
    setDirtyFlags();
}

void Node::setScale(float scaleX, float scaleY)
{
    if (_scaleX == scaleX && _scaleY == scaleY)
        return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    setDirtyFlags();
}

void Node::setScaleX(float scaleX)
{
    if (_scaleX == scaleX)
        return;
    _scaleX = scaleX;
    setDirtyFlags();
}

void Node::setScaleY(float scaleY)
{
    if (_scaleY == scaleY)
        return;
    _scaleY = scaleY;
    setDirtyFlags();
}

void Node::setScaleZ(float scaleZ)
{
    if (_scaleZ == scaleZ)
        return;
    _scaleZ = scaleZ;
    setDirtyFlags();
}

void Node::setRotation(float degrees)
{
    if (_rotationZ_X == degrees)
        return;
    // Plain rotation writes both skew-rotation components with the same angle.
    _rotationZ_X = _rotationZ_Y = degrees;
    setDirtyFlags();
}

void Node::setRotationSkewX(float degrees)
{
    if (_rotationZ_X == degrees)
        return;
    _rotationZ_X = degrees;
    setDirtyFlags();
}

void Node::setRotationSkewY(float degrees)
{
    if (_rotationZ_Y == degrees)
        return;
    _rotationZ_Y = degrees;
    setDirtyFlags();
}

void Node::setRotation3D(const Vec3& rotation)
{
    if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZ_X == rotation.z)
        return;
    setDirtyFlags();
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    // The Z rotation goes into both components, and getRotation3D reads back the X component.
    _rotationZ_X = _rotationZ_Y = rotation.z;
}

Vec3 Node::getRotation3D() const
{
    return Vec3(_rotationX, _rotationY, _rotationZ_X);
}

void Node::setSkewX(float degrees)
{
    if (_skewX == degrees)
        return;
    _skewX = degrees;
    setDirtyFlags();
}

void Node::setSkewY(float degrees)
{
    if (_skewY == degrees)
        return;
    _skewY = degrees;
    setDirtyFlags();
}

} // namespace kite
