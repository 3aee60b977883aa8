/*
 * Builds the sprite an armature bone displays and keeps its quad in armature space. The two
 * creators allocate a skin, run one init and hand back an autoreleased skin or null. setSkinData
 * stores the placement and caches it as _skinTransform. updateArmatureTransform then multiplies
 * the bone's world transform by that placement, so setBone must be called first for the bone to
 * take part. updateTransform writes the quad corners from the resulting transform, and draw queues
 * one quad command under the director's current model-view.
 */
#include "kite/editor/Skin.h"

#include "kite/editor/Armature.h"
#include "kite/editor/Bone.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/Director.h"
#include "kite/scene/SpriteFrameCache.h"

#include <new>

namespace kite::editor {

namespace {

// Shared by both creators. A failed allocation or a false init yields null, and a skin whose init
// failed is deleted instead of autoreleased.
template <class Init> Skin* createSkin(Init init)
{
    auto* skin = new (std::nothrow) Skin();
    if (skin && init(skin)) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

}  // namespace

Skin* Skin::create()
{
    return createSkin([](Skin* skin) { return skin->init(); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    return createSkin([&](Skin* skin) { return skin->initWithSpriteFrameName(spriteFrameName); });
}

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    _displayName = spriteFrameName;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache ? cache->getSpriteFrameByName(spriteFrameName) : nullptr;
    return frame && initWithSpriteFrame(frame);
}

bool Skin::initWithFile(const std::string& filename)
{
    _displayName = filename;
    return Sprite::initWithFile(filename);
}

void Skin::setSkinData(const BaseData& skinData)
{
    _skinData.copy(&skinData);
    setScaleX(skinData.scaleX);
    setScaleY(skinData.scaleY);
    // Skew is stored in radians, and 57.29578 converts it to degrees. The Y skew's sign is
    // flipped, so a skewY of 0.5 gives a rotation skew of about -28.65.
    setRotationSkewX(skinData.skewX * 57.29578f);
    setRotationSkewY(skinData.skewY * -57.29578f);
    setPosition(skinData.x, skinData.y);
    // The placement is cached on its own before the bone's transform is folded in. Later
    // updateArmatureTransform calls therefore start from it instead of compounding on an earlier
    // result.
    _skinTransform = getNodeToParentTransform();
    updateArmatureTransform();
}

void Skin::setBone(Bone* bone)
{
    _bone = bone;
    // A null bone, or a bone without an armature, clears or replaces the bone but keeps the
    // previous armature.
    if (Armature* armature = bone ? bone->getArmature() : nullptr)
        _armature = armature;
}

void Skin::updateArmatureTransform()
{
    // Without a bone, the node-to-parent transform stays as it was last set.
    if (_bone)
        setNodeToParentTransform(TransformConcat(_bone->getWorldTransform(), _skinTransform));
}

void Skin::updateTransform()
{
    // While hidden, all four corners collapse to the origin, so the quad has zero area.
    if (!_visible) {
        _quad.bl.position = Vec3();
        _quad.br.position = Vec3();
        _quad.tl.position = Vec3();
        _quad.tr.position = Vec3();
    } else {
        const float* m = getNodeToParentTransform().m;
        const float x1 = _offsetPosition.x;
        const float y1 = _offsetPosition.y;
        const float x2 = x1 + _rect.size.width;
        const float y2 = y1 + _rect.size.height;
        // Only the 2D part of the column-major matrix is applied, with m[12] and m[13] as the
        // translation. For example, a pure translation by (10, 5) maps corner (0, 0) to (10, 5).
        const auto corner = [&](float x, float y) {
            return Vec3(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13], _positionZ);
        };
        _quad.bl.position = corner(x1, y1);
        _quad.br.position = corner(x2, y1);
        _quad.tl.position = corner(x1, y2);
        _quad.tr.position = corner(x2, y2);
    }
}

void Skin::draw(Renderer* renderer, const Mat4&, uint32_t)
{
    // Without a texture, nothing is queued.
    if (!_texture)
        return;
    _drawnModelView = Director::getInstance()->getMatrix(Director::MatrixStackType::MODELVIEW);
    QuadCommand& command = quadCommand();
    command.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1, _drawnModelView);
    renderer->addCommand(&command);
}

Mat4 Skin::getNodeToWorldTransform() const
{
    const Mat4& toParent = getNodeToParentTransform();
    // Without an armature, the node-to-parent transform is returned as the world transform.
    return _armature ? TransformConcat(_armature->getNodeToWorldTransform(), toParent) : toParent;
}

}  // namespace kite::editor
