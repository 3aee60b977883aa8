#include "kite/editor/DisplayFactory.h"

#include "kite/core/Log.h"
#include "kite/core/math/AffineTransform.h"
#include "kite/editor/Armature.h"
#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/Bone.h"
#include "kite/editor/DecorativeDisplay.h"
#include "kite/editor/DisplayManager.h"
#include "kite/editor/Skin.h"
#include "kite/editor/TransformHelper.h"
#include "kite/scene/ParticleSystemQuad.h"

#include <string>

namespace kite::editor {

namespace {

// Armatures shown inside armatures shown inside armatures: deeper than this is taken for a mistake.
constexpr int kMaxNestingDepth = 8;
// Nested armatures in one armature's whole tree: each may show several, so depth alone does not bound
// how many a small file can ask for.
constexpr int kMaxNestedArmatures = 64;

std::string withoutExtension(std::string name)
{
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Why an armature named name cannot be shown by bone: it is one of the armatures bone sits in, those
// nest too deep already, or the outermost armature has all the nested armatures it may have. Null when
// it can (and then it is counted).
const char* nestingRefusal(const Bone* bone, const std::string& name)
{
    int depth = 0;
    Armature* outermost = bone->getArmature();
    for (Armature* outer = outermost; outer;) {
        if (outer->getName() == name)
            return "it would contain itself";
        if (++depth >= kMaxNestingDepth)
            return "armatures nest too deep";
        outermost = outer;
        const Bone* parentBone = outer->getParentBone();
        outer = parentBone ? parentBone->getArmature() : nullptr;
    }
    if (!outermost)
        return nullptr;
    if (outermost->getNestedArmatureCount() >= kMaxNestedArmatures)
        return "the armature shows too many armatures";
    outermost->setNestedArmatureCount(outermost->getNestedArmatureCount() + 1);
    return nullptr;
}

}  // namespace

void DisplayFactory::createDisplay(Bone* bone, DecorativeDisplay* decoDisplay)
{
    switch (decoDisplay->getDisplayData()->displayType) {
    case CS_DISPLAY_SPRITE:
        createSpriteDisplay(bone, decoDisplay);
        break;
    case CS_DISPLAY_ARMATURE:
        createArmatureDisplay(bone, decoDisplay);
        break;
    case CS_DISPLAY_PARTICLE:
        createParticleDisplay(bone, decoDisplay);
        break;
    default:
        break;
    }
}

void DisplayFactory::createSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay)
{
    const auto* data = dynamic_cast<const SpriteDisplayData*>(decoDisplay->getDisplayData());
    if (!data)
        return;
    const std::string frameName = withoutExtension(data->displayName);
    Skin* skin = frameName.empty() ? Skin::create() : Skin::createWithSpriteFrameName(frameName + ".png");
    decoDisplay->setDisplay(skin);
    if (!skin)
        return;
    skin->setBone(bone);
    initSpriteDisplay(bone, decoDisplay, data->displayName.c_str(), skin);
    if (bone->getArmature()) {
        // Before 0.3 a skin sits at the bone's rest pose; from 0.3 on it has a placement of its own.
        if (bone->getDataVersion() >= VERSION_COMBINED)
            skin->setSkinData(data->skinData);
        else
            skin->setSkinData(*bone->getBoneData());
    }
}

void DisplayFactory::initSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, const char* displayName, Skin* skin)
{
    ArmatureDataManager* registry = ArmatureDataManager::getInstance();
    TextureData* texture = registry ? registry->getTextureData(withoutExtension(displayName)) : nullptr;
    if (!texture)
        return;
    skin->setAnchorPoint(Vec2(texture->pivotX, texture->pivotY));
    if (texture->contourDataList.empty())
        return;
    if (ColliderDetector* detector = ColliderDetector::create(bone)) {
        detector->addContourDataList(texture->contourDataList);
        decoDisplay->setColliderDetector(detector);
    }
}

void DisplayFactory::createArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay)
{
    const std::string& name = decoDisplay->getDisplayData()->displayName;
    if (const char* refusal = nestingRefusal(bone, name)) {
        log("Armature: bone \"%s\" cannot show armature \"%s\": %s", bone->getName().c_str(), name.c_str(), refusal);
        return;
    }
    decoDisplay->setDisplay(Armature::create(name, bone));
}

void DisplayFactory::createParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create(decoDisplay->getDisplayData()->displayName);
    if (!system)
        return;  // the particle system has said why
    // The bone steps the system each frame, and the armature draws it: it is nobody's child and runs no
    // schedule of its own. The armature as its parent gives free particles their world space.
    system->removeFromParent();
    system->cleanup();
    if (Armature* armature = bone->getArmature())
        system->setParent(armature);
    decoDisplay->setDisplay(system);
}

void DisplayFactory::updateDisplay(Bone* bone, float dt, bool dirty)
{
    Node* display = bone->getDisplayRenderNode();
    if (!display)
        return;
    switch (bone->getDisplayRenderNodeType()) {
    case CS_DISPLAY_PARTICLE:
        updateParticleDisplay(bone, static_cast<ParticleSystem*>(display), dt);
        break;
    case CS_DISPLAY_ARMATURE: {
        auto* nested = static_cast<Armature*>(display);
        nested->sortAllChildren();
        nested->update(dt);
        break;
    }
    case CS_DISPLAY_SPRITE:
        if (!dirty)
            return;
        static_cast<Skin*>(display)->updateArmatureTransform();
        break;
    default:
        break;
    }
    if (!dirty)
        return;
    DecorativeDisplay* shown = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    ColliderDetector* detector = shown ? shown->getColliderDetector() : nullptr;
    if (!detector)
        return;
    // The outlines are drawn around the display's anchor point.
    Mat4 transform = display->getNodeToParentTransform();
    const Vec2 anchor = PointApplyTransform(display->getAnchorPointInPoints(), transform);
    transform.m[12] = anchor.x;
    transform.m[13] = anchor.y;
    detector->updateTransform(TransformConcat(bone->getArmature()->getNodeToParentTransform(), transform));
}

void DisplayFactory::updateParticleDisplay(Bone* bone, ParticleSystem* system, float dt)
{
    BaseData pose;
    TransformHelper::mat4ToNode(bone->getWorldTransform(), pose);
    system->setPosition(pose.x, pose.y);
    system->setScaleX(pose.scaleX);
    system->setScaleY(pose.scaleY);
    system->update(dt);
}

}  // namespace kite::editor
