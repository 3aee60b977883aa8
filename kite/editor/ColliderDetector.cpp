/*
 * Keeps one collider body per contour outline. Each body holds a reference on its contour and a
 * point buffer sized to that outline when it is added. While the detector is active,
 * updateTransform refills every buffer by applying a matrix to the outline's points. The bone is
 * stored as a plain pointer.
 */
#include "kite/editor/ColliderDetector.h"

#include "kite/core/math/AffineTransform.h"

#include <new>

namespace kite::editor {

ColliderBody::ColliderBody(ContourData* contourData) : _contourData(contourData)
{
    // Each body holds a reference on its contour, given back in the destructor.
    _contourData->retain();
}

ColliderBody::~ColliderBody()
{
    _contourData->release();
}

ColliderDetector* ColliderDetector::create(Bone* bone)
{
    // Returns an autoreleased detector, or null when allocation or init fails.
    auto* detector = new (std::nothrow) ColliderDetector();
    if (detector && detector->init(bone)) {
        detector->autorelease();
        return detector;
    }
    delete detector;
    return nullptr;
}

bool ColliderDetector::init()
{
    _colliderBodyList.clear();
    return true;
}

bool ColliderDetector::init(Bone* bone)
{
    // Clears any bodies first, so a re-initialised detector starts empty.
    init();
    setBone(bone);
    return true;
}

void ColliderDetector::addContourData(ContourData* contourData)
{
    auto* body = new (std::nothrow) ColliderBody(contourData);
    if (!body)
        return;
    // The buffer is sized now so updateTransform can write each point by index. Every point starts
    // at the origin.
    body->_calculatedVertexList.assign(contourData->vertexList.size(), Vec2());
    _colliderBodyList.pushBack(body);
    body->release();
}

void ColliderDetector::addContourDataList(const Vector<ContourData*>& contourDataList)
{
    for (ContourData* contour : contourDataList)
        addContourData(contour);
}

void ColliderDetector::updateTransform(const Mat4& transform)
{
    // An inactive detector keeps the points from its last active update.
    if (!_active)
        return;
    for (ColliderBody* body : _colliderBodyList) {
        const std::vector<Vec2>& outline = body->_contourData->vertexList;
        for (size_t i = 0; i < outline.size(); ++i)
            body->_calculatedVertexList[i] = PointApplyTransform(outline[i], transform);
    }
}

}  // namespace kite::editor
