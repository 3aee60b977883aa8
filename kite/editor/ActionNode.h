#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/editor/ActionFrame.h"

#include <rapidjson/document.h>

#include <array>
#include <cstdint>

namespace kite {

class Action;
class Node;
class Spawn;

namespace editor {

class BinaryFileLoader;
class BinaryNode;

// The key frames of one animated widget, found by its action tag, in five lists (move, scale,
// rotation, fade, tint), and the action that plays them: a spawn of one sequence per list.
class ActionNode : public Ref {
public:
    enum FrameList : int32_t { MOVE_LIST = 0, SCALE_LIST = 1, ROTATION_LIST = 2, FADE_LIST = 3, TINT_LIST = 4 };
    static constexpr int kFrameListCount = 5;

    ActionNode() = default;
    ~ActionNode() override;

    // Reads "ActionTag" and "actionframelist", then finds the widget of that tag under root.
    virtual void initWithDictionary(const rapidjson::Value& node, Ref* root);
    // The same from a node of a packed tree file, whose frame members are read in the order they come.
    virtual void initWithBinary(const BinaryFileLoader* loader, const BinaryNode* node, Ref* root);
    // The widget of the action tag under root becomes the target (kept alive while it is the target).
    virtual void initActionNodeFromRoot(Ref* root);

    // Seconds per frame index; rebuilds the action.
    void setUnitTime(float unitTime);
    float getUnitTime() const { return _unitTime; }
    void setActionTag(int32_t tag) { _actionTag = tag; }
    int32_t getActionTag() const { return _actionTag; }
    // Appends a frame to the list of its kind.
    void addFrame(ActionFrame* frame);
    const Vector<ActionFrame*>& getFrames(FrameList list) const { return _frameLists[list]; }
    // The smallest first index and the largest last index over the lists (0 without frames).
    int getFirstFrameIndex() const;
    int getLastFrameIndex() const;

    // The target as a node, or null.
    virtual Node* getActionNode();
    // Builds the spawn of one sequence per list holding two frames or more; null without a target.
    virtual Spawn* refreshActionProperty();
    // Runs the built action on the target from its start.
    virtual void playAction();
    virtual void stopAction();
    virtual bool isActionDoneOnce();
    // Puts the target in its state at time t (seconds); false when t lies before every list's frames.
    virtual bool updateActionToTimeLine(float time);

protected:
    virtual void runAction();
    // Moves the target toward the destination frame by progress (0 to 1) over the duration.
    virtual void easingToFrame(float duration, float progress, ActionFrame* source, ActionFrame* destination);

private:
    void readFramesFromBinary(const BinaryFileLoader* loader, const BinaryNode* frame);
    void setTarget(Ref* target);

    float _unitTime = 0.1f;
    int32_t _actionTag = 0;
    Spawn* _actionSpawn = nullptr;  // retained
    Action* _actionRun = nullptr;  // retained
    Ref* _target = nullptr;  // retained
    std::array<Vector<ActionFrame*>, kFrameListCount> _frameLists;
};

}  // namespace editor
}  // namespace kite
