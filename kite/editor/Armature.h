#pragma once

#include "kite/core/Map.h"
#include "kite/core/Types.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Vec2.h"
#include "kite/editor/ArmatureData.h"
#include "kite/editor/Bone.h"
#include "kite/scene/Node.h"
#include "kite/scene/TextureProtocol.h"

#include <string>
#include <vector>

namespace kite::editor {

class ArmatureAnimation;

// The node that shows one skeleton: it builds its bones from the registered armature data of a name,
// owns the animation controller that plays the movements, advances both once a frame while running,
// and draws every bone's current display itself (bones are children but are never visited).
//
// The content size and anchor point come from the displays of the first pose, so that the skeleton's
// origin stays at the node's position.
class Armature : public Node, public BlendProtocol {
public:
    // Null when no armature of the name is registered.
    static Armature* create(const std::string& name, Bone* parentBone = nullptr);

    Armature() = default;
    ~Armature() override;

    // An armature without bones named "new_armature".
    bool init() override;
    // Builds the bones of the named armature in their first pose; may be called again to rebuild.
    // False, with an empty armature, when the name is not registered.
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    // The bone of the name, made (its parents first) when there is none yet.
    Bone* createBone(const std::string& boneName);
    // Adds a bone under the bone named parentName (a top bone when there is none).
    virtual void addBone(Bone* bone, const std::string& parentName);
    virtual Bone* getBone(const std::string& name) const { return _boneDic.at(name); }
    // Moves a bone under another; never under itself or one of its own descendants.
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    virtual void removeBone(Bone* bone, bool recursive);
    const Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    // The bones in the order they were added.
    const std::vector<Bone*>& getBoneList() const { return _boneList; }
    const Vector<Bone*>& getTopBoneList() const { return _topBoneList; }

    // The movement clock first, then the bone tree, parents before children.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // Draws the displays of the bones in child order (z order, then order of arrival).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    using Node::visit;
    // Draws the collider outlines (a debugging aid).
    virtual void drawContour();

    // The union of the bones' displays, in the parent's space.
    Rect getBoundingBox() const override;
    // Content size and anchor point from the bounding box.
    virtual void updateOffsetPoint();
    void setAnchorPoint(const Vec2& point) override;
    // The anchor point in points, without the offset of the displays' origin.
    const Vec2& getAnchorPointInPoints() const override { return _realAnchorPointInPoints; }
    virtual const Vec2& getOffsetPoints() const { return _offsetPoint; }
    const Mat4& getNodeToParentTransform() const override;
    virtual bool getArmatureTransformDirty() const { return _armatureTransformDirty; }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    virtual ArmatureAnimation* getAnimation() const { return _animation; }
    virtual void setArmatureData(ArmatureData* armatureData) { _armatureData = armatureData; }
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    // The bone that shows this armature as its display.
    virtual void setParentBone(Bone* parentBone);
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    // How many armatures the displays of this armature's tree show (counted by the display factory).
    int getNestedArmatureCount() const { return _nestedArmatureCount; }
    void setNestedArmatureCount(int count) { _nestedArmatureCount = count; }
    virtual void setBatchNode(Node* batchNode) { _batchNode = batchNode; }
    virtual Node* getBatchNode() const { return _batchNode; }

private:
    // Shows the bones in their first pose: the first key frame of the first movement, where there is one.
    void applyFirstPose(Bone* bone);
    // Bones of equal z draw in the order the file lists them.
    void orderBonesAsListed();
    void applyAnchorPoint(const Vec2& point);
    void releaseAnimation();

    ArmatureData* _armatureData = nullptr;  // owned by the registry
    Node* _batchNode = nullptr;
    Bone* _parentBone = nullptr;  // not retained
    float _version = 0.0f;
    mutable bool _armatureTransformDirty = true;
    Map<std::string, Bone*> _boneDic;
    Vector<Bone*> _topBoneList;
    std::vector<Bone*> _boneList;  // held by the bone dictionary
    // The bones whose parents are being made, to stop at a parent chain that loops.
    std::vector<std::string> _bonesInCreation;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vec2 _offsetPoint;
    Vec2 _realAnchorPointInPoints;
    ArmatureAnimation* _animation = nullptr;  // owned
    int _nestedArmatureCount = 0;
};

}  // namespace kite::editor
