// The per-frame walk over the tree that refreshes model-view matrices and lets each node draw.

#include "kite/core/math/MathUtil.h"
#include "kite/scene/Camera.h"
#include "kite/scene/Director.h"
#include "kite/scene/Node.h"

namespace kite {

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    // Recomputed only when the parent's size or the normalized position changed. For example,
    // (0.5, 0.5) in a 200×100 parent gives (100, 50). With no parent the size is zero, giving (0,
    // 0).
    if (_usingNormalizedPosition && ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) || _normalizedPositionDirty)) {
        const Size& parentSize = _parent ? _parent->getContentSize() : Size::ZERO;
        const Vec2& normalized = _seldomUsed->normalizedPosition;
        _position.set(normalized.x * parentSize.width, normalized.y * parentSize.height);
        setDirtyFlags();
        _normalizedPositionDirty = false;
    }

    // The parent's bits are ORed with this node's own, so a moved or resized ancestor makes every
    // descendant recompute its model-view matrix.
    uint32_t flags = parentFlags;
    if (_transformUpdated)
        flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty)
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    if (flags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY))
        multiplyByLocalTransform(parentTransform, &_modelViewTransform);

    // Cleared after use, so a frame with no change does no matrix work here.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

// Same product as for _modelViewTransform, but returned as a fresh matrix. The cached one is left
// untouched.
Mat4 Node::transform(const Mat4& parentTransform)
{
    Mat4 result;
    multiplyByLocalTransform(parentTransform, &result);
    return result;
}

void Node::multiplyByLocalTransform(const Mat4& parentTransform, Mat4* result) const
{
    // A node without a 3D tilt (nearly every one) keeps to the plane: half the products are left out.
    const Mat4& local = getNodeToParentTransform();
    if (MathUtil::isPlanar(local.m))
        MathUtil::multiplyMatrixByPlanar(parentTransform.m, local.m, result->m);
    else
        Mat4::multiply(parentTransform, local, result);
}

bool Node::isVisitableByVisitingCamera() const
{
    const Camera* camera = Camera::visitingCamera;
    // With no visiting camera every node passes. Otherwise the camera flag must share a bit with
    // the node mask: flag 2 passes mask 3 but fails mask 1.
    return !camera || (static_cast<uint16_t>(camera->getCameraFlag()) & _cameraMask) != 0;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // An invisible node skips its whole subtree, including flag processing, so its dirty bits wait
    // until it is visible again.
    if (!_visible)
        return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    // Pushed so the children's visits and this draw run on top of this node's matrix, then popped
    // at the end.
    director->pushModelView(_modelViewTransform);

    visitChildrenAndDraw(renderer, flags);

    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

void Node::visitChildrenAndDraw(Renderer* renderer, uint32_t flags)
{
    const bool visibleByCamera = isVisitableByVisitingCamera();
    if (_children.empty()) {
        // The camera test gates only this node's own draw. Children are visited anyway and test
        // their own masks.
        if (visibleByCamera)
            draw(renderer, _modelViewTransform, flags);
        return;
    }
    // Sorting comes first so negative local z orders form a prefix. For orders -1, 0, 2: -1 is
    // visited, this node draws, then 0 and 2 follow.
    sortAllChildren();
    // By index: a draw that changes the tree must not leave this walk on freed storage.
    ssize_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child->_localZOrder >= 0)
            break;
        child->visit(renderer, _modelViewTransform, flags);
    }
    if (visibleByCamera)
        draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i)
        _children.at(i)->visit(renderer, _modelViewTransform, flags);
}

void Node::visit()
{
    Director* director = Director::getInstance();
    // The root entry point: it starts from the director's current model-view and marks the
    // transform dirty, so the whole tree recomputes.
    visit(director->getRenderer(), director->getMatrix(Director::MatrixStackType::MODELVIEW), FLAGS_TRANSFORM_DIRTY);
}

// The base node draws nothing.
void Node::draw(Renderer*, const Mat4&, uint32_t) { }

void Node::draw()
{
    draw(Director::getInstance()->getRenderer(), _modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

} // namespace kite
