#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Vec2.h"

#include <string>
#include <vector>

namespace kite::editor {

// A collider outline, in the space of its sub-texture.
class ContourData : public Ref {
public:
    ContourData() = default;

    virtual bool init() { return true; }
    virtual void addVertex(const Vec2& vertex) { vertexList.push_back(vertex); }

    std::vector<Vec2> vertexList;
};

// One sub-texture of a sprite sheet as the animation editor describes it.
class TextureData : public Ref {
public:
    TextureData() = default;

    virtual bool init() { return true; }
    void addContourData(ContourData* contour) { contourDataList.pushBack(contour); }

    float height = 0.0f;
    float width = 0.0f;
    // The sprite's anchor, as fractions of its size.
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    // The sprite-frame name without ".png".
    std::string name;
    Vector<ContourData*> contourDataList;
};

}  // namespace kite::editor
