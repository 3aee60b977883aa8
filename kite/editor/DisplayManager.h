#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"
#include "kite/editor/ArmatureData.h"
#include "kite/editor/DecorativeDisplay.h"

namespace kite {
class Node;
}

namespace kite::editor {

class Bone;

// A bone's displays, one entry per display of its bone data, and the one shown. The shown node is
// never a scene-graph child: the armature draws it.
class DisplayManager : public Ref {
public:
    DisplayManager() = default;
    ~DisplayManager() override;

    bool init(Bone* bone);

    // Builds one entry per display definition of the bone data.
    virtual void initDisplayList(BoneData* boneData);

    // Shows the entry at index (-1 or an index past the list hides the display). A forced change keeps
    // key frames from changing the display until the next change.
    void changeDisplayWithIndex(int index, bool force);
    virtual void setCurrentDecorativeDisplay(DecorativeDisplay* display);
    virtual DecorativeDisplay* getCurrentDecorativeDisplay() const { return _currentDecoDisplay; }
    // The entry must be inside the list.
    virtual DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;
    const Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }

    Node* getDisplayRenderNode() const { return _displayRenderNode; }
    int getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }

    // Applied to the shown node; with nothing shown nothing changes.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    virtual void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    virtual bool isForceChangeDisplay() const { return _forceChangeDisplay; }

    // The shown node's box in the armature's space; the zero rectangle with nothing shown.
    Rect getBoundingBox() const;
    // Whether the point (in world space) lies on the shown sprite.
    virtual bool containPoint(const Vec2& point) const;
    virtual bool containPoint(float x, float y) const;

private:
    Vector<DecorativeDisplay*> _decoDisplayList;
    Node* _displayRenderNode = nullptr;  // retained
    int _displayType = CS_DISPLAY_MAX;
    DecorativeDisplay* _currentDecoDisplay = nullptr;  // held by the list
    int _displayIndex = -1;
    bool _forceChangeDisplay = false;
    bool _visible = true;
    Bone* _bone = nullptr;  // the owner
};

}  // namespace kite::editor
