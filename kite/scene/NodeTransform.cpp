// The local (node-to-parent) matrix, its inverse, the world transforms and point conversion.

#include "kite/core/math/MathUtil.h"
#include "kite/scene/Node.h"

#include <cmath>

namespace kite {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

Mat4 translation(float x, float y, float z)
{
    Mat4 matrix;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

} // namespace

const Mat4& Node::getNodeToParentTransform() const
{
    if (!_transformDirty)
        return _transform;

    // The rotation about Z as two angles: X turns the Y axis, Y turns the X axis. Worked out first, so
    // that nothing else need be kept across the sine and cosine calls.
    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (_rotationZ_X != 0.0f || _rotationZ_Y != 0.0f) {
        const float radiansX = _rotationZ_X * kRadiansPerDegree;
        cx = std::cos(radiansX);
        sx = -std::sin(radiansX);
        if (_rotationZ_Y == _rotationZ_X) {
            // A plain rotation, the common case: one angle, one sine and cosine.
            cy = cx;
            sy = sx;
        } else {
            const float radiansY = _rotationZ_Y * kRadiansPerDegree;
            cy = std::cos(radiansY);
            sy = -std::sin(radiansY);
        }
    }

    float x = _position.x;
    float y = _position.y;
    const float z = _positionZ;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }

    const bool needsSkew = _skewX != 0.0f || _skewY != 0.0f;
    const Vec2 scaledAnchor(_anchorPointInPoints.x * _scaleX, _anchorPointInPoints.y * _scaleY);
    const bool hasAnchor = !_anchorPointInPoints.equals(Vec2::ZERO);

    // Without skew the anchor folds into the translation: the node turns and scales around it.
    if (!needsSkew && hasAnchor) {
        x += sx * scaledAnchor.y - cy * scaledAnchor.x;
        y -= sy * scaledAnchor.x + cx * scaledAnchor.y;
    }

    // Every entry written once, a column at a time: the model-view product reads it back at once.
    Mat4& m = _transform;
    MathUtil::setPlanarMatrix(cy * _scaleX, sy * _scaleX, -sx * _scaleY, cx * _scaleY, _scaleZ, x, y, z, m.m);

    if (_rotationX != 0.0f || _rotationY != 0.0f || needsSkew || _useAdditionalTransform)
        applyTiltSkewAndAdditionalTransform(m, scaledAnchor, hasAnchor);

    _transformDirty = false;
    return _transform;
}

// The parts few nodes have, kept out of the local transform's common path so that a node that only
// moves, turns and scales runs through it without them.
void Node::applyTiltSkewAndAdditionalTransform(Mat4& m, const Vec2& scaledAnchor, bool hasAnchor) const
{
    // The 3D tilts turn around the anchor; the two anchor translations cancel without a tilt.
    if (_rotationX != 0.0f || _rotationY != 0.0f) {
        if (!_ignoreAnchorPointForPosition)
            m = m * translation(scaledAnchor.x, scaledAnchor.y, 0.0f);
        Mat4 tilt;
        if (_rotationY != 0.0f) {
            Mat4::createRotationY(_rotationY * kRadiansPerDegree, &tilt);
            m = m * tilt;
        }
        if (_rotationX != 0.0f) {
            Mat4::createRotationX(_rotationX * kRadiansPerDegree, &tilt);
            m = m * tilt;
        }
        if (!_ignoreAnchorPointForPosition)
            m = m * translation(-scaledAnchor.x, -scaledAnchor.y, 0.0f);
    }

    if (_skewX != 0.0f || _skewY != 0.0f) {
        Mat4 skew;
        skew.m[1] = std::tan(_skewY * kRadiansPerDegree);
        skew.m[4] = std::tan(_skewX * kRadiansPerDegree);
        m = m * skew;
        if (hasAnchor) {
            const Vec2& p = _anchorPointInPoints;
            m.m[12] -= m.m[4] * p.y + m.m[0] * p.x;
            m.m[13] -= m.m[5] * p.y + m.m[1] * p.x;
        }
    }

    if (_useAdditionalTransform)
        m = m * _seldomUsed->additionalTransform;
}

void Node::setNodeToParentTransform(const Mat4& transform)
{
    _transform = transform;
    _transformDirty = false;
    _transformUpdated = true;
    // The cached inverse belongs to the matrix just replaced.
    _inverseDirty = true;
}

void Node::setAdditionalTransform(const Mat4* additional)
{
    _useAdditionalTransform = additional != nullptr;
    if (additional)
        seldomUsed().additionalTransform = *additional;
    setDirtyFlags();
}

const Mat4& Node::getParentToNodeTransform() const
{
    if (_inverseDirty) {
        // Inverts the current local transform, not a stale one left from before a geometry change.
        seldomUsed().inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return seldomUsed().inverse;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
    AffineTransform result;
    AffineTransformFromMat4(getNodeToParentTransform(), &result);
    return result;
}

AffineTransform Node::getParentToNodeAffineTransform() const
{
    AffineTransform result;
    AffineTransformFromMat4(getParentToNodeTransform(), &result);
    return result;
}

Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 result = getNodeToParentTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
        result = ancestor->getNodeToParentTransform() * result;
    return result;
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    AffineTransform result = getNodeToParentAffineTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
        result = AffineTransformConcat(result, ancestor->getNodeToParentAffineTransform());
    return result;
}

Mat4 Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const
{
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return PointApplyTransform(worldPoint, getWorldToNodeTransform());
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return PointApplyTransform(nodePoint, getNodeToWorldTransform());
}

Rect Node::getBoundingBox() const
{
    const Rect content(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(content, getNodeToParentAffineTransform());
}

void Node::updateTransform()
{
    forEachHeld(_children, [](Node* child) { child->updateTransform(); });
}

} // namespace kite
