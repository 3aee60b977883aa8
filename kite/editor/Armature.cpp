/*
 * Builds and keeps an armature's bone tree from the data registered under a name. init fetches the
 * armature and animation data from the registry singleton and creates every listed bone, parents
 * first through createBone's recursion. It poses each bone on the first key frame of the first
 * movement and fixes the draw order. It then runs one zero-length update and derives the content
 * size and anchor from the bounding box. Bones sit in three collections that addBone and
 * removeBone keep in step: the name dictionary, the added-order list and the top-bone list. Once
 * scheduled, update advances the animation and then the top bones.
 */
#include "kite/editor/Armature.h"

#include "kite/core/Log.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/Bone.h"
#include "kite/editor/DisplayManager.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"

#include <algorithm>
#include <new>

namespace kite::editor {

namespace {

// A parent chain longer than this is cut: the bone tree is walked recursively.
constexpr size_t kMaxBoneDepth = 256;

// Used both as the node name and as the registry key for the empty data made when init gets no
// name.
const char* const kNewArmatureName = "new_armature";

}  // namespace

Armature* Armature::create(const std::string& name, Bone* parentBone)
{
    auto* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name, parentBone)) {
        armature->autorelease();
        return armature;
    }
    // Also frees an armature whose init failed, such as one whose name is not registered.
    delete armature;
    return nullptr;
}

Armature::~Armature()
{
    // Bones can outlive the armature (their displays too), and must not point back at it.
    for (Bone* bone : _boneList)
        bone->setArmature(nullptr);
    _boneDic.clear();
    _topBoneList.clear();
    releaseAnimation();
}

void Armature::releaseAnimation()
{
    if (_animation)
        _animation->release();
    _animation = nullptr;
}

bool Armature::init()
{
    return init("");
}

bool Armature::init(const std::string& name, Bone* parentBone)
{
    _parentBone = parentBone;
    return init(name);
}

bool Armature::init(const std::string& name)
{
    // Removing the children first lets a repeated init rebuild from scratch, since the old bone
    // nodes leave the tree before the bone containers are emptied below.
    removeAllChildren();
    releaseAnimation();
    _animation = new (std::nothrow) ArmatureAnimation();
    if (!_animation)
        return false;
    _animation->init(this);

    _boneDic.clear();
    _topBoneList.clear();
    _boneList.clear();
    _nestedArmatureCount = 0;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setName(name);

    ArmatureDataManager* registry = ArmatureDataManager::getInstance();
    // Without a registry nothing is built and the result is false; an empty name with a registry
    // still succeeds.
    bool built = registry != nullptr;
    if (registry && !name.empty()) {
        _armatureData = registry->getArmatureData(name);
        // The animation data is looked up even when the armature data is missing, so the
        // controller can hold movements for a skeleton that has no bones.
        _animation->setAnimationData(registry->getAnimationData(name));
        if (!_armatureData) {
            log("Armature: no armature \"%s\" is registered (load its file with addArmatureFileInfo first)",
                name.c_str());
            built = false;
        } else {
            // createBone returns the existing bone when a child already pulled this name in as its
            // parent, and null for a name without bone data, which applyFirstPose ignores.
            for (const std::string& boneName : _armatureData->getBoneNames())
                applyFirstPose(createBone(boneName));
            orderBonesAsListed();
            // The zero-length update applies the first pose to the bones before their bounding box
            // is measured.
            update(0);
            updateOffsetPoint();
        }
    } else if (registry) {
        setName(kNewArmatureName);
        auto* armatureData = new (std::nothrow) ArmatureData();
        auto* animationData = new (std::nothrow) AnimationData();
        if (armatureData && animationData) {
            armatureData->name = animationData->name = kNewArmatureName;
            registry->addArmatureData(kNewArmatureName, armatureData);
            registry->addAnimationData(kNewArmatureName, animationData);
            _armatureData = armatureData;
            _animation->setAnimationData(animationData);
        }
        // The local creation references are dropped; if only one of the two was allocated, that
        // one is released and nothing is registered.
        if (armatureData)
            armatureData->release();
        if (animationData)
            animationData->release();
    }

    // Set on every path, including a failed lookup, so even an empty armature has a shader and
    // passes colour and opacity on to its bones.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return built;
}

