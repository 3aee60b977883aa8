#pragma once

#include "kite/scene/Node.h"

#include <string>

namespace kite {

class Sprite;
class SpriteBatchNode;
class SpriteFrame;

namespace ui {

// Draws one image region stretched to any content size without distorting its borders: cap insets
// cut the region into nine slices; the corners keep their size, the edges stretch along their side
// and the centre both ways. Zero insets stand for the middle third. With nine-slice mode off the
// whole source sprite is drawn once at its own size. Widgets create it empty and load images into
// it through the initialisers; with no image it only keeps its insets and sizes.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();

    Scale9Sprite();
    ~Scale9Sprite() override;

    // ---- Node ----
    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    float getScale() const override;
    void setScale(float scaleX, float scaleY) override;
    void setAnchorPoint(const Vec2& anchor) override;
    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    // Loads nothing.
    bool init() override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    // ---- Sources. A file that cannot be loaded answers false and keeps the previous image ----
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    // False for a name the sprite-frame cache does not hold.
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name);
    // A null sprite answers true and changes nothing.
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
        const Rect& capInsets);
    virtual bool initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets);
    // Replaces the source and rebuilds the slices; the content size becomes the untrimmed size.
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
        const Size& originalSize, const Rect& capInsets);
    virtual bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    // ---- Nine-slice settings ----
    // Rebuilds the slices with these insets and keeps the content size.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    const Size& getOriginalSize() const { return _originalSize; }
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    Sprite* getSprite() const { return _scale9Image; }
    // The slices in creation order (empty while nine-slice mode is off).
    const Vector<Node*>& getSlices() const { return _protectedChildren; }

    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    // Positions the slices when the size changed and sorts them when marked; run by the visit.
    virtual void sortAllProtectedChildren();

private:
    void cleanupSlicedSprites();
    void createSlicedSprites();
    void updatePositions();
    // Runs hook on every slice.
    template <class Hook> void forEachSlice(Hook hook);

    bool _spritesGenerated = false;
    Rect _spriteRect;
    bool _spriteFrameRotated = false;
    Rect _capInsetsInternal;
    bool _positionsAreDirty = true;
    Sprite* _scale9Image = nullptr;
    Sprite* _topLeft = nullptr;
    Sprite* _top = nullptr;
    Sprite* _topRight = nullptr;
    Sprite* _left = nullptr;
    Sprite* _centre = nullptr;
    Sprite* _right = nullptr;
    Sprite* _bottomLeft = nullptr;
    Sprite* _bottom = nullptr;
    Sprite* _bottomRight = nullptr;
    bool _scale9Enabled = true;
    Size _topLeftSize;
    Size _centerSize;
    Size _bottomRightSize;
    Vec2 _centerOffset;
    Size _originalSize;
    Vec2 _offset;
    Size _preferredSize;
    Rect _capInsets;
    float _insetLeft = 0.0f;
    float _insetTop = 0.0f;
    float _insetRight = 0.0f;
    float _insetBottom = 0.0f;
    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace ui
}  // namespace kite
