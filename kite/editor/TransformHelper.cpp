/*
 * Converts between a bone pose and a 2D affine matrix, with the 4x4 forms going through the affine
 * one, and combines poses either through matrices (transformFromParent) or field by field
 * (nodeConcat, nodeSub). For positive scales, matrixToNode undoes nodeToMatrix.
 */
#include "kite/editor/TransformHelper.h"

#include <cmath>

namespace kite::editor {

void TransformHelper::nodeToMatrix(const BaseData& node, AffineTransform& matrix)
{
    // Opposite skews give the same numbers as the general branch, because cos(-s) = cos s and
    // sin(-s) = -sin s; this branch just takes the sine and cosine once. Example: skews 0.5 and
    // -0.5 with scales 2 give a≈1.755, b≈-0.959, c≈0.959, d≈1.755.
    if (node.skewX == -node.skewY) {
        const double sine = std::sin(static_cast<double>(node.skewX));
        const double cosine = std::cos(static_cast<double>(node.skewX));
        matrix.a = static_cast<float>(node.scaleX * cosine);
        matrix.b = static_cast<float>(node.scaleX * -sine);
        matrix.c = static_cast<float>(node.scaleY * sine);
        matrix.d = static_cast<float>(node.scaleY * cosine);
    } else {
        matrix.a = static_cast<float>(node.scaleX * std::cos(static_cast<double>(node.skewY)));
        matrix.b = static_cast<float>(node.scaleX * std::sin(static_cast<double>(node.skewY)));
        matrix.c = static_cast<float>(node.scaleY * std::sin(static_cast<double>(node.skewX)));
        matrix.d = static_cast<float>(node.scaleY * std::cos(static_cast<double>(node.skewX)));
    }
    matrix.tx = node.x;
    matrix.ty = node.y;
}

void TransformHelper::nodeToMat4(const BaseData& node, Mat4& matrix)
{
    AffineTransform affine;
    nodeToMatrix(node, affine);
    // Identity first, so every entry outside the 2D part stays neutral; entries 0,1 hold the x
    // axis, 4,5 the y axis and 12,13 the translation.
    matrix.setIdentity();
    matrix.m[0] = affine.a;
    matrix.m[1] = affine.b;
    matrix.m[4] = affine.c;
    matrix.m[5] = affine.d;
    matrix.m[12] = affine.tx;
    matrix.m[13] = affine.ty;
}

void TransformHelper::matrixToNode(const AffineTransform& matrix, BaseData& node)
{
    // Where the unit axes go, without the translation.
    const Vec2 up(matrix.c, matrix.d);
    const Vec2 right(matrix.a, matrix.b);
    // A quarter turn is subtracted because an unskewed y axis points along +y: for the identity,
    // atan2(1, 0) is a quarter turn and skewX comes out 0.
    node.skewX = -(std::atan2(up.y, up.x) - 1.5707964f);
    node.skewY = std::atan2(right.y, right.x);
    // Scales come back as lengths, so never negative: scaleX -1 with no skew returns scaleX 1 and
    // skewY pi.
    node.scaleX = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
    node.scaleY = std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d);
    node.x = matrix.tx;
    node.y = matrix.ty;
}

void TransformHelper::mat4ToNode(const Mat4& matrix, BaseData& node)
{
    AffineTransform affine;
    AffineTransformFromMat4(matrix, &affine);
    matrixToNode(affine, node);
}

void TransformHelper::transformFromParent(BaseData& node, const BaseData& parent)
{
    AffineTransform own;
    AffineTransform parentMatrix;
    nodeToMatrix(node, own);
    nodeToMatrix(parent, parentMatrix);
    // Own matrix first, then the parent's inverse; the other order gives a different matrix when
    // the parent rotates or scales.
    matrixToNode(AffineTransformConcat(own, AffineTransformInvert(parentMatrix)), node);
}

void TransformHelper::nodeConcat(BaseData& target, const BaseData& source)
{
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    // Scales are summed, not multiplied: 1 plus 1 gives 2, and nodeSub takes it back to 1.
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void TransformHelper::nodeSub(BaseData& target, const BaseData& source)
{
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

}  // namespace kite::editor
