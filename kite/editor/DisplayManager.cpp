/*
 * Keeps a bone's display entries and switches which one is shown. init stores the owning bone,
 * then builds one entry per display definition through DisplayFactory. changeDisplayWithIndex maps
 * an index to an entry and passes it to setCurrentDecorativeDisplay. That method moves collider
 * activity to the new entry, swaps the retained render node and links a nested armature to the
 * bone. Bounds and hit tests read the shown node and the display type recorded at the switch.
 */
#include "kite/editor/DisplayManager.h"

#include "kite/editor/Armature.h"
#include "kite/editor/Bone.h"
#include "kite/editor/DisplayFactory.h"
#include "kite/editor/Skin.h"
#include "kite/scene/ParticleSystemQuad.h"

namespace kite::editor {

namespace {

// A null display, or one without a collider detector, is skipped, so callers can pass either.
void setDetectorActive(DecorativeDisplay* display, bool active)
{
    if (display && display->getColliderDetector())
        display->getColliderDetector()->setActive(active);
}

}  // namespace

DisplayManager::~DisplayManager()
{
    // The list and the render node are released separately: the node carries its own retain from
    // setCurrentDecorativeDisplay, and this removal and release balance it.
    _decoDisplayList.clear();
    if (_displayRenderNode) {
        _displayRenderNode->removeFromParentAndCleanup(true);
        _displayRenderNode->release();
    }
}

bool DisplayManager::init(Bone* bone)
{
    _bone = bone;
    initDisplayList(bone->getBoneData());
    return true;
}

void DisplayManager::initDisplayList(BoneData* boneData)
{
    // Clearing first makes a second call replace the entries instead of appending; null bone data
    // leaves the list empty.
    _decoDisplayList.clear();
    if (!boneData)
        return;
    for (DisplayData* data : boneData->displayDataList) {
        DecorativeDisplay* entry = DecorativeDisplay::create();
        // An entry that cannot be created is skipped, so every later entry sits one index lower
        // than its definition.
        if (!entry)
            continue;
        entry->setDisplayData(data);
        // createDisplay gets the bone stored by init, so init must set _bone before this runs.
        DisplayFactory::createDisplay(_bone, entry);
        _decoDisplayList.pushBack(entry);
    }
}

void DisplayManager::changeDisplayWithIndex(int index, bool force)
{
    // The flag is stored even when the call returns early because the index is unchanged.
    _forceChangeDisplay = force;
    // An index the list does not have hides the display, as -1 does.
    if (index < 0 || index >= _decoDisplayList.size())
        index = -1;
    // Example: index 5 on a three-entry list becomes -1; if nothing is shown already, nothing else
    // happens.
    if (index == _displayIndex)
        return;
    _displayIndex = index;
    if (index < 0) {
        if (_displayRenderNode)
            setCurrentDecorativeDisplay(nullptr);
        return;
    }
    setCurrentDecorativeDisplay(_decoDisplayList.at(index));
}

void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* display)
{
    // The old entry's detector is switched off before the pointer moves, so only the shown entry's
    // detector is active.
    setDetectorActive(_currentDecoDisplay, false);
    _currentDecoDisplay = display;
    setDetectorActive(_currentDecoDisplay, true);

    Node* node = display ? display->getDisplay() : nullptr;
    if (_displayRenderNode) {
        // When the outgoing node is a nested armature, the bone's link to it is cleared before the
        // node is detached.
        if (dynamic_cast<Armature*>(_displayRenderNode))
            _bone->setChildArmature(nullptr);
        _displayRenderNode->removeFromParentAndCleanup(true);
        _displayRenderNode->release();
        _displayRenderNode = nullptr;
    }
    if (!node) {
        // CS_DISPLAY_MAX marks that nothing is shown; containPoint then fails its sprite check.
        _displayType = CS_DISPLAY_MAX;
        return;
    }
    _displayRenderNode = node;
    // Retained because it stays held here until the next switch or the destructor releases it.
    _displayRenderNode->retain();
    if (auto* nested = dynamic_cast<Armature*>(node)) {
        _bone->setChildArmature(nested);
        nested->setParentBone(_bone);
    } else if (auto* particles = dynamic_cast<ParticleSystemQuad*>(node)) {
        // A particle display restarts its emission each time it is shown.
        particles->resetSystem();
    }
    // The new node takes the bone's displayed colour and opacity and the manager's visibility
    // flag, so it matches what the old node showed.
    node->setColor(_bone->getDisplayedColor());
    node->setOpacity(_bone->getDisplayedOpacity());
    node->setVisible(_visible);
    _displayType = display->getDisplayData()->displayType;
}

DecorativeDisplay* DisplayManager::getDecorativeDisplayByIndex(int index) const
{
    // There is no range check here; an index outside the list is the caller's error.
    return _decoDisplayList.at(index);
}

void DisplayManager::setVisible(bool visible)
{
    if (!_displayRenderNode)
        return;
    // The flag is stored only while a node is shown, so a call made with nothing shown has no
    // effect on later switches.
    _visible = visible;
    _displayRenderNode->setVisible(visible);
}

Rect DisplayManager::getBoundingBox() const
{
    return _displayRenderNode ? _displayRenderNode->getBoundingBox() : Rect(0, 0, 0, 0);
}

bool DisplayManager::containPoint(const Vec2& point) const
{
    // Only sprite displays can be hit; a hidden manager or no shown entry always answers false.
    if (!_visible || _displayIndex < 0 || !_currentDecoDisplay || _displayType != CS_DISPLAY_SPRITE)
        return false;
    // The sprite's first child of tag 0 when it has one, else the sprite itself.
    Node* sprite = _displayRenderNode;
    if (Node* tagged = sprite->getChildByTag(0))
        sprite = tagged;
    // The world point is brought into the node's local space and tested against its content
    // rectangle at the origin. Example: with a 40 by 20 content size, local (10, 10) is inside and
    // (41, 5) is outside.
    const Vec2 local = sprite->convertToNodeSpace(point);
    const Size& size = sprite->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool DisplayManager::containPoint(float x, float y) const
{
    return containPoint(Vec2(x, y));
}

}  // namespace kite::editor