void Armature::applyFirstPose(Bone* bone)
{
    AnimationData* animation = _animation->getAnimationData();
    // A bone keeps its default state when there is no movement, when the first listed movement
    // lacks this bone, or when its track has no frames.
    if (!bone || !animation || animation->movementNames.empty())
        return;
    MovementData* first = animation->getMovement(animation->movementNames.front());
    MovementBoneData* track = first ? first->getMovementBoneData(bone->getName()) : nullptr;
    if (!track || track->frameList.empty())
        return;
    FrameData* frame = track->getFrameData(0);
    bone->getTweenData()->copy(frame);
    bone->changeDisplayWithIndex(frame->displayIndex, false);
}

void Armature::orderBonesAsListed()
{
    // A parent is made before its children, so the bones arrived in tree order; the file's order is
    // the drawing order among equals.
    for (const std::string& boneName : _armatureData->getBoneNames()) {
        // Example: bones listed as arm, body, head get increasing arrival numbers in that order,
        // whatever order the parent-first recursion made them in; names that failed to become
        // bones are skipped.
        if (Bone* bone = _boneDic.at(boneName))
            bone->setOrderOfArrival(Node::globalOrderOfArrivalCounter++);
    }
    // Children are re-sorted on the next visit, so the new arrival order takes effect.
    _reorderChildDirty = true;
}

Bone* Armature::createBone(const std::string& boneName)
{
    // Returning the existing bone keeps the recursion from making a parent twice when an earlier
    // child already made it.
    if (Bone* existing = _boneDic.at(boneName))
        return existing;
    BoneData* data = _armatureData ? _armatureData->getBoneData(boneName) : nullptr;
    if (!data)
        return nullptr;

    std::string parentName = data->parentName;
    if (!parentName.empty()) {
        const char* problem = nullptr;
        if (parentName == boneName)
            problem = "is its own parent";
        else if (!_armatureData->getBoneData(parentName))
            problem = "has a parent the armature does not have";
        else if (std::find(_bonesInCreation.begin(), _bonesInCreation.end(), parentName) != _bonesInCreation.end())
            problem = "has a parent chain that loops";
        else if (_bonesInCreation.size() >= kMaxBoneDepth)
            problem = "has too many ancestors";
        if (problem) {
            log("Armature: bone \"%s\" of \"%s\" %s (\"%s\"); it becomes a top bone", boneName.c_str(),
                getName().c_str(), problem, parentName.c_str());
            // The bone is still made, now as a top bone, so a bad parent never drops it.
            parentName.clear();
        } else {
            _bonesInCreation.push_back(boneName);
            // The parent's result is not checked; if it cannot be made, addBone finds no parent in
            // the dictionary and this bone becomes a top bone.
            createBone(parentName);
            _bonesInCreation.pop_back();
        }
    }

    Bone* bone = Bone::create(boneName);
    if (!bone)
        return nullptr;
    addBone(bone, parentName);
    bone->setBoneData(data);
    // Index -1 shows no display; applyFirstPose may switch to a frame's display afterwards.
    bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
    return bone;
}

void Armature::addBone(Bone* bone, const std::string& parentName)
{
    if (!bone)
        return;
    // A second bone with a name already in use is refused and logged, while adding the same bone
    // again is silently ignored.
    if (Bone* existing = _boneDic.at(bone->getName())) {
        if (existing != bone)
            log("Armature: \"%s\" has a bone \"%s\" already", getName().c_str(), bone->getName().c_str());
        return;
    }
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    // The ancestry check keeps a bone from becoming its own ancestor; when it fails, or no parent
    // exists, the bone goes to the top list.
    if (parent && !parent->isSelfOrAncestorBone(bone))
        parent->addChildBone(bone);
    else
        _topBoneList.pushBack(bone);
    bone->setArmature(this);
    _boneDic.insert(bone->getName(), bone);
    _boneList.push_back(bone);
    // Every bone is also a child node of the armature, wherever it sits in the bone tree, so the
    // armature's child order is the draw order.
    addChild(bone);
}

