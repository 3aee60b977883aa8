#pragma once

#include "kite/core/math/Mat4.h"
#include "kite/editor/BaseData.h"
#include "kite/render/QuadCommand.h"
#include "kite/scene/Sprite.h"

#include <string>

namespace kite::editor {

class Armature;
class Bone;

// The sprite a bone shows: a sub-texture placed by its skin data relative to the bone, drawn by the
// armature in armature space (its node-to-parent transform is the bone's world transform times its own
// placement).
class Skin : public Sprite {
public:
    // A blank skin.
    static Skin* create();
    // Null when the sprite-frame cache has no frame of the name.
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);

    Skin() = default;

    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    bool initWithFile(const std::string& filename) override;

    // Places the skin relative to its bone.
    virtual void setSkinData(const BaseData& skinData);
    virtual const BaseData& getSkinData() const { return _skinData; }
    virtual void setBone(Bone* bone);
    virtual Bone* getBone() const { return _bone; }
    virtual const std::string& getDisplayName() const { return _displayName; }

    // The node-to-parent transform becomes the bone's world transform times the skin's placement.
    void updateArmatureTransform();
    // Writes the quad in armature space (degenerate at the origin while hidden).
    void updateTransform() override;
    // Draws the quad under the model-view the armature loaded for its visit.
    using Sprite::draw;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    Mat4 getNodeToWorldTransform() const override;

private:
    BaseData _skinData;
    Bone* _bone = nullptr;  // the owner
    Armature* _armature = nullptr;
    Mat4 _skinTransform;
    // The director's model-view at the last draw, held for the command: the stack moves on before the
    // frame is drawn.
    Mat4 _drawnModelView;
    std::string _displayName;
};

}  // namespace kite::editor
