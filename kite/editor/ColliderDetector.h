#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec2.h"
#include "kite/editor/TextureData.h"

#include <vector>

namespace kite::editor {

class Bone;

// One collider outline and its points in armature space as of the last update.
class ColliderBody : public Ref {
public:
    explicit ColliderBody(ContourData* contourData);
    ~ColliderBody() override;

    ContourData* getContourData() const { return _contourData; }
    virtual const std::vector<Vec2>& getCalculatedVertexList() const { return _calculatedVertexList; }

private:
    friend class ColliderDetector;

    ContourData* _contourData;
    std::vector<Vec2> _calculatedVertexList;
};

// The collider outlines of a sprite display's sub-texture. While its display is shown (active), the
// display factory keeps their points transformed into armature space.
class ColliderDetector : public Ref {
public:
    static ColliderDetector* create(Bone* bone);

    ColliderDetector() = default;

    virtual bool init();
    virtual bool init(Bone* bone);

    void addContourData(ContourData* contourData);
    void addContourDataList(const Vector<ContourData*>& contourDataList);
    const Vector<ColliderBody*>& getColliderBodyList() const { return _colliderBodyList; }

    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }
    // Recomputes every point from its outline when active; an inactive detector keeps its points.
    void updateTransform(const Mat4& transform);

    virtual void setBone(Bone* bone) { _bone = bone; }
    virtual Bone* getBone() const { return _bone; }

private:
    Vector<ColliderBody*> _colliderBodyList;
    Bone* _bone = nullptr;  // the owner
    bool _active = false;
};

}  // namespace kite::editor