void Armature::removeBone(Bone* bone, bool recursive)
{
    // Only the bone registered under its own name is removed; a different bone that merely shares
    // the name is left alone.
    if (!bone || _boneDic.at(bone->getName()) != bone)
        return;
    // Held across the removals, since dropping it from the containers and the child list could
    // free it before the last call.
    bone->retain();
    bone->setArmature(nullptr);
    bone->removeFromParent(recursive);
    _topBoneList.eraseObject(bone);
    // Relies on addBone having put the bone in both the dictionary and this list, which the check
    // above confirms for the dictionary.
    _boneList.erase(std::find(_boneList.begin(), _boneList.end(), bone));
    _boneDic.erase(bone->getName());
    removeChild(bone, true);
    bone->release();
}

void Armature::changeBoneParent(Bone* bone, const std::string& parentName)
{
    if (!bone)
        return;
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    // Example: moving A under its own child B would make a cycle, so it is refused before anything
    // changes.
    if (parent && parent->isSelfOrAncestorBone(bone)) {
        log("Armature: bone \"%s\" of \"%s\" cannot move under \"%s\", its own descendant", bone->getName().c_str(),
            getName().c_str(), parentName.c_str());
        return;
    }
    bone->retain();
    bone->detachFromParentBone();
    // An empty parentName only detaches the bone without adding it to the top list; an unknown
    // parent name makes it a top bone once.
    if (!parentName.empty()) {
        if (parent) {
            parent->addChildBone(bone);
            _topBoneList.eraseObject(bone);
        } else if (!_topBoneList.contains(bone)) {
            _topBoneList.pushBack(bone);
        }
    }
    bone->release();
}

void Armature::update(float dt)
{
    _animation->update(dt);
    // By index: an event callback may change the list.
    for (ssize_t i = 0; i < _topBoneList.size(); ++i)
        _topBoneList.at(i)->update(dt);
    // Cleared only after the bones ran, so during this update they can still see that the
    // armature's transform changed.
    _armatureTransformDirty = false;
}

void Armature::onEnter()
{
    Node::onEnter();
    // Updates run only while the armature is in a running scene.
    scheduleUpdate();
}

void Armature::onExit()
{
    Node::onExit();
    unscheduleUpdate();
}

const Mat4& Armature::getNodeToParentTransform() const
{
    // The flag is mutable so this const getter can record a pending transform change, which stays
    // visible until the next update clears it.
    if (_transformDirty)
        _armatureTransformDirty = true;
    return Node::getNodeToParentTransform();
}

void Armature::setParentBone(Bone* parentBone)
{
    _parentBone = parentBone;
    for (Bone* bone : _boneList)
        bone->setArmature(this);
}

void Armature::updateOffsetPoint()
{
    const Rect rect = getBoundingBox();
    setContentSize(rect.size);
    // Example: displays spanning x from -40 to 60 and y from 0 to 100 give a 100 by 100 size,
    // offset (40, 0) and anchor (0.4, 0).
    _offsetPoint = Vec2(-rect.origin.x, -rect.origin.y);
    // The anchor that keeps the skeleton's origin at the node's position.
    if (rect.size.width != 0 && rect.size.height != 0)
        applyAnchorPoint(Vec2(_offsetPoint.x / rect.size.width, _offsetPoint.y / rect.size.height));
    else
        applyAnchorPoint(_anchorPoint);
}

void Armature::setAnchorPoint(const Vec2& point)
{
    // An anchor equal to the current one is skipped; updateOffsetPoint calls applyAnchorPoint
    // directly so that its anchor is always recomputed.
    if (!point.equals(_anchorPoint))
        applyAnchorPoint(point);
}

void Armature::applyAnchorPoint(const Vec2& point)
{
    _anchorPoint = point;
    // Continuing the example: 100 times 0.4 minus 40 gives 0, so the skeleton's origin lands at
    // the node's position, while the real anchor of 40 is what getAnchorPointInPoints reports.
    _anchorPointInPoints
        = Vec2(_contentSize.width * point.x - _offsetPoint.x, _contentSize.height * point.y - _offsetPoint.y);
    _realAnchorPointInPoints = Vec2(_contentSize.width * point.x, _contentSize.height * point.y);
    setDirtyFlags();
}

}  // namespace kite::editor
