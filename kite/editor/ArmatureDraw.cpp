// How an armature draws: every bone's shown display in the armature's own child order, under the
// armature's model-view, with the blend function the bone's key frames ask for.

#include "kite/editor/Armature.h"
#include "kite/editor/Bone.h"
#include "kite/editor/ColliderDetector.h"
#include "kite/editor/DisplayManager.h"
#include "kite/editor/Skin.h"
#include "kite/render/DrawPrimitives.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/Director.h"

#include <algorithm>

namespace kite::editor {

namespace {

// The bone's own blend function when a key frame set one, else the armature's when it was set, else
// the usual one for the texture's alpha.
BlendFunc skinBlendFunc(const Bone* bone, const BlendFunc& armatureBlend, const Skin* skin)
{
    // ALPHA_PREMULTIPLIED counts as unset at both levels, so a bone or armature that asks for
    // exactly that falls through to the next choice.
    if (bone->getBlendFunc() != BlendFunc::ALPHA_PREMULTIPLIED)
        return bone->getBlendFunc();
    if (armatureBlend != BlendFunc::ALPHA_PREMULTIPLIED)
        return armatureBlend;
    const Texture2D* texture = skin->getTexture();
    // Without a texture the result is premultiplied.
    return texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                        : BlendFunc::ALPHA_PREMULTIPLIED;
}

}  // namespace

void Armature::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // When the armature is invisible, or hidden from the camera now visiting, neither it nor its
    // bones draw.
    if (!_visible || !isVisitableByVisitingCamera())
        return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    // Bones draw under the armature's model-view, and the pop below must pair with this push.
    director->pushModelView(_modelViewTransform);
    // Sorting first makes the index walk in draw follow z-order.
    sortAllChildren();
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

void Armature::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // By index: drawing must not leave this walk on freed storage if the tree changes.
    for (ssize_t i = 0; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        auto* bone = dynamic_cast<Bone*>(child);
        if (!bone) {
            child->visit(renderer, transform, flags);
            continue;
        }
        Node* display = bone->getDisplayRenderNode();
        // A bone with no display shown adds nothing.
        if (!display)
            continue;
        switch (bone->getDisplayRenderNodeType()) {
        case CS_DISPLAY_SPRITE: {
            auto* skin = static_cast<Skin*>(display);
            // Skins are drawn directly rather than visited, so their transform is brought up to
            // date here and their blend is chosen again each frame.
            skin->updateTransform();
            skin->setBlendFunc(skinBlendFunc(bone, _blendFunc, skin));
            skin->draw(renderer, transform, flags);
            break;
        }
        case CS_DISPLAY_ARMATURE:
            // A nested armature is drawn, not visited, so the model-view push and child sort of
            // its own visit are skipped and it draws with this armature's transform.
            static_cast<Armature*>(display)->draw(renderer, transform, flags);
            break;
        default:
            display->visit(renderer, transform, flags);
            break;
        }
    }
}

// Unites the non-empty display boxes of the bones, then maps the union into the parent's space.
// Boxes (0,0,10,10) and (5,-5,10,10) give min (0,-5) and max (15,10), so the union is
// Rect(0,-5,15,15). When no bone has such a box, the result is a zero rectangle at the origin.
Rect Armature::getBoundingBox() const
{
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (Node* child : _children) {
        const auto* bone = dynamic_cast<const Bone*>(child);
        if (!bone)
            continue;
        const Rect box = bone->getDisplayManager()->getBoundingBox();
        if (box.equals(Rect::ZERO))
            continue;
        if (first) {
            minX = box.getMinX();
            minY = box.getMinY();
            maxX = box.getMaxX();
            maxY = box.getMaxY();
            first = false;
        } else {
            minX = std::min(minX, box.getMinX());
            minY = std::min(minY, box.getMinY());
            maxX = std::max(maxX, box.getMaxX());
            maxY = std::max(maxY, box.getMaxY());
        }
    }
    return RectApplyTransform(Rect(minX, minY, maxX - minX, maxY - minY), getNodeToParentTransform());
}

void Armature::drawContour()
{
    // Outlines each collider body of each bone as a closed polygon of its computed vertices; a
    // bone without a detector draws nothing.
    for (Bone* bone : _boneList) {
        ColliderDetector* detector = bone->getColliderDetector();
        if (!detector)
            continue;
        for (ColliderBody* body : detector->getColliderBodyList()) {
            const std::vector<Vec2>& points = body->getCalculatedVertexList();
            DrawPrimitives::drawPoly(points.data(), static_cast<unsigned int>(points.size()), true);
        }
    }
}

}  // namespace kite::editor
