#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/editor/ArmatureData.h"
#include "kite/editor/BaseData.h"
#include "kite/scene/Node.h"

#include <string>

namespace kite::editor {

class Armature;
class ColliderDetector;
class DisplayManager;
class Tween;

// One joint of an armature. Each frame it composes the pose its tween wrote with its rest pose and its
// parent bone's transform into a transform in armature space, and hands that to the display it shows.
//
// A bone is a scene-graph child of its armature whatever its place in the bone tree, and is never
// visited or drawn as a node: the armature draws the displays. The bone tree is kept apart from the
// node tree, in each bone's list of child bones (retained), so that the node life cycle never reaches a
// bone twice.
class Bone : public Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);

    Bone() = default;
    ~Bone() override;

    bool init() override;
    virtual bool init(const std::string& name);

    // Adopts a bone that is not a child yet.
    void addChildBone(Bone* child);
    // With recursive, the child first lets go of its own child bones the same way.
    void removeChildBone(Bone* child, bool recursive);
    // Without an argument a bone leaves its parent node, as any node does; with one, its parent bone.
    using Node::removeFromParent;
    void removeFromParent(bool recursive);
    // Leaves the parent's list of child bones, and nothing else (the caller holds the bone).
    void detachFromParentBone();
    void setParentBone(Bone* parent) { _parentBone = parent; }
    Bone* getParentBone() const { return _parentBone; }
    // Whether bone is this bone or one of its ancestors in the bone tree.
    bool isSelfOrAncestorBone(const Bone* bone) const;
    // The child bones, in order.
    const Vector<Bone*>& getChildBones() const { return _childBones; }

    // Recomposes the world transform when the pose or a parent moved, updates the display, then the
    // child bones.
    void update(float dt) override;
    // The key frame's z order (plus the rest z order from data version 0.3 on).
    void updateZOrder();
    // Passes z on only when it changes, so that an unchanged key frame does not re-sort the armature.
    void setLocalZOrder(int32_t z) override;

    // The bone's own colour and opacity never count: key frames colour the display.
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateColor() override;

    virtual void setBoneData(BoneData* boneData);
    virtual BoneData* getBoneData() const { return _boneData; }
    virtual void setArmature(Armature* armature);
    virtual Armature* getArmature() const { return _armature; }
    virtual void setChildArmature(Armature* childArmature);
    virtual Armature* getChildArmature() const { return _childArmature; }
    virtual DisplayManager* getDisplayManager() const { return _displayManager; }
    Tween* getTween() const { return _tween; }
    virtual FrameData* getTweenData() const { return _tweenData; }
    virtual BaseData* getWorldInfo() const { return _worldInfo; }

    void changeDisplayWithIndex(int index, bool force);
    Node* getDisplayRenderNode() const;
    int getDisplayRenderNodeType() const;
    virtual ColliderDetector* getColliderDetector() const;

    virtual void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    virtual bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    virtual bool getIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }

    // A different pair marks the blend function changed.
    virtual void setBlendFunc(const BlendFunc& blendFunc);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    virtual bool isBlendDirty() const { return _blendDirty; }

    // The editor data version of the armature's file.
    float getDataVersion() const { return _dataVersion; }

    virtual void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return _boneTransformDirty; }
    virtual Mat4 getNodeToArmatureTransform() const { return _worldTransform; }
    Mat4 getNodeToWorldTransform() const override;
    const Mat4& getWorldTransform() const { return _worldTransform; }

private:
    // Places worldInfo inside parent's world pose.
    void applyParentTransform(const Bone* parent);

    BoneData* _boneData = nullptr;
    Armature* _armature = nullptr;  // the owner
    Armature* _childArmature = nullptr;
    DisplayManager* _displayManager = nullptr;
    bool _ignoreMovementBoneData = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendDirty = false;
    Tween* _tween = nullptr;
    // The animated pose the tween writes.
    FrameData* _tweenData = nullptr;
    Bone* _parentBone = nullptr;  // not retained: it holds this bone
    Vector<Bone*> _childBones;
    bool _boneTransformDirty = true;
    Mat4 _worldTransform;
    // The composed pose worldTransform is built from.
    BaseData* _worldInfo = nullptr;
    // For a bone of a nested armature: the outer armature's bone that shows it.
    Bone* _armatureParentBone = nullptr;
    float _dataVersion = 0.0f;
};

}  // namespace kite::editor
