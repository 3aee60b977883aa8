/*
 * Keeps the three matrix stacks and derives the projection and the view-to-GL conversion from
 * them. A model-view pushed with pushModelView is held only as a pointer; matrixStack copies it
 * onto the MODELVIEW stack before any push, load or multiply reaches that stack, while the const
 * getMatrix reads it through the pointer. popMatrix drops a pointer that was never copied instead
 * of popping. setProjection writes the viewport and the PROJECTION and MODELVIEW tops, and
 * convertToGL inverts their product.
 */
#include "kite/core/EventCustom.h"
#include "kite/render/GLStateCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"

#include <GLES2/gl2.h>

namespace kite {
namespace {

// Under the 60° field of view, an eye h / 1.1566 away from the z = 0 plane sees about the window's
// height on that plane, so the 3D projection shows the window at one unit per point there.
constexpr float kFieldOfView3D = 60.0f;
constexpr float kZEyeDivisor = 1.1566f;
constexpr float kNearPlane3D = 10.0f;
constexpr float kDepth2D = 1024.0f;

} // namespace

// The pending model-view is copied first, so the stack is edited rather than the matrix the caller
// lent.
std::vector<Mat4>* Director::matrixStack(MatrixStackType type)
{
    switch (type) {
    case MatrixStackType::MODELVIEW:
        settlePushedModelView();
        return &_modelViewMatrixStack;
    case MatrixStackType::PROJECTION:
        return &_projectionMatrixStack;
    case MatrixStackType::TEXTURE:
        return &_textureMatrixStack;
    }
    return nullptr;
}

// Any pending pointer is dropped without being copied.
void Director::initMatrixStack()
{
    _pushedModelView = nullptr;
    _modelViewMatrixStack.assign(1, Mat4::IDENTITY);
    _projectionMatrixStack.assign(1, Mat4::IDENTITY);
    _textureMatrixStack.assign(1, Mat4::IDENTITY);
}

void Director::resetMatrixStack()
{
    initMatrixStack();
}

// With pending model-view P on [I], this settles P and then copies it, giving [I, P, P].
void Director::pushMatrix(MatrixStackType type)
{
    if (std::vector<Mat4>* stack = matrixStack(type))
        stack->push_back(stack->back());
}

// An earlier pending matrix is copied first, so pushModelView(A) followed by pushModelView(B)
// leaves [..., A] with B pending.
void Director::pushModelView(const Mat4& matrix)
{
    settlePushedModelView();
    _pushedModelView = &matrix;
}

void Director::settlePushedModelView()
{
    if (!_pushedModelView)
        return;
    _modelViewMatrixStack.push_back(*_pushedModelView);
    _pushedModelView = nullptr;
}

void Director::popMatrix(MatrixStackType type)
{
    // A matrix pushed by reference and never settled leaves nothing on the stack to pop.
    if (type == MatrixStackType::MODELVIEW && _pushedModelView) {
        _pushedModelView = nullptr;
        return;
    }
    // The last matrix stays: every reader relies on a top being there.
    std::vector<Mat4>* stack = matrixStack(type);
    // With a single entry, popping does nothing.
    if (stack && stack->size() > 1)
        stack->pop_back();
}

void Director::loadIdentityMatrix(MatrixStackType type)
{
    if (std::vector<Mat4>* stack = matrixStack(type))
        stack->back() = Mat4::IDENTITY;
}

void Director::loadMatrix(MatrixStackType type, const Mat4& matrix)
{
    if (std::vector<Mat4>* stack = matrixStack(type))
        stack->back() = matrix;
}

void Director::multiplyMatrix(MatrixStackType type, const Mat4& matrix)
{
    // Post-multiplies the top, so setProjection's top ends as perspective × lookAt.
    if (std::vector<Mat4>* stack = matrixStack(type))
        stack->back() = stack->back() * matrix;
}

// Being const, this cannot copy a pending model-view, so it reads it through the pointer.
const Mat4& Director::getMatrix(MatrixStackType type) const
{
    if (type == MatrixStackType::TEXTURE)
        return _textureMatrixStack.back();
    if (type == MatrixStackType::PROJECTION)
        return _projectionMatrixStack.back();
    return _pushedModelView ? *_pushedModelView : _modelViewMatrixStack.back();
}

void Director::setGLDefaultValues()
{
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    // Reapplies the current projection, so the viewport and matrices follow the present window
    // size.
    setProjection(_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

float Director::getZEye() const
{
    return _winSizeInPoints.height / kZEyeDivisor;
}

void Director::setProjection(Projection projection)
{
    // Without a GL view the viewport is left alone, but the matrices are still set from this size.
    const Size size = _winSizeInPoints;

    if (_openGLView)
        _openGLView->setViewPortInPoints(0, 0, size.width, size.height);

    switch (projection) {
    case Projection::_3D: {
        const float zeye = getZEye();
        Mat4 perspective;
        // The far plane lies half a window height past the z = 0 plane: for a height of 640, zeye
        // ≈ 553.35, so far ≈ 873.35 and near is 10.
        Mat4::createPerspective(
            kFieldOfView3D, size.width / size.height, kNearPlane3D, zeye + size.height / 2.0f, &perspective);
        Mat4 lookAt;
        // The eye sits above the window's centre and looks straight down at it, with +y up.
        Mat4::createLookAt(Vec3(size.width / 2.0f, size.height / 2.0f, zeye),
            Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), &lookAt);
        loadIdentityMatrix(MatrixStackType::PROJECTION);
        multiplyMatrix(MatrixStackType::PROJECTION, perspective);
        multiplyMatrix(MatrixStackType::PROJECTION, lookAt);
        loadIdentityMatrix(MatrixStackType::MODELVIEW);
        break;
    }
    case Projection::_2D: {
        Mat4 orthographic;
        // Origin at the bottom left, one unit per point, depth from -1024 to 1024.
        Mat4::createOrthographicOffCenter(0.0f, size.width, 0.0f, size.height, -kDepth2D, kDepth2D, &orthographic);
        loadIdentityMatrix(MatrixStackType::PROJECTION);
        multiplyMatrix(MatrixStackType::PROJECTION, orthographic);
        loadIdentityMatrix(MatrixStackType::MODELVIEW);
        break;
    }
    // CUSTOM still records the projection and dispatches the event, leaving the matrices to the
    // caller.
    case Projection::CUSTOM:
        break;
    }

    _projection = projection;
    GL::setProjectionMatrixDirty();
    dispatchDirectorEvent(_eventProjectionChanged);
}

void Director::GLToClipTransform(Mat4* out) const
{
    if (!out)
        return;
    *out = getMatrix(MatrixStackType::PROJECTION) * getMatrix(MatrixStackType::MODELVIEW);
}

Vec2 Director::convertToGL(const Vec2& point) const
{
    // The design resolution comes from the view: without one there is nothing to convert against.
    if (!_openGLView)
        return Vec2::ZERO;

    Mat4 transform;
    GLToClipTransform(&transform);
    const Mat4 inverse = transform.getInversed();
    // The depth of the z = 0 plane in clip space.
    const float zClip = transform.m[14] / transform.m[15];

    // View points are in design units, so they are normalised against the design size.
    const Size designSize = _openGLView->getDesignResolutionSize();
    // Maps x from 0..W onto -1..1 and flips y: in a 960 × 640 design, the point (480, 160) becomes
    // (0, 0.5).
    const Vec4 clip(2.0f * point.x / designSize.width - 1.0f, 1.0f - 2.0f * point.y / designSize.height, zClip, 1.0f);
    Vec4 glPoint;
    inverse.transformVector(clip, &glPoint);
    // The inverse of a perspective product leaves w not equal to 1, so x and y are divided by it.
    return Vec2(glPoint.x / glPoint.w, glPoint.y / glPoint.w);
}

} // namespace kite
