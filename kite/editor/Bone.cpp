/*
 * Builds bones, links them into a bone tree and recomposes their pose each frame. init gives each
 * bone its own tween data, rest data, world pose, tween and display manager; child lists retain
 * bones while parent links do not. update rebuilds worldInfo from the tween pose, the rest pose
 * for newer data, the node's own transform and the parent's world pose. It turns that into
 * worldTransform, updates the display and then recurses into the child bones, so a parent is
 * composed before its children. Display colour and z order follow the tween data.
 */
#include "kite/editor/Bone.h"

#include "kite/core/math/AffineTransform.h"
#include "kite/editor/Armature.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/DisplayFactory.h"
#include "kite/editor/DisplayManager.h"
#include "kite/editor/TransformHelper.h"
#include "kite/editor/Tween.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace kite::editor {

namespace {

// Releases and nulls, so init can run again and the destructor copes with objects that init never
// made.
template <class T> void releaseOwned(T*& object)
{
    if (object)
        object->release();
    object = nullptr;
}

}  // namespace

Bone* Bone::create()
{
    return create("");
}

Bone* Bone::create(const std::string& name)
{
    // nothrow new gives null on failure; a bone whose init fails is deleted directly, before it is
    // autoreleased.
    auto* bone = new (std::nothrow) Bone();
    if (bone && bone->init(name)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

Bone::~Bone()
{
    // Cleared first, so a child bone that outlives the list's release holds no link to a destroyed
    // parent.
    for (Bone* child : _childBones)
        child->setParentBone(nullptr);
    releaseOwned(_tween);
    releaseOwned(_displayManager);
    releaseOwned(_tweenData);
    releaseOwned(_worldInfo);
    releaseOwned(_boneData);
    releaseOwned(_childArmature);
}

bool Bone::init()
{
    return init("");
}

bool Bone::init(const std::string& name)
{
    setName(name);
    // The display manager and tween read the tween data and bone data: those come first.
    releaseOwned(_tweenData);
    releaseOwned(_boneData);
    releaseOwned(_worldInfo);
    releaseOwned(_tween);
    releaseOwned(_displayManager);
    _tweenData = new (std::nothrow) FrameData();
    _boneData = new (std::nothrow) BoneData();
    _worldInfo = new (std::nothrow) BaseData();
    _tween = new (std::nothrow) Tween();
    _displayManager = new (std::nothrow) DisplayManager();
    // Any failed allocation returns false with the rest left allocated; the destructor or a later
    // init releases them.
    if (!_tweenData || !_boneData || !_worldInfo || !_tween || !_displayManager)
        return false;
    _boneData->init();
    return _tween->init(this) && _displayManager->init(this);
}

void Bone::setBoneData(BoneData* boneData)
{
    // The new data is retained before the old is released; with null or the same data the current
    // data stays, yet the name, z order and display list are applied again.
    if (boneData && boneData != _boneData) {
        boneData->retain();
        releaseOwned(_boneData);
        _boneData = boneData;
    }
    setName(_boneData->name);
    setLocalZOrder(_boneData->zOrder);
    _displayManager->initDisplayList(_boneData);
}

void Bone::setArmature(Armature* armature)
{
    // Particle displays point at the armature as their parent without being its children: they move
    // with the bone, so that none is left pointing at an armature that is gone.
    if (_armature && _displayManager) {
        for (DecorativeDisplay* entry : _displayManager->getDecorativeDisplayList()) {
            Node* display = entry->getDisplay();
            if (display && display->getParent() == _armature)
                display->setParent(armature);
        }
    }
    _armature = armature;
    if (armature) {
        _tween->setAnimation(armature->getAnimation());
        // An armature without data counts as version 0, so update skips the rest pose for its key
        // frames.
        _dataVersion = armature->getArmatureData() ? armature->getArmatureData()->dataVersion : 0.0f;
        _armatureParentBone = armature->getParentBone();
    } else {
        _armatureParentBone = nullptr;
    }
}

void Bone::setChildArmature(Armature* childArmature)
{
    if (childArmature == _childArmature)
        return;
    if (!childArmature && _childArmature)
        _childArmature->setParentBone(nullptr);
    if (childArmature)
        childArmature->retain();
    releaseOwned(_childArmature);
    _childArmature = childArmature;
}

void Bone::addChildBone(Bone* child)
{
    if (_childBones.contains(child))
        return;
    _childBones.pushBack(child);
    child->setParentBone(this);
}

void Bone::removeChildBone(Bone* child, bool recursive)
{
    if (!_childBones.contains(child))
        return;
    if (recursive) {
        // A copy, because each removal erases from the child's list while it is being walked.
        const Vector<Bone*> grandChildren = child->_childBones;
        for (Bone* grandChild : grandChildren)
            child->removeChildBone(grandChild, recursive);
    }
    // The parent link and the display are cleared before eraseObject, whose release may drop the
    // last reference to the child.
    child->setParentBone(nullptr);
    child->getDisplayManager()->setCurrentDecorativeDisplay(nullptr);
    _childBones.eraseObject(child);
}

void Bone::removeFromParent(bool recursive)
{
    if (_parentBone)
        _parentBone->removeChildBone(this, recursive);
}

void Bone::detachFromParentBone()
{
    if (!_parentBone)
        return;
    Bone* parent = _parentBone;
    // Cleared before the erase, which may drop the list's last reference; unlike removeChildBone,
    // the display is left as it is.
    _parentBone = nullptr;
    parent->_childBones.eraseObject(this);
}

bool Bone::isSelfOrAncestorBone(const Bone* bone) const
{
    // The walk starts at this bone, so a bone counts as its own ancestor.
    for (const Bone* ancestor = this; ancestor; ancestor = ancestor->_parentBone) {
        if (ancestor == bone)
            return true;
    }
    return false;
}

void Bone::update(float dt)
{
    // A parent updates before its children and clears its flag only after them, so a moved parent
    // is still seen as dirty here.
    if (_parentBone)
        _boneTransformDirty = _boneTransformDirty || _parentBone->isTransformDirty();
    if (_armatureParentBone && !_boneTransformDirty)
        _boneTransformDirty = _armatureParentBone->isTransformDirty();

    if (_boneTransformDirty) {
        _worldInfo->copy(_tweenData);
        // From 0.3 on, key frames are relative to the rest pose (scales around 1).
        if (_dataVersion >= VERSION_COMBINED) {
            TransformHelper::nodeConcat(*_worldInfo, *_boneData);
            _worldInfo->scaleX -= 1;
            _worldInfo->scaleY -= 1;
        }
        _worldInfo->x += getPositionX();
        _worldInfo->y += getPositionY();
        _worldInfo->scaleX *= getScaleX();
        _worldInfo->scaleY *= getScaleY();
        // 0.017453292 is pi/180: a rotation of 90 degrees adds about 1.5708 to skewX and subtracts
        // it from skewY.
        _worldInfo->skewX += getSkewX() + getRotationSkewX() * 0.017453292f;
        _worldInfo->skewY += getSkewY() - getRotationSkewY() * 0.017453292f;

        // The parent bone wins; a bone of a nested armature without a parent bone falls back to
        // the outer armature's bone.
        if (_parentBone)
            applyParentTransform(_parentBone);
        else if (_armatureParentBone)
            applyParentTransform(_armatureParentBone);

        TransformHelper::nodeToMat4(*_worldInfo, _worldTransform);
        if (_armatureParentBone && _armature)
            _worldTransform = TransformConcat(_worldTransform, _armature->getNodeToParentTransform());
    }

    DisplayFactory::updateDisplay(
        this, dt, _boneTransformDirty || (_armature && _armature->getArmatureTransformDirty()));
    // By index: an event of a nested armature may change the bone tree.
    for (ssize_t i = 0; i < _childBones.size(); ++i)
        _childBones.at(i)->update(dt);
    _boneTransformDirty = false;
}

void Bone::applyParentTransform(const Bone* parent)
{
    // Only the 2x2 linear part of the parent's world matrix moves the position: with m0 0, m1 1,
    // m4 -1, m5 0 and the parent at (10, 0), a child at (5, 0) lands at (10, 5).
    const float* m = parent->_worldTransform.m;
    const BaseData& parentInfo = *parent->_worldInfo;
    const float x = _worldInfo->x;
    const float y = _worldInfo->y;
    _worldInfo->x = x * m[0] + y * m[4] + parentInfo.x;
    _worldInfo->y = x * m[1] + y * m[5] + parentInfo.y;
    _worldInfo->scaleX *= parentInfo.scaleX;
    _worldInfo->scaleY *= parentInfo.scaleY;
    _worldInfo->skewX += parentInfo.skewX;
    _worldInfo->skewY += parentInfo.skewY;
}

void Bone::updateZOrder()
{
    // Summed in 64 bits and clamped: a key frame z of INT32_MAX plus a rest z of 1 gives
    // INT32_MAX, not a wrapped negative.
    int64_t z = _tweenData->zOrder;
    if (_dataVersion >= VERSION_COMBINED)
        z += _boneData->zOrder;
    setLocalZOrder(static_cast<int32_t>(std::clamp<int64_t>(z, INT32_MIN, INT32_MAX)));
}

void Bone::setLocalZOrder(int32_t z)
{
    if (z != getLocalZOrder())
        Node::setLocalZOrder(z);
}

void Bone::updateDisplayedColor(const Color3B& parentColor)
{
    _realColor = Color3B::WHITE;
    Node::updateDisplayedColor(parentColor);
}

void Bone::updateDisplayedOpacity(uint8_t parentOpacity)
{
    _realOpacity = 255;
    Node::updateDisplayedOpacity(parentOpacity);
}

void Bone::updateColor()
{
    Node* display = getDisplayRenderNode();
    if (!display)
        return;
    // Products of 32-bit values cut to a byte, as the key frames' colours always were.
    const auto scaled = [](int displayed, int32_t tweened) {
        // Displayed 200 and tweened 128 give 25600 / 255 = 100; the 64-bit product keeps tweened
        // values outside 0..255 from overflowing before the cut to a byte.
        return static_cast<uint8_t>(static_cast<int64_t>(displayed) * tweened / 255);
    };
    display->setColor(Color3B(scaled(_displayedColor.r, _tweenData->r), scaled(_displayedColor.g, _tweenData->g),
        scaled(_displayedColor.b, _tweenData->b)));
    display->setOpacity(scaled(_displayedOpacity, _tweenData->a));
}

void Bone::changeDisplayWithIndex(int index, bool force)
{
    _displayManager->changeDisplayWithIndex(index, force);
}

Node* Bone::getDisplayRenderNode() const
{
    return _displayManager->getDisplayRenderNode();
}

int Bone::getDisplayRenderNodeType() const
{
    return _displayManager->getDisplayRenderNodeType();
}

ColliderDetector* Bone::getColliderDetector() const
{
    DecorativeDisplay* shown = _displayManager->getCurrentDecorativeDisplay();
    return shown ? shown->getColliderDetector() : nullptr;
}

void Bone::setBlendFunc(const BlendFunc& blendFunc)
{
    if (blendFunc == _blendFunc)
        return;
    _blendFunc = blendFunc;
    _blendDirty = true;
}

Mat4 Bone::getNodeToWorldTransform() const
{
    // The world transform is in armature space: the armature's own transform applies after it.
    return _armature ? TransformConcat(_armature->getNodeToWorldTransform(), _worldTransform) : _worldTransform;
}

}  // namespace kite::editor
