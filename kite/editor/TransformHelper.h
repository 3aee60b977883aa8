#pragma once

#include "kite/core/math/AffineTransform.h"
#include "kite/core/math/Mat4.h"
#include "kite/editor/BaseData.h"

namespace kite::editor {

// Turns bone poses (position, two skews in radians, two scales) into matrices and back, and adds,
// subtracts and nests poses.
class TransformHelper {
public:
    // A pose whose skews are opposite is a plain rotation and is built as one.
    static void nodeToMatrix(const BaseData& node, AffineTransform& matrix);
    // The same into the 2D part of an identity 4x4 matrix.
    static void nodeToMat4(const BaseData& node, Mat4& matrix);
    // Sets the position, skews and scales of node from the matrix; the rest of node stays.
    static void matrixToNode(const AffineTransform& matrix, BaseData& node);
    static void mat4ToNode(const Mat4& matrix, BaseData& node);
    // Expresses node in the space of parent.
    static void transformFromParent(BaseData& node, const BaseData& parent);
    // Adds (subtracts) the source's position, skews and scales to (from) the target's.
    static void nodeConcat(BaseData& target, const BaseData& source);
    static void nodeSub(BaseData& target, const BaseData& source);
};

}  // namespace kite::editor
